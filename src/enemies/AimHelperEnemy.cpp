/*
 * Turns the offset between two objects into a shot angle and keeps the latest result in one static
 * value shared by all callers.
 */
#include "enemies/AimHelperEnemy.h"

#include <cmath>

#include "engine/object/SceneObject.h"

using namespace engine;

namespace {
constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kTooClose = 1e-5f;
}  // namespace

float AimHelperEnemy::Aim(const SceneObject& from, const SceneObject& to, bool /*isFacingRight*/) {
  const Vec3 a = from.position(), b = to.position();
  const Vec2 d{b.x - a.x, b.y + offsetTargetY - a.y};
  const float length = std::sqrt(d.x * d.x + d.y * d.y);
  // Nearly coinciding points skip the division by length; an offset of (3, 3) gives 45.
  shootAngle_ = length < kTooClose ? 0 : std::atan2(d.y / length, d.x / length) * kDegreesPerRadian;
  return shootAngle_;
}
