#pragma once
// A pool of water swimmers live in: a trigger box on the "Water" layer standing on its bottom middle, and
// the water drawn over it. A level sets its width and depth (map properties hold no vectors); the box and
// the drawing follow.
#include "engine/base/Math.h"
#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/TypeRegistry.h"

class WaterZone : public engine::Component {
 public:
  float width = 8, depth = 3;  ///< units
  engine::ObjectRef body;      ///< the drawn water, a sprite one unit square with its pivot at the centre
  engine::ObjectRef surface;   ///< the drawn surface line, one unit wide with its pivot at its bottom

  void Awake() override;
  static void Declare(engine::TypeBuilder<WaterZone>& t);
};
