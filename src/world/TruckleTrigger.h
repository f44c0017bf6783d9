#pragma once
// The sensor under one balance platform: tells its TruckleController when the player (grounded, above
// the sensor) or a loose object stands on that platform, and when it leaves.
#include "engine/base/Layers.h"
#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"
#include "world/TruckleController.h"

class TruckleTrigger : public engine::Component {
 public:
  enum class TRUCKLEPOS : int { LEFT = 0, RIGHT = 1 };

  engine::LayerMask detectLayer;
  TRUCKLEPOS pos = TRUCKLEPOS::LEFT;
  engine::Ref<TruckleController> truckleController;
  engine::Vec2 checkSize{1, 0.5f};
  engine::Vec2 offset;
  bool detected = false;

  void Update() override;
  static void Declare(engine::TypeBuilder<TruckleTrigger>& t);
};
