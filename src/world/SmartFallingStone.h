#pragma once
// A stone that drops as a physics body and, at its first landing, tips over and rolls away: a puff of
// dust, a camera shake and a thud, then a push at a point above its centre.
#include "engine/audio/AudioClip.h"
#include "engine/object/Component.h"
#include "engine/object/Template.h"
#include "engine/object/TypeRegistry.h"
#include "engine/physics/Rigidbody2D.h"

class SmartFallingStone : public engine::Component {
 public:
  engine::Ref<engine::Rigidbody2D> rig;
  float torgeForce = 100;
  engine::Vec2 addForcePosition{0, 0.5f};
  bool isWorked = false;
  const engine::ObjectTemplate* hitGroundFX = nullptr;
  const engine::AudioClip* soundHitGround = nullptr;
  bool playEarthQuakeOnHit = true;
  float _eqTime = 0.1f, _eqSpeed = 60, _eqSize = 1;

  void Start() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
  static void Declare(engine::TypeBuilder<SmartFallingStone>& t);
};
