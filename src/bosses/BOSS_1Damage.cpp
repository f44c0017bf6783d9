// The boss's damage intake, its hit blink, its two deaths and the stop at game over.
#include "bosses/BOSS_1.h"
#include "bosses/BossHealthbar.h"
#include "core/GameManager.h"
#include "core/SoundManager.h"
#include "enemies/HealthBarEnemyNew.h"
#include "engine/base/Random.h"
#include "engine/object/Object.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Effects.h"
#include "ui/BlackScreenUI.h"
#include "ui/MenuManager.h"
#include "world/EnemySpawnItem.h"
#include "world/HazardHelpers.h"

using namespace engine;

void BOSS_1::TakeDamage(int damage, Vec2 /*force*/, SceneObject* /*instigator*/, Vec3 /*hitPoint*/) {
  // A hit is dropped whole while isPlaying is false, after death, while disapearing is set and
  // while isFlyingAttackPrepare is set. The isDead test also keeps Die from running twice through
  // here, since the flag goes up before Die is called.
  if (!isPlaying || isDead || disapearing || isFlyingAttackPrepare) return;
  currentHealth -= damage;
  // Health may end below zero: 10 left and 15 damage gives -5, and that value goes to the bar
  // unclamped.
  isDead = currentHealth < 1;
  if (bossType == BOSSTYPE::BOSS) {
    if (BossHealthbar::Instance) BossHealthbar::Instance->UpdateHealth(currentHealth);
  } else if (healthBar) {
    healthBar->UpdateValue(float(currentHealth) / float(health));
  }
  if (!isDead) {
    // A hit during a melee attack still blinks and sounds, but leaves the animator alone.
    if (anim && !isMeleeAttacking) anim->SetTrigger("hit");
    // One blink at a time; a hit during a blink does not prolong it.
    if (!isBlinking) StartCoroutine(Blink());
    SoundManager::PlaySfx(hurtSound, 0.7f);
    return;
  }
  Die();
}

Task BOSS_1::Blink() {
  isBlinking = true;
  // A round lasts 0.4 seconds, so this is the number of whole rounds that fit into `blinking`: 1.5
  // gives 3.75, cut to 3 rounds. Below 0.4 there is no round at all.
  const int n = int(blinking * 0.5f / 0.2f);
  for (int i = 0; i < n; ++i) {
    if (characterImage) characterImage->color = whiteMaterial;
    co_await WaitForSeconds(0.2f);
    if (characterImage) characterImage->color = objMat;
    co_await WaitForSeconds(0.2f);
  }
  isBlinking = false;
}

// Every sequence and delayed call of the boss ends; the thrown boomerang goes.
void BOSS_1::StopEverything() {
  StopAllCoroutines();
  CancelInvoke();
  RemoveBoomerang();
}

void BOSS_1::RemoveBoomerang() {
  if (SceneObject* b = _BA_bullet.get()) Destroy(*b);
  _BA_bullet.Set(nullptr);
}

void BOSS_1::Die() {
  // Must come first: called later, it would also cancel the death sequence or the SpawnDeadFX call
  // set up below.
  StopEverything();
  disapearing = isAttackSpeed = isSuperAttacking = isFallingObjectAttack_ = false;
  isFlyingAttack = isFlyingAttackPrepare = false;
  // Blink may have been stopped while the image showed whiteMaterial, so its flag and the normal
  // colour are restored here.
  isBlinking = false;
  SetGhost(false);
  if (characterImage) characterImage->color = objMat;
  if (anim) anim->SetBool("isDead", true);
  // Only box and circle colliders are switched off; other kinds stay as they are.
  for (auto* c : gameObject().GetComponentsInChildren<Collider2D>(true))
    if (dynamic_cast<BoxCollider2D*>(c) || dynamic_cast<CircleCollider2D*>(c)) c->SetEnabled(false);
  if (deadBehavior == DEAD_BEHAIVIOR::FinishLevel) {
    StartCoroutine(FinishLevelDeath());
    return;
  }
  if (anim) anim->SetTrigger("die");
  Invoke("SpawnDeadFX", 2);
  SoundManager::PlaySfx(deadSound);
  if (auto* items = gameObject().GetComponent<EnemySpawnItem>()) items->SpawnItem();
}

void BOSS_1::SpawnDeadFX() {
  hazards::InstantiateEffect(deadFX, gameObject().position());
}

void BOSS_1::DieExplosion() {
  const Vec3 p = gameObject().position();
  // The spread is sideways both ways but only upwards: size (2, 3) with the boss at (10, 0) gives
  // x from 8 to 12 and y from 0 to 3.
  const Vec3 at{p.x + Random::Range(-dieExplosionSize.x, dieExplosionSize.x),
                p.y + Random::Range(0.f, dieExplosionSize.y), 0};
  if (dieExplosionFX) Instantiate(*dieExplosionFX, at);
  SoundManager::PlaySfx(dieExplosionSound);
  CameraShake::Shake(_eqTime, _eqSpeed, _eqSize);
}

// Runs about 4.5 seconds: a 1 second pause, three explosions half a second apart, then four more
// behind the white screen. The level is finished and the boss switched off only after the last
// one.
Task BOSS_1::FinishLevelDeath() {
  SoundManager::PauseMusic(true);
  if (anim) anim->SetEnabled(false);
  auto* game = GameManager::Instance.get();
  if (game) game->MissionStarCollected = 3;
  if (MenuManager::Instance) {
    MenuManager::Instance->TurnController(false);
    MenuManager::Instance->TurnGUI(false);
  }
  co_await WaitForSeconds(1);
  for (int i = 0; i < 3; ++i) {
    DieExplosion();
    co_await WaitForSeconds(0.5f);
  }
  if (BlackScreenUI::instance) BlackScreenUI::instance->Show(2, Color{1, 1, 1, 1});
  for (int i = 0; i < 4; ++i) {
    DieExplosion();
    co_await WaitForSeconds(0.5f);
  }
  if (BlackScreenUI::instance) BlackScreenUI::instance->Hide(1);
  if (GameManager::Instance) GameManager::Instance->GameFinish(1);
  gameObject().SetActive(false);
}

void BOSS_1::IGameOver() {
  StopEverything();
}
