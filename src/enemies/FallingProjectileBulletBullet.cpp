/*
 * Flies one bullet along its own rotation and ends it in a burst. Action sets the rotation, speed
 * and owner and raises allowMoving; until then Update, touches and hits do nothing. Contact and
 * damage both end in Burst, which lowers the flag again.
 */
#include "enemies/FallingProjectileBulletBullet.h"

#include <cmath>

#include "core/SoundManager.h"
#include "engine/base/Time.h"
#include "engine/object/Object.h"
#include "engine/physics/Collider2D.h"
#include "world/HazardHelpers.h"

using namespace engine;

void FallingProjectileBulletBullet::Declare(TypeBuilder<FallingProjectileBulletBullet>& t) {
  t.Field("targetLayer", &FallingProjectileBulletBullet::targetLayer);
  t.Field("speed", &FallingProjectileBulletBullet::speed);
  t.Field("ExplosionFX", &FallingProjectileBulletBullet::ExplosionFX);
  t.Field("soundExplosion", &FallingProjectileBulletBullet::soundExplosion);
  t.Field("damageToGive", &FallingProjectileBulletBullet::damageToGive);
}

void FallingProjectileBulletBullet::Action(Vec2 _direction, float _speed, SceneObject* owner) {
  direction = _direction;
  speed = _speed;
  Owner.Set(owner);
  const Vec3 e = gameObject().localEulerAngles();
  // Straight down, (0, -1), gives -90 degrees. Update steers by this rotation, not by direction.
  gameObject().SetLocalEulerAngles({e.x, e.y, std::atan2(direction.y, direction.x) * kRad2Deg});
  allowMoving = true;
}

void FallingProjectileBulletBullet::Update() {
  if (!allowMoving) return;
  const float angle = gameObject().worldRotationZ() * kDeg2Rad;
  const float step = speed * Time::deltaTime();
  // At -90 degrees, speed 10 and a frame of 0.02 seconds, the step is 0.2 downwards.
  gameObject().Translate({std::cos(angle) * step, std::sin(angle) * step, 0});
}

void FallingProjectileBulletBullet::OnTriggerEnter2D(Collider2D& other) {
  if (!allowMoving || gameObject().IsDestroyed()) return;
  SceneObject& target = other.gameObject();
  if (!targetLayer.Contains(target.layer())) return;
  if (auto* sibling = target.GetComponent<FallingProjectileBulletBullet>(); sibling && sibling->Owner.get() == Owner.get())
    return;
  // A target on the right layer that can't take damage still bursts the bullet. The damage names
  // the player as instigator, or null when there is none.
  if (auto* victim = target.GetComponent<ICanTakeDamage>()) {
    Player* player = hazards::FindPlayer();
    victim->TakeDamage(damageToGive, {0, 0}, player ? &player->gameObject() : nullptr, {0, 0, 0});
  }
  Burst();
}

void FallingProjectileBulletBullet::TakeDamage(int, Vec2, SceneObject*, Vec3) {
  if (allowMoving && !gameObject().IsDestroyed()) Burst();
}

void FallingProjectileBulletBullet::Burst() {
  SoundManager::PlaySfx(soundExplosion);
  if (ExplosionFX) Instantiate(*ExplosionFX, gameObject().position(), {0, 0, 0});
  // Keeps a second touch or hit from bursting the bullet again.
  allowMoving = false;
  Destroy(gameObject());
}

INKBLADE_COMPONENT(FallingProjectileBulletBullet)
