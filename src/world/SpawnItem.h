#pragma once
// A loose object tossed out at a random speed between two bounds (debris, a dropped prop), gone after
// `timeToLive` seconds. Its object carries the physics body.
#include "engine/base/Math.h"
#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"
#include "engine/physics/Rigidbody2D.h"

class SpawnItem : public engine::Component {
 public:
  float timeToLive = 5;
  engine::Vec2 minForce{}, maxForce{};  ///< bounds of the starting velocity, units per second
  engine::Ref<engine::Rigidbody2D> rig;
  void Start() override;
  static void Declare(engine::TypeBuilder<SpawnItem>& t) {
    t.Field("timeToLive", &SpawnItem::timeToLive).Min(0);
    t.Field("minForce", &SpawnItem::minForce);
    t.Field("maxForce", &SpawnItem::maxForce);
  }
};
