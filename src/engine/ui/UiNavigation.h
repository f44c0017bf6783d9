#pragma once
// Keyboard and gamepad control of menus: the arrow keys, the d-pad and the left stick move the selection
// to the nearest button in that direction (within 45 degrees of it when there is one, else the nearest
// further along); Enter, Space and the gamepad's south button press the selected
// button; Backspace and the gamepad's east button press the reachable button marked `cancel` (back).
// The selected button shows its highlighted tint.
//
// Buttons take part when they are active, interactable, navigable and reachable: their centre is not
// covered by another widget that catches pointers (so a modal panel keeps the selection to itself).
// With nothing selected, the first move selects the top-left button.
#include <SDL_events.h>

#include <vector>

#include "engine/base/Math.h"

namespace engine {

class UiButton;

class UiNavigation {
 public:
  /// Takes one SDL event: key downs (arrows, Enter, keypad Enter, Space), controller button downs (d-pad,
  /// south) and left-stick motion. Ignored while disabled.
  static void HandleEvent(const SDL_Event& event);

  /// Moves the selection in a screen direction (y down: {0, -1} is up).
  static void Move(Vec2 direction);
  /// Clicks the selected button, if any.
  static void Submit();
  /// Clicks a reachable button marked `cancel` (the panel's way back), if any.
  static void Cancel();

  /// The selected button while it is active and enabled, else nullptr.
  static UiButton* Selected();
  static void Select(UiButton* button);
  /// The buttons the selection can move to, in no particular order.
  static std::vector<UiButton*> Candidates();

  /// While disabled, events are ignored and nothing is selected (e.g. during play).
  static void SetEnabled(bool enabled);
  static bool Enabled();
  /// Forgets the selection and the stick state (scene changes, tests).
  static void Reset();
};

}  // namespace engine
