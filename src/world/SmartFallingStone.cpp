/*
 * Reacts once to the first collision of a physics body: it spawns the landing effect, shakes the
 * camera if set to, plays the thud and pushes the body off balance. The component then removes
 * itself and leaves the body to the physics engine.
 */
#include "world/SmartFallingStone.h"

#include "core/SoundManager.h"
#include "engine/object/Object.h"
#include "engine/object/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Effects.h"
#include "world/HazardHelpers.h"

using namespace engine;

void SmartFallingStone::Declare(TypeBuilder<SmartFallingStone>& t) {
  t.Field("torgeForce", &SmartFallingStone::torgeForce);
  t.Field("addForcePosition", &SmartFallingStone::addForcePosition);
  t.Field("hitGroundFX", &SmartFallingStone::hitGroundFX);
  t.Field("soundHitGround", &SmartFallingStone::soundHitGround);
  t.Field("playEarthQuakeOnHit", &SmartFallingStone::playEarthQuakeOnHit);
  t.Field("_eqTime", &SmartFallingStone::_eqTime);
  t.Field("_eqSpeed", &SmartFallingStone::_eqSpeed);
  t.Field("_eqSize", &SmartFallingStone::_eqSize);
}

void SmartFallingStone::Start() {
  rig = gameObject().GetComponent<Rigidbody2D>();
}

void SmartFallingStone::OnCollisionEnter2D(const Collision2D&) {
  if (isWorked) return;
  const Vec3 at = gameObject().position();
  hazards::SpawnEffect(hitGroundFX, at);
  if (playEarthQuakeOnHit) CameraShake::Shake(_eqTime, _eqSpeed, _eqSize);
  SoundManager::PlaySfx(soundHitGround);
  // A sideways force applied off the centre of mass turns the body as well as moving it. A
  // positive torgeForce pushes right.
  if (rig) rig->AddForceAtPosition({torgeForce, 0}, at.xy() + addForcePosition);
  // Keeps a further contact from repeating all this before the component is gone.
  isWorked = true;
  Destroy(*this);  // it rolls on as a plain body
}

INKBLADE_COMPONENT(SmartFallingStone)
