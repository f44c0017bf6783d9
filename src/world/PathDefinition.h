#pragma once
// Marks an object whose children are a path's points (the `Paths` of a platform).
#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"

class PathDefinition : public engine::Component {
 public:
  static void Declare(engine::TypeBuilder<PathDefinition>&) {}
};
