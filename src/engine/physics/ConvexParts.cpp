/*
 * Cuts a polygon outline into convex counter-clockwise parts with a limited number of corners.
 * ConvexParts drops redundant corners, rejects outlines that are degenerate or cross themselves,
 * and fixes the winding, because the later steps read a positive cross product as a convex corner.
 * A convex outline is then only split by size, while a concave one is clipped into triangles that
 * are greedily glued back together. An empty result means no shape could be made.
 */
#include "engine/physics/ConvexParts.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace engine {
namespace {

using Polygon = std::vector<Vec2>;

// Twice the signed area of triangle o, a, b, positive when it turns left: (0, 0), (1, 0), (0, 1)
// gives 1.
float Cross(Vec2 o, Vec2 a, Vec2 b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Positive for counter-clockwise outlines, negative for clockwise ones; a unit square gives 2 or
// -2.
float TwiceArea(const Polygon& p) {
  float sum = 0;
  for (std::size_t i = 0; i < p.size(); ++i) sum += Cross({0, 0}, p[i], p[(i + 1) % p.size()]);
  return sum;
}

// Indices wrap, so callers write the predecessor as i + size - 1, which avoids unsigned underflow
// at i = 0. The polygon must not be empty.
Vec2 At(const Polygon& p, std::size_t i) {
  return p[i % p.size()];
}

// A point that repeats its predecessor or lies on the straight line through its neighbours.
bool Redundant(Vec2 prev, Vec2 cur, Vec2 next) {
  float in = (cur - prev).Length(), out = (next - cur).Length();
  if (in < 1e-6f || out < 1e-6f) return true;
  // Scaling by both lengths makes this a limit on the sine of the turn, whatever the polygon's
  // size. A spike that doubles straight back also has sine 0, so its tip is dropped.
  return std::fabs(Cross(prev, cur, next)) <= 1e-5f * in * out;
}

// Each removal gives the neighbours a new neighbour, so the scan restarts until nothing changes.
// Fewer than 3 corners left becomes an empty polygon, which callers can test for.
void Simplify(Polygon& p) {
  for (bool changed = true; changed && p.size() >= 3;) {
    changed = false;
    for (std::size_t i = 0; i < p.size() && !changed; ++i) {
      if (Redundant(At(p, i + p.size() - 1), p[i], At(p, i + 1))) {
        p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
        changed = true;
      }
    }
  }
  if (p.size() < 3) p.clear();
}

// Holds only for counter-clockwise input without straight corners. A self-crossing star can turn
// left at each corner and pass, so ConvexParts checks for crossings first.
bool IsConvex(const Polygon& p) {
  for (std::size_t i = 0; i < p.size(); ++i)
    if (Cross(At(p, i + p.size() - 1), p[i], At(p, i + 1)) <= 0) return false;
  return true;
}

// True when two edges that share no corner cross each other.
bool CrossesItself(const Polygon& p) {
  std::size_t n = p.size();
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = i + 2; j < n; ++j) {
      // The first and last edges share corner 0.
      if (i == 0 && j == n - 1) continue;
      Vec2 a = p[i], b = At(p, i + 1), c = p[j], d = At(p, j + 1);
      // Each edge must have the other's ends strictly on opposite sides; a mere touch gives 0 and
      // is not a crossing.
      if (Cross(a, b, c) * Cross(a, b, d) < 0 && Cross(c, d, a) * Cross(c, d, b) < 0) return true;
    }
  }
  return false;
}

// Needs a counter-clockwise triangle; its border counts as inside, so a corner touching a
// candidate ear blocks it.
bool InTriangle(Vec2 q, Vec2 a, Vec2 b, Vec2 c) {
  return Cross(a, b, q) >= 0 && Cross(b, c, q) >= 0 && Cross(c, a, q) >= 0;
}

bool IsEar(const Polygon& p, std::size_t i) {
  std::size_t n = p.size(), prev = (i + n - 1) % n, next = (i + 1) % n;
  if (Cross(p[prev], p[i], p[next]) <= 0) return false;
  for (std::size_t k = 0; k < n; ++k)
    if (k != prev && k != i && k != next && InTriangle(p[k], p[prev], p[i], p[next])) return false;
  return true;
}

// Ear clipping of a simple counter-clockwise polygon; empty when no ear can be found.
std::vector<Polygon> Triangulate(Polygon p) {
  std::vector<Polygon> triangles;
  while (p.size() > 3) {
    std::size_t n = p.size(), ear = n;
    for (std::size_t i = 0; i < n && ear == n; ++i)
      if (IsEar(p, i)) ear = i;
    if (ear == n) {
      Simplify(p);  // a clipped ear can leave a straight corner behind
      // Nothing was removed, so another pass would find no ear either; the triangles gathered so
      // far are discarded.
      if (p.size() == n) return {};
      continue;
    }
    triangles.push_back({p[(ear + n - 1) % n], p[ear], p[(ear + 1) % n]});
    p.erase(p.begin() + static_cast<std::ptrdiff_t>(ear));
  }
  if (p.size() == 3) triangles.push_back(p);
  return triangles;
}

// `a` and `b` glued along an edge they share, when the result is convex and small enough.
std::optional<Polygon> Join(const Polygon& a, const Polygon& b, int maxVertices) {
  for (std::size_t i = 0; i < a.size(); ++i) {
    for (std::size_t j = 0; j < b.size(); ++j) {
      // Both polygons run counter-clockwise, so a shared edge appears in opposite directions.
      if (!(b[j] == At(a, i + 1) && At(b, j + 1) == a[i])) continue;
      Polygon joined;
      // Walks all of a from the end of the shared edge, then adds b without its two shared
      // corners: two triangles give 3 + 1 = 4. Simplify runs before the size check because gluing
      // can leave straight corners.
      for (std::size_t k = 0; k < a.size(); ++k) joined.push_back(At(a, i + 1 + k));
      for (std::size_t k = 2; k < b.size(); ++k) joined.push_back(At(b, j + k));
      Simplify(joined);
      if (joined.size() <= static_cast<std::size_t>(maxVertices) && IsConvex(joined)) return joined;
      return std::nullopt;
    }
  }
  return std::nullopt;
}

void MergeParts(std::vector<Polygon>& parts, int maxVertices) {
  // Each merge removes one part, so this ends. The first fitting pair wins, so the result need not
  // be the fewest parts.
  for (bool merged = true; merged;) {
    merged = false;
    for (std::size_t i = 0; i < parts.size() && !merged; ++i) {
      for (std::size_t j = i + 1; j < parts.size() && !merged; ++j) {
        if (auto joined = Join(parts[i], parts[j], maxVertices)) {
          parts[i] = std::move(*joined);
          parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(j));
          merged = true;
        }
      }
    }
  }
}

// A convex polygon cut into fans around its first point.
std::vector<Polygon> SplitConvex(const Polygon& p, int maxVertices) {
  if (p.size() <= static_cast<std::size_t>(maxVertices)) return {p};
  std::vector<Polygon> parts;
  for (std::size_t start = 1; start + 1 < p.size();) {
    // With 10 corners and a limit of 8, the first part is corners 0 to 7 and the second is 0, 7,
    // 8, 9; both share the diagonal from 0 to 7.
    std::size_t end = std::min(start + static_cast<std::size_t>(maxVertices) - 2, p.size() - 1);
    Polygon part{p[0]};
    part.insert(part.end(), p.begin() + static_cast<std::ptrdiff_t>(start),
                p.begin() + static_cast<std::ptrdiff_t>(end) + 1);
    parts.push_back(std::move(part));
    start = end;
  }
  return parts;
}

}  // namespace

void OrderCounterClockwise(std::vector<Vec2>& polygon) {
  if (polygon.size() < 3) return;
  float area2 = 0;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const Vec2& a = polygon[i];
    const Vec2& b = polygon[(i + 1) % polygon.size()];
    area2 += a.x * b.y - b.x * a.y;
  }
  if (area2 < 0) std::reverse(polygon.begin(), polygon.end());
  // Equal heights are settled by the smaller x, so the start does not depend on how the input was
  // rotated.
  auto lowest = std::min_element(polygon.begin(), polygon.end(),
                                 [](Vec2 a, Vec2 b) { return a.y < b.y || (a.y == b.y && a.x < b.x); });
  std::rotate(polygon.begin(), lowest, polygon.end());
}

std::vector<std::vector<Vec2>> ConvexParts(std::vector<Vec2> polygon, int maxVertices) {
  // Below 3, SplitConvex would not advance and would loop forever.
  maxVertices = std::max(3, maxVertices);
  Simplify(polygon);
  if (polygon.empty() || std::fabs(TwiceArea(polygon)) < 1e-9f || CrossesItself(polygon)) return {};
  if (TwiceArea(polygon) < 0) std::reverse(polygon.begin(), polygon.end());
  std::vector<Polygon> parts;
  if (IsConvex(polygon)) {
    parts = SplitConvex(polygon, maxVertices);
  } else {
    parts = Triangulate(polygon);
    MergeParts(parts, maxVertices);
  }
  for (auto& part : parts) OrderCounterClockwise(part);
  return parts;
}

}  // namespace engine
