#pragma once
// A picture (or a plain colour) covering its widget's rectangle: panels, icons, bars and rings.
//   sprite       the picture ("sheet:frame", see Sprite.h); none draws a plain rectangle of `color`
//   color        tint and opacity, multiplied with the groups' alpha
//   fillMethod   None shows all of it; Horizontal, Vertical and Radial360 show `fillAmount` (0..1) of it,
//                growing from `fillOrigin` (Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top;
//                Radial360: 0 bottom, 1 right, 2 top, 3 left; clockwise on screen unless fillClockwise is
//                false)
//   border       9-slice: [left, bottom, right, top] edges of the picture, in its pixels, that keep their
//                size while the middle stretches (a number sets all four); when zero, the sprite's own
//                slice is used; only when not filled
//   raycastTarget  the image catches pointers (see UiEvents.h)
#include <nlohmann/json.hpp>
#include <string>

#include "engine/base/Math.h"
#include "engine/object/Component.h"
#include "engine/object/FieldCodec.h"
#include "engine/render/Sprite.h"

namespace engine {

struct UiFrame;
template <class T>
class TypeBuilder;

enum class UiFillMethod { None, Horizontal, Vertical, Radial360 };

/// Edges of a 9-slice picture, in its pixels.
struct UiBorder {
  float left = 0, bottom = 0, right = 0, top = 0;
  bool IsZero() const { return left <= 0 && bottom <= 0 && right <= 0 && top <= 0; }
  bool operator==(const UiBorder&) const = default;
};

template <>
struct FieldCodec<UiBorder> {
  static std::string Kind() { return "border"; }
  static bool Read(const nlohmann::json& v, UiBorder& out, std::string& error);
  static nlohmann::json Write(const UiBorder& b) { return {b.left, b.bottom, b.right, b.top}; }
};

class UiImage : public Component {
 public:
  const Sprite* sprite = nullptr;  ///< nullptr for a plain colour
  Color color;
  UiFillMethod fillMethod = UiFillMethod::None;
  float fillAmount = 1;  ///< 0..1
  int fillOrigin = 0;
  bool fillClockwise = true;
  UiBorder border;
  bool raycastTarget = true;

  /// Tint set by a button for its state (normal, highlighted, pressed, disabled); not data.
  Color stateTint = Color::White();

  void SetFillAmount(float amount) { fillAmount = Clamp01(amount); }
  /// Shows the sprite named "sheet:frame" (or "sheet"); an unknown name is reported and shows none.
  void SetSpriteByName(const std::string& reference);
  /// The 9-slice edges in use: the image's border, else the sprite's slice.
  UiBorder EffectiveBorder() const;

  /// Draws the image into `frame` with `alpha` from the groups above.
  void Draw(const UiFrame& frame, float alpha);

  static void Declare(TypeBuilder<UiImage>& t);
};

}  // namespace engine
