/*
 * Times a flame's bursts and deals their damage. FireLoop calls Fire, which opens the hit window
 * by setting isFiring; the first hit or Stopped closes it.
 */
#include "world/FlameFire.h"

#include "core/SoundManager.h"
#include "engine/object/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "player/Player.h"

using namespace engine;

void FlameFire::Declare(TypeBuilder<FlameFire>& t) {
  t.Field("fireRate", &FlameFire::fireRate).Min(0.05);
  t.Field("damageToPlayer", &FlameFire::damageToPlayer);
  t.Field("anim", &FlameFire::anim);
  t.Field("soundFire", &FlameFire::soundFire);
  t.Op("Stopped", &FlameFire::Stopped);
}

void FlameFire::Start() {
  if (!anim) anim = gameObject().GetComponentInChildren<Animator>();
  StartCoroutine(FireLoop());
}

Task FlameFire::FireLoop() {
  while (true) {
    // The wait comes first, so with the default rate the bursts start at about 3, 6 and 9 seconds.
    co_await WaitForSeconds(fireRate);
    Fire();
  }
}

void FlameFire::Fire() {
  if (anim) anim->SetTrigger("fire");
  isFiring = true;
  SoundManager::PlaySfx(soundFire);
}

// Stay rather than Enter, so a player already standing in the flame when a burst starts is hurt as
// well.
void FlameFire::OnTriggerStay2D(Collider2D& other) {
  if (!isFiring) return;
  auto* player = other.gameObject().GetComponent<Player>();
  if (!player) return;
  Vec3 at = player->gameObject().position();
  player->TakeDamage(damageToPlayer, {0, 0}, &gameObject(), at);
  isFiring = false;  // one hit per burst
}

INKBLADE_COMPONENT(FlameFire)
