// Damage, push-back and death of the small patrolling walker.
#include <cmath>

#include "core/BlockMarker.h"
#include "core/GameManager.h"
#include "core/SoundManager.h"
#include "enemies/EnemyAI.h"
#include "enemies/EnemyCompanions.h"
#include "engine/object/Object.h"
#include "engine/object/Pool.h"
#include "engine/physics/Collider2D.h"
#include "player/Grenade.h"
#include "player/Player.h"

using namespace engine;

namespace {
constexpr float kPushBackLasts = 0.35f;  // seconds
constexpr float kFallOutJump = 8;        // upward speed of a body dropping out of the level
constexpr float kRemoveFallenAfter = 1;  // seconds

float PlayerFacing() {
  GameManager* game = GameManager::Instance.get();
  Player* player = game ? game->Player.get() : nullptr;
  return player && player->gameObject().localScale().x < 0 ? -1.f : 1.f;
}
}  // namespace

void EnemyAI::PlaceHurtEffect(Vec3 at) const {
  if (HurtEffect) Pool::Spawn(*HurtEffect, at);
}

// A hit that does not kill goes on to HitEvent, which reads the pushForce stored here. A grenade
// skips the counters altogether.
void EnemyAI::TakeDamage(int damage, Vec2 force, SceneObject* instigator, Vec3 /*hitPoint*/) {
  if (healthType == HealthType::Immortal || isDead_) return;
  const Vec3 at = instigator ? instigator->position() : gameObject().position();
  if (instigator && instigator->GetComponent<Grenade>()) {
    PlaceHurtEffect(at);
    Dead();
    return;
  }
  pushForce = force;
  PlaceHurtEffect(at);
  // A block kills whatever health is left, though the counter below is still reduced.
  bool killed = instigator && instigator->GetComponent<IBlock>();
  if (healthType == HealthType::HealthAmount) {
    currentHealth -= float(damage);
    killed = killed || currentHealth <= 0;
  } else {
    // The damage amount is ignored in this mode: with maxHitToKill 2, the second hit kills however
    // weak it is.
    currentHitLeft -= 1;
    killed = killed || currentHitLeft <= 0;
  }
  if (killed)
    Dead();
  else
    HitEvent();
}

void EnemyAI::HitEvent() {
  SoundManager::PlaySfx(hurtSound, hurtSoundVolume);
  PlaceHurtEffect(gameObject().position());
  // A hit during a push starts the push afresh; otherwise the earlier sequence would wake up and
  // end the new one too soon.
  StopAllCoroutines();
  StartCoroutine(PushBackSequence());
}

// Clearing isPlaying_ stops both Update's decisions and Walk, leaving MoveBody to carry the throw.
// A force of (5, 3) from a player facing left becomes (-5, 3).
Task EnemyAI::PushBackSequence() {
  isPlaying_ = false;
  isPushedBack_ = true;
  velocity = {PlayerFacing() * pushForce.x, pushForce.y, 0};
  co_await WaitForSeconds(kPushBackLasts);
  isPushedBack_ = false;
  velocity = {};
  isPlaying_ = true;
}

void EnemyAI::SetCollisions(bool on) {
  for (auto* c : gameObject().GetComponentsInChildren<Collider2D>(true)) c->SetEnabled(on);
}

void EnemyAI::Dead() {
  // Keeps loot, sound and effects from happening twice.
  if (isDead_) return;
  isDead_ = true;
  isPlaying_ = false;
  isPushedBack_ = false;
  StopAllCoroutines();
  // Drops pending turns and shot endings. It must come before the switch, or it would also cancel
  // the delayed removal of a falling body.
  CancelInvoke();
  SoundManager::PlaySfx(deadSound, deadSoundVolume);
  SceneObject& o = gameObject();
  if (auto* loot = o.GetComponent<ISpawnItem>()) loot->SpawnItem();
  SetCollisions(false);
  switch (dieBehavior) {
    case DIEBEHAVIOR::FALLOUT:
      if (controller) controller->HandlePhysic = false;
      velocity = {0, kFallOutJump, 0};
      Invoke("DestroyObject", kRemoveFallenAfter);
      break;
    case DIEBEHAVIOR::BLOWUP:
      if (DestroyEffect) Pool::Spawn(*DestroyEffect, o.position());
      Destroy(o);
      break;
    case DIEBEHAVIOR::NORMAL:
      if (animBase) animBase->SetTrigger("die");
      break;
  }
}
