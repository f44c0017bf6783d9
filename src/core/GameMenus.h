#pragma once
// What the level run asks of the interface, without knowing its types. The in-level menus, the key icon
// and the floating text implement these; a level runs without any of them (tests, a scene with no
// interface), so callers check for null.
#include <string>

#include "engine/base/Math.h"

/// The in-level panels. The menus make themselves current with `engine::Current<IGameMenus>::Set`.
class IGameMenus {
 public:
  virtual ~IGameMenus() = default;
  virtual void Gamefinish() = 0;
  virtual void GameOver() = 0;
  virtual void OpenSaveMe(bool open) = 0;
  virtual void RestartGame() = 0;
  /// Shows or hides the heads-up display.
  virtual void ShowHud(bool show) = 0;
};

/// The icon of the level's door key (current through `engine::Current<IKeyIcon>`).
class IKeyIcon {
 public:
  virtual ~IKeyIcon() = default;
  virtual void Get() = 0;
  virtual void Used() = 0;
};

/// A text shown for a moment at a place of the world ("+100"), on the floating-text template's root.
class IFloatingText {
 public:
  virtual ~IFloatingText() = default;
  virtual void SetText(const std::string& text, engine::Color color) = 0;
};

/// The heads-up display's three scroll slots of the level (current through `engine::Current<IScrollSlots>`).
class IScrollSlots {
 public:
  virtual ~IScrollSlots() = default;
  /// Fills slot `ID` (1..3); `noAnimation` when the scroll was found in an earlier play of the level.
  virtual void ScrollCollectAnim(int ID, bool noAnimation) = 0;
};
