#pragma once
// A bouncing fireball (moved by its physics body): its flame points up while it rises and down while it
// falls. A dart can put it out.
#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"
#include "player/DamageInterfaces.h"

class FireBallAI : public engine::Component, public ICanTakeDamage {
 public:
  bool isKillByProjectile = true;
  float oldY = 0;

  void Start() override;
  void Update() override;
  void TakeDamage(int damage, engine::Vec2 force, engine::SceneObject* instigator,
                  engine::Vec3 hitPoint) override;
  static void Declare(engine::TypeBuilder<FireBallAI>& t);
};
