#pragma once
// A deadly zone: the player who enters it loses the run (unless in god mode with obstacles passable);
// it can also remove enemies, or anything at all, that fall in.
#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"

class KillPlayerOnTouch : public engine::Component {
 public:
  bool killEnemies = false;
  bool killAnything = false;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  static void Declare(engine::TypeBuilder<KillPlayerOnTouch>& t);
};
