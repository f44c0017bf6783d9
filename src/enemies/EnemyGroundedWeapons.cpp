// The built-in weapons of the older walking enemy: the melee circle, the fired shot, the thrown grenade,
// the ballistic cannon of its object and the minions it calls.
#include <algorithm>

#include "core/GameManager.h"
#include "core/SoundManager.h"
#include "enemies/EnemyGrounded.h"
#include "engine/base/Log.h"
#include "engine/object/Object.h"
#include "engine/object/Pool.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody2D.h"
#include "player/Projectile.h"

using namespace engine;

namespace {
// An unset point falls back to the position of the enemy itself.
Vec3 PlaceOf(const ObjectRef& point, const SceneObject& fallback) {
  const SceneObject* at = point.get();
  return (at ? *at : fallback).position();
}
}  // namespace

// Starts the chosen attack once attackRateCounter has run down. Fire and Spawn only set an
// animation trigger here; the shot and the minion come out in AnimFire and AnimSpawn. A grenade
// leaves at once.
void EnemyGrounded::DoAttack(SceneObject* target) {
  if (attackRateCounter > 0) return;
  switch (attackType) {
    case WeaponsType::None:
      break;
    case WeaponsType::Melee:
      StartCoroutine(MeleeSequence(meleeAttackCheckPlayer));
      break;
    case WeaponsType::Fire:
      FireProjectile();
      break;
    case WeaponsType::Throw:
      ThrowGrenade();
      break;
    case WeaponsType::FireProjectileObj:
      if (auto* cannon = dynamic_cast<ISmartProjectileAttack*>(smartProjectileAttack.get()))
        cannon->Shoot(target);
      return;  // the cannon keeps its own rate
    case WeaponsType::Spawn:
      // A refused spawn leaves the counter alone, so the next call may try again without waiting
      // for attackRate.
      if (!SpawnObject()) return;
      break;
  }
  attackRateCounter = attackRate;
}

Task EnemyGrounded::MeleeSequence(float delay) {
  if (animator) animator->SetTrigger("attack");
  isPlaying_ = false;
  co_await WaitForSeconds(delay);
  // A push-back still in force at the end of the wind-up cancels the blow.
  if (isSocking_) {
    isPlaying_ = true;
    co_return;
  }
  GameManager* game = GameManager::Instance.get();
  const LayerMask playerLayer = game ? game->playerLayer : Layers::GetMask({"Player"});
  const Vec3 at = PlaceOf(meleePoint, gameObject());
  // A cast of zero length tests only the circle around the point.
  if (auto hit = Physics::CircleCast({at.x, at.y}, meleeAttackZone, {0, 0}, 0, playerLayer);
      hit && hit->collider)
    if (auto* victim = hit->collider->gameObject().GetComponent<ICanTakeDamage>()) {
      victim->TakeDamage(meleeDamage, {0, 0}, &gameObject(), {0, 0, 0});
      co_await WaitForSeconds(delay);
    }
  isPlaying_ = true;
}

void EnemyGrounded::FireProjectile() {
  if (animator) animator->SetTrigger("throw");
}

void EnemyGrounded::AnimFire() {
  if (!rangeprojectile) return;
  // Spawned inactive, so that Initialize has set owner, direction and damage before the shot
  // becomes active.
  SceneObject* shot = Pool::Spawn(*rangeprojectile, PlaceOf(rangePoint, gameObject()), false);
  auto* bullet = shot ? shot->GetComponent<Projectile>() : nullptr;
  if (!bullet) {
    Log::Error("EnemyGrounded on '" + gameObject().Path() + "': rangeprojectile has no Projectile");
    return;
  }
  bullet->Initialize(&gameObject(), _direction, {0, 0}, false, false, bulletDamage, bulletSpeed);
  shot->SetActive(true);
  SoundManager::PlaySfx(soundRangAttack);
}

void EnemyGrounded::ThrowGrenade() {
  // The angle is mirrored for the left: an angleThrow of 60 gives 60 to the right and 120 to the
  // left. The force is relative to the body, so pushing along its x axis sends it along that
  // angle.
  if (_Grenade) {
    // Thrown up and forward, the way the enemy walks.
    const float angle = _direction.x > 0 ? angleThrow : 180 - angleThrow;
    SceneObject* grenade = Instantiate(*_Grenade, PlaceOf(throwPosition, gameObject()), {0, 0, angle});
    if (auto* body = grenade ? grenade->GetComponent<Rigidbody2D>() : nullptr)
      body->AddRelativeForce({throwForce, 0});
  }
  if (animator) animator->SetTrigger("throw");
}

// Gone or inactive minions are dropped from the list only when it is full, and that call still
// returns false. With a limit of 2 and one of two minions destroyed, this call removes the entry
// and the next one finds 1 < 2 and spawns.
bool EnemyGrounded::SpawnObject() {
  if (int(activeSpawnedObj.size()) < maxSpawnActive) {
    if (animator) animator->SetTrigger("spawn");
    return true;
  }
  std::erase_if(activeSpawnedObj, [](const ObjectRef& minion) {
    const SceneObject* o = minion.get();
    return !o || o->IsDestroyed() || !o->activeInHierarchy();
  });
  return false;
}

// The limit holds even when a second call comes in before the first minion is out.
void EnemyGrounded::AnimSpawn() {
  if (!spawnObj || int(activeSpawnedObj.size()) >= maxSpawnActive) return;
  if (SceneObject* minion =
          Instantiate(*spawnObj, PlaceOf(spawnPoint, gameObject()), spawnObj->root.rotation))
    activeSpawnedObj.emplace_back(minion);
  SoundManager::PlaySfx(soundSpawnttack);
}
