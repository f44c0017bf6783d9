// Damage, push-back and death of the older walking enemy.
#include "core/BlockMarker.h"
#include "core/GameManager.h"
#include "core/SoundManager.h"
#include "enemies/EnemyCompanions.h"
#include "enemies/EnemyGrounded.h"
#include "enemies/HealthBarEnemyNew.h"
#include "engine/object/Object.h"
#include "engine/object/Pool.h"
#include "engine/physics/Collider2D.h"
#include "player/Player.h"

using namespace engine;

namespace {
constexpr float kFallOutJump = 8;      // upward speed of a body dropping out of the level
constexpr float kRemoveBodyAfter = 1;  // seconds

// A path follower moving the enemy (a level piece this build may not have).
Component* PathFollower(SceneObject& object) {
  // The lookup runs once, on the first call, and its result is kept, so a type registered later
  // would not be found.
  static const ComponentType* type = TypeRegistry::Find("SimplePathedMoving");
  if (!type) return nullptr;
  for (const auto& c : object.components())
    if (c->type() == type) return c.get();
  return nullptr;
}
}  // namespace

void EnemyGrounded::PlaceHurtEffect(Vec3 at) {
  if (HurtEffect) Pool::Spawn(*HurtEffect, at);
}

// A dead enemy ignores further hits. The force is stored before HitEvent because PushBackSequence
// reads pushForce, not an argument.
void EnemyGrounded::TakeDamage(int damage, Vec2 force, SceneObject* instigator, Vec3 /*hitPoint*/) {
  if (isDead_) return;
  pushForce = force;
  if (instigator) PlaceHurtEffect(instigator->position());
  currentHealth -= float(damage);
  // The bar takes a fraction: 70 left of a health of 100 passes 0.7.
  if (healthBar) healthBar->UpdateValue(currentHealth / health);
  // An instigator that carries IBlock kills at once, however much health is left.
  const bool crushed = instigator && instigator->GetComponent<IBlock>();
  if (currentHealth <= 0 || crushed)
    Dead();
  else
    HitEvent();
}

void EnemyGrounded::HitEvent() {
  SoundManager::PlaySfx(hurtSound, hurtSoundVolume);
  PlaceHurtEffect(gameObject().position());
  if (animator) animator->SetTrigger("hurt");
  StartCoroutine(PushBackSequence(sockingTime));
}

// The push follows the way the player faces.
Task EnemyGrounded::PushBackSequence(float delay) {
  // While this flag is up, a MeleeSequence that reaches the end of its wind-up gives up its blow.
  isSocking_ = true;
  GameManager* game = GameManager::Instance.get();
  Player* player = game ? game->Player.get() : nullptr;
  // Without a player the push goes to positive x. A pushForce of (5, 3) becomes (-5, 3) when the
  // player's x scale is negative.
  const float side = player && player->gameObject().localScale().x < 0 ? -1.f : 1.f;
  SetForce(side * pushForce.x, pushForce.y);  // one frame's push at once: the stun holds it after
  if (isDead_) {
    Dead();
    co_return;
  }
  co_await WaitForSeconds(delay);
  velocity = {};
  isPlaying_ = true;
  isSocking_ = false;
}

void EnemyGrounded::Dead() {
  if (isDead_) return;
  // Set before anything else, so a further TakeDamage or Dead call returns early and loot, sound
  // and effects come once.
  isDead_ = true;
  isPlaying_ = false;
  // A push-back or melee sequence still waiting would set isPlaying_ back to true on a dead enemy.
  StopAllCoroutines();
  SoundManager::PlaySfx(deadSound, deadSoundVolume);
  SceneObject& o = gameObject();
  if (BonusItem) Instantiate(*BonusItem, o.position(), o.localEulerAngles());
  if (animator) animator->SetTrigger("die");
  velocity.x = 0;
  if (auto* box = o.GetComponent<BoxCollider2D>()) box->SetEnabled(false);
  if (auto* loot = o.GetComponent<ISpawnItem>()) loot->SpawnItem();
  switch (dieBehavior) {
    case DIEBEHAVIOR::FALLOUT:
      // The controller's own physics goes off before the body gets its upward speed.
      if (controller) controller->HandlePhysic = false;
      velocity = {0, kFallOutJump, 0};
      break;
    case DIEBEHAVIOR::BLOWUP:
      if (DestroyEffect) Pool::Spawn(*DestroyEffect, o.position());
      Destroy(o);
      break;
    case DIEBEHAVIOR::NORMAL:
      Invoke("DestroyObject", kRemoveBodyAfter);
      break;
  }
  // Reached for each dieBehavior, so the follower can't go on dragging the body along its path.
  if (Component* path = PathFollower(o)) Destroy(*path);
}

void EnemyGrounded::DestroyObject() {
  Destroy(gameObject());
}
