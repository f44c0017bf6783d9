#pragma once
// A physics body that hangs until something releases it (a kinematic body made dynamic), is held still
// while the level says so, and hangs again where it started at every player respawn.
#include "core/GameState.h"
#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"
#include "engine/physics/Rigidbody2D.h"

class FallingObj : public engine::Component, public IListener {
 public:
  engine::Vec2 originalPos;
  engine::Ref<engine::Rigidbody2D> rig;
  bool isFalling = false;

  void Start() override;
  void IOnStopMovingOn() override;
  void IOnStopMovingOff() override;
  void IOnRespawn() override;
  static void Declare(engine::TypeBuilder<FallingObj>& t);

 private:
  bool freezeRotationAtStart_ = false;
};
