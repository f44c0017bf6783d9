/*
 * Compares screen rectangles with one pixel of slack: Inside lets an edge stick out slightly, and
 * Overlap ignores a sliver.
 */
#pragma once
// Layout checks on screen rectangles, forgiving a pixel of rounding.
#include "engine/base/Math.h"

namespace testing_support {

constexpr float kLayoutSlack = 1;

inline bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
  return inner.min.x >= outer.min.x - kLayoutSlack && inner.min.y >= outer.min.y - kLayoutSlack &&
         inner.max.x <= outer.max.x + kLayoutSlack && inner.max.y <= outer.max.y + kLayoutSlack;
}
inline bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  // Spans 0-100 and 99-200 do not overlap, since 99 < 100 - 1 fails.
  return a.min.x < b.max.x - kLayoutSlack && b.min.x < a.max.x - kLayoutSlack &&
         a.min.y < b.max.y - kLayoutSlack && b.min.y < a.max.y - kLayoutSlack;
}

}  // namespace testing_support
