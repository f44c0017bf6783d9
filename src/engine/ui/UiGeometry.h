#pragma once
// The shapes an image is drawn as: the visible part of a filled image and the nine parts of a 9-slice
// picture. Screen positions are logical pixels (y down); picture coordinates (uv) are 0..1 across the
// picture, v down, so (0, 0) is its top-left corner.
#include <vector>

#include "engine/base/Math.h"
#include "engine/ui/UiImage.h"

namespace engine {

/// A part of the picture drawn into a part of the screen.
struct UiQuad {
  Rect screen;
  Rect uv;
};

struct UiVertex {
  Vec2 position;
  Vec2 uv;
};

class UiGeometry {
 public:
  /// What a Horizontal or Vertical fill of `amount` (0..1) from `origin` shows of `screenRect`.
  static UiQuad LinearFill(const Rect& screenRect, UiFillMethod method, float amount, int origin);
  /// What a Radial360 fill shows: a fan whose first vertex is the centre, the others running along the
  /// edge from the origin's side in the fill's turning direction. Empty for nothing; for a full fill the
  /// last vertex repeats the first edge vertex. Fills `fan` (kept by the caller, so its storage is reused).
  static void RadialFill(const Rect& screenRect, float amount, int origin, bool clockwise,
                         std::vector<UiVertex>& fan);
  /// The parts of a 9-slice picture of `pictureSize` pixels stretched over `screenRect`: corners keep
  /// `border` times `pixelScale` screen pixels, shrunk together when the rectangle is too small for them.
  /// Parts of no size are left out. Fills `parts` (kept by the caller).
  static void NineSlice(const Rect& screenRect, Vec2 pictureSize, const UiBorder& border, float pixelScale,
                        std::vector<UiQuad>& parts);
};

}  // namespace engine
