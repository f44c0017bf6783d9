#pragma once
// The angle from a shooter to its target, for enemies that aim their shots.
#include "engine/base/Math.h"

namespace engine {
class SceneObject;
}

class AimHelperEnemy {
 public:
  /// Height added to the target's position, so shots go for the body rather than the feet.
  static inline float offsetTargetY = 0;
  /// Degrees from `from` to `to` (raised by offsetTargetY), counter-clockwise from +x; 0 when they meet.
  static float Aim(const engine::SceneObject& from, const engine::SceneObject& to, bool isFacingRight);
  /// The last angle Aim computed, degrees.
  static float shootAngle() { return shootAngle_; }

 private:
  static inline float shootAngle_ = 0;
};
