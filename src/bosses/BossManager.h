#pragma once
// The base of the bosses an arena trigger can start.
#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"

class BossManager : public engine::Component {
 public:
  /// Starts the fight; the base does nothing.
  virtual void Play() {}
  static void Declare(engine::TypeBuilder<BossManager>& t);
};
