/*
 * Awake builds a private GameplayControl and hooks six of its actions to UiNavigation calls;
 * enabling or disabling the component then switches that whole action map on or off.
 */
#include "menu/ScriptedMenuNavigation.h"

#include <functional>

#include "engine/ui/UiNavigation.h"

using namespace engine;

void ScriptedMenuNavigation::Awake() {
  controls_ = std::make_unique<GameplayControl>();
  GameplayControl::PlayerControlActions map = controls_->PlayerControl();
  // An action the map does not supply is skipped, so the remaining bindings are still made.
  auto on = [](InputAction* action, std::function<void()> call) {
    if (!action) return;
    action->Subscribe(ActionPhase::Started, [call](const CallbackContext& context) {
      if (!context.control) call();  // a scripted press; devices are heard by UiNavigation itself
    });
  };
  // Vertical steps count downwards: y is -1 for up and 1 for down.
  on(map.DUp(), [] { UiNavigation::Move({0, -1}); });
  on(map.DDown(), [] { UiNavigation::Move({0, 1}); });
  on(map.DLeft(), [] { UiNavigation::Move({-1, 0}); });
  on(map.DRight(), [] { UiNavigation::Move({1, 0}); });
  on(map.Jump(), [] { UiNavigation::Submit(); });
  on(map.Pause(), [] { UiNavigation::Cancel(); });
}

void ScriptedMenuNavigation::OnEnable() {
  if (controls_) controls_->PlayerControl().Enable();
}

void ScriptedMenuNavigation::OnDisable() {
  if (controls_) controls_->PlayerControl().Disable();
}

INKBLADE_COMPONENT(ScriptedMenuNavigation)
