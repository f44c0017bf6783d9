/*
 * Works out which parts of the screen a partly filled or 9-slice picture covers and pairs each
 * with the matching part of the picture; nothing is drawn here. The methods keep no state between
 * calls. RadialFill and NineSlice clear the caller's vector before anything else, so an early
 * return for an empty size leaves it empty rather than holding the previous shape.
 */
#include "engine/ui/UiGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace engine {

namespace {
constexpr float kTau = 6.28318530717958f;
}  // namespace

// Cuts the screen rectangle and the uv by the same fraction, so the picture is cropped and not
// squeezed. For x from 100 to 300, amount 0.25 and origin 1, w is 50, the screen part starts at
// 250 and uv at 0.75. A method other than Horizontal or Vertical returns the whole rectangle.
UiQuad UiGeometry::LinearFill(const Rect& r, UiFillMethod method, float amount, int origin) {
  amount = Clamp01(amount);
  UiQuad q{r, {{0, 0}, {1, 1}}};
  Vec2 size = r.Size();
  if (method == UiFillMethod::Horizontal) {
    float w = size.x * amount;
    if (origin == 1) {  // from the right
      q.screen.min.x = r.max.x - w;
      q.uv.min.x = 1 - amount;
    } else {
      q.screen.max.x = r.min.x + w;
      q.uv.max.x = amount;
    }
  } else if (method == UiFillMethod::Vertical) {
    float h = size.y * amount;
    if (origin == 1) {  // from the top (screen y runs down)
      q.screen.max.y = r.min.y + h;
      q.uv.max.y = amount;
    } else {
      q.screen.min.y = r.max.y - h;
      q.uv.min.y = 1 - amount;
    }
  }
  return q;
}

void UiGeometry::RadialFill(const Rect& r, float amount, int origin, bool clockwise,
                            std::vector<UiVertex>& fan) {
  fan.clear();
  amount = Clamp01(amount);
  Vec2 size = r.Size();
  if (amount <= 0 || size.x <= 0 || size.y <= 0) return;
  Vec2 centre = r.Center();
  Vec2 half = size * 0.5f;
  auto vertex = [&](Vec2 p) { return UiVertex{p, {(p.x - r.min.x) / size.x, (p.y - r.min.y) / size.y}}; };
  // Follows a ray from the centre to the side it meets first, hence the smaller of the two
  // distances. A direction almost parallel to an axis gets infinity for the sides it cannot reach,
  // which leaves the choice to the other axis.
  auto edgePoint = [&](float angle) {
    Vec2 d{std::cos(angle), std::sin(angle)};
    constexpr float kInf = std::numeric_limits<float>::infinity();
    float tx = std::fabs(d.x) > 1e-7f ? half.x / std::fabs(d.x) : kInf;
    float ty = std::fabs(d.y) > 1e-7f ? half.y / std::fabs(d.y) : kInf;
    return centre + d * std::min(tx, ty);
  };

  // Screen angles (y down): 0 points right and growing angles turn clockwise on screen.
  const float starts[4] = {kTau / 4, 0, -kTau / 4, kTau / 2};  // bottom, right, top, left
  float start = starts[(origin >= 0 && origin <= 3) ? origin : 0];
  float turn = clockwise ? 1.0f : -1.0f;
  float sweep = amount * kTau;

  fan.push_back(vertex(centre));
  fan.push_back(vertex(edgePoint(start)));
  std::pair<float, Vec2> corners[4];
  int cornerCount = 0;
  for (Vec2 corner : {r.min, Vec2{r.max.x, r.min.y}, r.max, Vec2{r.min.x, r.max.y}}) {
    Vec2 d = corner - centre;
    // The angle from the start to this corner, measured in the turning direction. fmod keeps the
    // sign, so a negative result gets one full turn added: on a square, going counter-clockwise
    // from the bottom (90 degrees), the corner at 135 gives -45, thus 315.
    float along = std::fmod((std::atan2(d.y, d.x) - start) * turn, kTau);
    if (along < 0) along += kTau;
    // A corner right at the end of the sweep is skipped, since the closing edge point lands on it
    // anyway.
    if (along > 1e-5f && along < sweep - 1e-5f) corners[cornerCount++] = {along, corner};
  }
  // The corners were visited in a fixed order; the fan needs them in turning order or its
  // triangles would overlap.
  std::sort(corners, corners + cornerCount, [](const auto& a, const auto& b) { return a.first < b.first; });
  for (int i = 0; i < cornerCount; ++i) fan.push_back(vertex(corners[i].second));
  fan.push_back(vertex(edgePoint(start + turn * sweep)));
}

void UiGeometry::NineSlice(const Rect& r, Vec2 pictureSize, const UiBorder& border, float pixelScale,
                           std::vector<UiQuad>& parts) {
  parts.clear();
  Vec2 size = r.Size();
  if (pictureSize.x <= 0 || pictureSize.y <= 0 || size.x <= 0 || size.y <= 0) return;
  pixelScale = std::fabs(pixelScale);
  float left = std::max(0.f, border.left) * pixelScale, right = std::max(0.f, border.right) * pixelScale;
  float top = std::max(0.f, border.top) * pixelScale, bottom = std::max(0.f, border.bottom) * pixelScale;
  // Shrinks both edges by one factor so they meet without overlapping: 30 and 50 in a width of 40
  // give k = 0.5, thus 15 and 25, and no middle column.
  if (left + right > size.x) {
    float k = size.x / (left + right);
    left *= k;
    right *= k;
  }
  if (top + bottom > size.y) {
    float k = size.y / (top + bottom);
    top *= k;
    bottom *= k;
  }
  // Cut on whole pixels: pieces drawn from fractional edges are each rounded on their own and leave
  // one-pixel seams between them on scaled screens.
  const float xs[4] = {std::round(r.min.x), std::round(r.min.x + left), std::round(r.max.x - right),
                       std::round(r.max.x)};
  const float ys[4] = {std::round(r.min.y), std::round(r.min.y + top), std::round(r.max.y - bottom),
                       std::round(r.max.y)};
  // Picture cuts come from the unscaled border, so scaling or shrinking on screen never changes
  // which pixels count as a corner. A border of 8 in a picture 32 wide cuts at 0.25 and 0.75.
  const float us[4] = {0, std::min(1.f, border.left / pictureSize.x),
                       std::max(0.f, 1 - border.right / pictureSize.x), 1};
  const float vs[4] = {0, std::min(1.f, border.top / pictureSize.y),
                       std::max(0.f, 1 - border.bottom / pictureSize.y), 1};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      if (xs[col + 1] - xs[col] <= 0 || ys[row + 1] - ys[row] <= 0) continue;
      parts.push_back({{{xs[col], ys[row]}, {xs[col + 1], ys[row + 1]}},
                       {{us[col], vs[row]}, {us[col + 1], vs[row + 1]}}});
    }
}

}  // namespace engine
