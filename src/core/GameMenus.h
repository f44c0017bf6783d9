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

/// The heads-up display's three scroll slots of the level (current through `engine::Current<IScrollSlots>`):
/// a scroll taken calls it with `noAnimation` false, one taken in an earlier play with true.
class IScrollSlots {
 public:
  virtual ~IScrollSlots() = default;
  virtual void ScrollCollectAnim(int ID, bool noAnimation) = 0;
};

/// Short texts shown for a moment over a point of the world ("+100"), current through
/// `engine::Current<IFloatingText>`.
class IFloatingText {
 public:
  virtual ~IFloatingText() = default;
  virtual void ShowText(const std::string& text, engine::Vec2 worldPosition, engine::Color color) = 0;
};
