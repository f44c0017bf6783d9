/*
 * Turns an object upright while it rises and upside down otherwise, and lets a projectile destroy
 * it if isKillByProjectile is set.
 */
#include "enemies/FireBallAI.h"

#include "engine/object/Object.h"
#include "engine/object/SceneObject.h"
#include "player/Projectile.h"

using namespace engine;

void FireBallAI::Declare(TypeBuilder<FireBallAI>& t) {
  t.Field("isKillByProjectile", &FireBallAI::isKillByProjectile);
}

void FireBallAI::Start() {
  oldY = gameObject().position().y;
}

void FireBallAI::Update() {
  const float y = gameObject().position().y;
  // An unchanged height counts as falling: y equal to oldY gives -1.
  gameObject().SetLocalScale({1, y > oldY ? 1.f : -1.f, 1});
  oldY = y;
}

void FireBallAI::TakeDamage(int, Vec2, SceneObject* instigator, Vec3) {
  if (isKillByProjectile && instigator && instigator->GetComponent<Projectile>()) Destroy(gameObject());
}

INKBLADE_COMPONENT(FireBallAI)
