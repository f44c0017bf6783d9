/*
 * Switches a body between kinematic (held) and dynamic (falling) as the level's listener events
 * arrive. Start records the position and rotation lock that IOnRespawn restores. isFalling carries
 * the state from IOnStopMovingOn to IOnStopMovingOff.
 */
#include "world/FallingObj.h"

#include <cmath>

#include "engine/object/SceneObject.h"

using namespace engine;

void FallingObj::Declare(TypeBuilder<FallingObj>& t) {
  t.Field("isFalling", &FallingObj::isFalling);
}

void FallingObj::Start() {
  originalPos = gameObject().position().xy();
  rig = gameObject().GetComponent<Rigidbody2D>();
  if (rig) freezeRotationAtStart_ = rig->freezeRotation();
}

void FallingObj::IOnStopMovingOn() {
  if (!rig) return;
  rig->SetBodyType(RigidbodyType2D::Kinematic);
  // Read the speed before the next line clears it. It marks a body caught in mid-air, which later
  // resumes its fall from rest.
  if (std::abs(rig->velocity().y) > 0) isFalling = true;
  rig->SetVelocity({0, 0});
}

void FallingObj::IOnStopMovingOff() {
  if (rig && isFalling) rig->SetBodyType(RigidbodyType2D::Dynamic);
}

void FallingObj::IOnRespawn() {
  if (!rig) return;
  rig->SetVelocity({0, 0});
  rig->SetAngularVelocity(0);
  // originalPos holds x and y only, so the current depth is kept.
  gameObject().SetPosition({originalPos.x, originalPos.y, gameObject().position().z});
  gameObject().SetLocalEulerAngles({0, 0, 0});
  rig->SetFreezeRotation(freezeRotationAtStart_);
  rig->SetBodyType(RigidbodyType2D::Kinematic);
  isFalling = false;
}

INKBLADE_COMPONENT(FallingObj)
