/*
 * Sets off a suicide bomb when a target comes within reach. Update watches a circle around the
 * check point and, on the first contact, starts a fuse that idles the owner, waits, explodes and
 * then kills the owner. BlowUp is the shortcut that skips the wait. Both paths end in Explode, and
 * isBlewUp keeps the bomb from going off twice.
 */
#include "enemies/EnemyBomberAttack.h"

#include "core/SoundManager.h"
#include "enemies/AttackPoint.h"
#include "enemies/Enemy.h"
#include "engine/base/Log.h"
#include "engine/object/Object.h"
#include "engine/physics/Physics.h"
#include "player/TemplateKinds.h"
#include "world/Miner.h"

using namespace engine;

namespace {
constexpr float kCertainDeath = 2147483648.f;  // more than any enemy's health
}

void EnemyBomberAttack::Declare(TypeBuilder<EnemyBomberAttack>& t) {
  t.Field("targetPlayer", &EnemyBomberAttack::targetPlayer);
  t.Field("checkPoint", &EnemyBomberAttack::checkPoint);
  t.Field("checkRadius", &EnemyBomberAttack::checkRadius).Min(0);
  t.Field("enemyBomb", &EnemyBomberAttack::enemyBomb);
  t.Field("damageMax", &EnemyBomberAttack::damageMax);
  t.Field("damageRadius", &EnemyBomberAttack::damageRadius).Min(0);
  t.Field("delayBlowUp", &EnemyBomberAttack::delayBlowUp).Min(0);
  t.Field("soundActiveBomb", &EnemyBomberAttack::soundActiveBomb);
}

std::string EnemyBomberAttack::DataProblem() const {
  return KindProblem<Miner>("enemyBomb", enemyBomb, "Miner");
}

void EnemyBomberAttack::Start() {
  ownerEnemy = gameObject().GetComponent<Enemy>();
}

void EnemyBomberAttack::Update() {
  if (!allowCheckTarget || isBlowingUp) return;
  const Vec2 at = enemy_attack::PointOf2(checkPoint, gameObject());
  // With no direction and no distance, the cast is a plain overlap test at the check point.
  if (!Physics::CircleCast(at, checkRadius, {0, 0}, 0, targetPlayer)) return;
  // Cleared before the bomb check, so a missing bomb is logged once rather than every frame.
  allowCheckTarget = false;
  if (!enemyBomb) {
    Log::Error("MUST PLACE THE EXPLOSION BOMB");
    return;
  }
  StartCoroutine(FuseSequence());
}

Task EnemyBomberAttack::FuseSequence() {
  isBlowingUp = true;
  if (Enemy* owner = ownerEnemy.get()) {
    owner->SetEnemyState(ENEMYSTATE::IDLE);
    owner->AnimSetTrigger("bomberBlinking");
  }
  SoundManager::PlaySfx(soundActiveBomb);
  co_await WaitForSeconds(delayBlowUp);
  if (isBlewUp) co_return;
  Explode();  // not BlowUp: it would stop this very sequence
  // The owner is looked up again because it may have gone during the wait. By now isBlewUp is set,
  // so a BlowUp call made while the owner dies returns at once.
  if (Enemy* owner = ownerEnemy.get())
    owner->TakeDamage(kCertainDeath, {0, 0}, &gameObject(), Vec2{0, 0}, BulletFeature::Explosion);
}

// Stops a burning fuse so it cannot explode later; unlike the fuse, it deals the owner no damage.
void EnemyBomberAttack::BlowUp() {
  if (isBlewUp) return;
  StopAllCoroutines();
  Explode();
}

void EnemyBomberAttack::Explode() {
  isBlewUp = true;
  if (enemyBomb)
    if (SceneObject* bomb = Instantiate(*enemyBomb, gameObject().position(), {0, 0, 0}))
      if (auto* mine = bomb->GetComponent<Miner>()) mine->Init(true, damageMax, damageRadius);
  if (auto* loot = gameObject().GetComponent<ISpawnItem>()) loot->SpawnItem();
}

INKBLADE_COMPONENT(EnemyBomberAttack)
