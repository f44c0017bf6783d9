#pragma once
// A world button: open up to the world reached, else locked and not clickable.
#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/TypeRegistry.h"

class MainMenu_World : public engine::Component {
 public:
  int worldNumber = 1;
  engine::ObjectRef Locked;

  void Start() override;
  static void Declare(engine::TypeBuilder<MainMenu_World>& t);
};
