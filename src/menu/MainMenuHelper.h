#pragma once
// The main menu's help card (how to play), hidden until asked for.
#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/TypeRegistry.h"

class MainMenuHelper : public engine::Component {
 public:
  engine::ObjectRef Helper;
  void ShowHelper();
  void HideHelper();
  void Start() override { HideHelper(); }
  static void Declare(engine::TypeBuilder<MainMenuHelper>& t);
};
