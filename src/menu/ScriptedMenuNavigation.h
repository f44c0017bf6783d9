#pragma once
// Lets an input script (and a replay) drive the menus by the game's action names: "D Up", "D Down",
// "D Left" and "D Right" move the selection, "Jump" presses the selected button and "Pause" goes back.
// Only scripted presses count: a player's keys and gamepad already reach the menus directly.
#include <memory>

#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"
#include "input/GameplayControl.h"

class ScriptedMenuNavigation : public engine::Component {
 public:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  static void Declare(engine::TypeBuilder<ScriptedMenuNavigation>&) {}

 private:
  std::unique_ptr<GameplayControl> controls_;
};
