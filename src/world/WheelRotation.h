#pragma once
// A wheel that spins at a steady rate while its object moves: clockwise going right or up, the other way
// going left or down.
#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"

class WheelRotation : public engine::Component {
 public:
  float speed = 300;  ///< degrees per second
  engine::Vec2 lastPos;

  void Start() override { lastPos = gameObject().position().xy(); }
  void Update() override;
  static void Declare(engine::TypeBuilder<WheelRotation>& t) { t.Field("speed", &WheelRotation::speed); }
};
