#pragma once
// A step rotator: every hit turns its target by `angleStep` degrees, over 1 / `speedRotate` seconds.
// A hit while it turns does nothing.
#include "engine/object/Component.h"
#include "engine/object/Coroutine.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/TypeRegistry.h"
#include "engine/render/Animator.h"
#include "player/DamageInterfaces.h"

class RotateObjController : public engine::Component, public ICanTakeDamage {
 public:
  engine::Ref<engine::Animator> anim;
  float angleStep = 45;     ///< degrees a hit, counter-clockwise when positive
  engine::ObjectRef target;  ///< the turned object
  float speedRotate = 10;   ///< fraction of a step a second
  bool isRotating = false;

  void TakeDamage(int damage, engine::Vec2 force, engine::SceneObject* instigator,
                  engine::Vec3 hitPoint) override;
  static void Declare(engine::TypeBuilder<RotateObjController>& t);

 private:
  engine::Task Turn();
};
