#pragma once
// Turns its object about its own centre by `speed` degrees every frame, clockwise or not.
#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"

class RotateAround : public engine::Component {
 public:
  enum class Type { Clk = 0, CClk = 1 };
  Type rotateType = Type::Clk;
  float speed = 0.5f;  ///< degrees a frame (not a second)

  void Update() override;
  static void Declare(engine::TypeBuilder<RotateAround>& t) {
    t.Field("rotateType", &RotateAround::rotateType);
    t.Field("speed", &RotateAround::speed);
  }
};
