#pragma once
// Concave outlines cut into the convex pieces the physics can hold.
#include <vector>

#include "engine/base/Math.h"

namespace engine {

/// Splits a simple polygon of either winding into convex counter-clockwise parts of at most
/// `maxVertices` points each (each starting at its lowest-then-leftmost point). Repeated and
/// collinear points are dropped. Returns nothing for a degenerate or self-crossing polygon.
std::vector<std::vector<Vec2>> ConvexParts(std::vector<Vec2> polygon, int maxVertices = 8);

/// Counter-clockwise order starting at the lowest, then leftmost point (a repeatable order for polygons).
void OrderCounterClockwise(std::vector<Vec2>& polygon);

}  // namespace engine
