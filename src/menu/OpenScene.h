#pragma once
// A button opening a scene that is not a level (a story, the credits) behind the main menu's loading screen.
#include <string>

#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"

class OpenScene : public engine::Component {
 public:
  std::string sceneName = "scene name";
  void Open();
  static void Declare(engine::TypeBuilder<OpenScene>& t);
};
