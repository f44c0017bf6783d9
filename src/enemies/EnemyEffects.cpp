// The enemy's status effects: burning, frozen and shocked. One is in force at a time; a new one ends an
// incompatible one first. Each runs a timed sequence that ends it; a new effect of the same kind stops the
// earlier sequence, so a stale wait never cuts a later effect short.
#include "enemies/Enemy.h"
#include "enemies/EnemyCompanions.h"
#include "engine/object/Object.h"

using namespace engine;

IShakingHelper* Enemy::Shaker() const {
  return dynamic_cast<IShakingHelper*>(shakingHelper.get());
}

void Enemy::Freeze(SceneObject* /*instigator*/) {
  if (enemyEffect == ENEMYEFFECT::SHOKING) UnShock();
  if (enemyEffect == ENEMYEFFECT::FREEZE) return;
  BurnOut();
  if (!canBeFreeze) return;
  SetEnemyEffect(ENEMYEFFECT::FREEZE);
  if (anim) anim->SetEnabled(false);  // the pose holds until the thaw
  StopCoroutine(freezeSequence_);
  freezeSequence_ = StartCoroutine(FreezeSequence());
}

Task Enemy::FreezeSequence() {
  if (enemyEffect != ENEMYEFFECT::FREEZE) co_return;
  co_await WaitForSeconds(timeFreeze - 1);
  UnFreeze();
}

void Enemy::Burning(float damage, SceneObject* /*instigator*/) {
  if (enemyEffect == ENEMYEFFECT::BURNING) return;
  if (enemyEffect == ENEMYEFFECT::SHOKING) UnShock();
  UnFreeze();
  if (!canBeBurn) return;
  damageBurningPerFrame = damage;
  SetEnemyEffect(ENEMYEFFECT::BURNING);
  StopCoroutine(burnSequence_);
  burnSequence_ = StartCoroutine(BurnSequence());
}

// A body that burned to death is removed when the fire goes out.
Task Enemy::BurnSequence() {
  if (enemyEffect == ENEMYEFFECT::BURNING) co_await WaitForSeconds(timeBurn - 1);
  if (enemyState == ENEMYSTATE::DEATH) {
    BurnOut();
    Destroy(gameObject());
  }
  BurnOut();
}

void Enemy::Shoking(float damage, SceneObject* /*instigator*/) {
  BurnOut();
  UnFreeze();
  if (enemyEffect == ENEMYEFFECT::SHOKING) return;
  if (!canBeShock) return;
  damageShockingPerFrame = damage;
  SetEnemyEffect(ENEMYEFFECT::SHOKING);
  if (IShakingHelper* shaker = Shaker()) {
    shakingHelper->SetEnabled(true);
    shaker->DoShake(true);
  }
  StopCoroutine(shockSequence_);
  shockSequence_ = StartCoroutine(ShockSequence());
}

Task Enemy::ShockSequence() {
  if (enemyEffect == ENEMYEFFECT::SHOKING) co_await WaitForSeconds(timeShocking);
  UnShock();
}

void Enemy::UnShock() {
  if (enemyEffect != ENEMYEFFECT::SHOKING) return;
  SetEnemyEffect(ENEMYEFFECT::NONE);
  if (IShakingHelper* shaker = Shaker()) {
    shaker->StopShake();
    shakingHelper->SetEnabled(false);
  }
}

// The animation goes on at the thaw; kinds of enemy that hold it for other reasons switch it off again.
void Enemy::UnFreeze() {
  if (enemyEffect != ENEMYEFFECT::FREEZE) return;
  SetEnemyEffect(ENEMYEFFECT::NONE);
  if (anim) anim->SetEnabled(true);
}

void Enemy::BurnOut() {
  if (enemyEffect == ENEMYEFFECT::BURNING) SetEnemyEffect(ENEMYEFFECT::NONE);
}
