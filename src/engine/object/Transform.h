#pragma once
// 2D affine placement of a scene object. Rotation is three angles in degrees; a turn of 180 degrees about
// the vertical (y) axis mirrors an object horizontally, as does a negative x scale.
#include <cmath>

#include "engine/base/Math.h"

namespace engine {

/// Maps local points to the parent's space: p' = M * p + t, with M = [a c; b d].
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  Affine2 operator*(const Affine2& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  float Determinant() const { return a * d - b * c; }
  Affine2 Inverse() const {
    float det = Determinant();
    if (std::fabs(det) < 1e-12f) return {};
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }
  /// Local placement from position, angles (degrees) and scale.
  static Affine2 FromTRS(Vec3 position, Vec3 eulerDegrees, Vec3 scale) {
    // Turning about x or y in 3D shows in 2D as a shrink (and mirror at 180) of the other axis.
    float sx = scale.x * std::cos(eulerDegrees.y * kDeg2Rad);
    float sy = scale.y * std::cos(eulerDegrees.x * kDeg2Rad);
    if (std::fabs(sx) < 1e-6f) sx = 0;
    if (std::fabs(sy) < 1e-6f) sy = 0;
    float r = eulerDegrees.z * kDeg2Rad;
    float cs = std::cos(r), sn = std::sin(r);
    return {cs * sx, sn * sx, -sn * sy, cs * sy, position.x, position.y};
  }
};

}  // namespace engine
