#pragma once
// Many short rays cast within one small region, as a character's mover casts in one move: the region's
// colliders are gathered from the broad-phase once, and each ray is tested against that short list
// instead of walking the whole world's tree.
#include <vector>

#include "engine/base/Layers.h"
#include "engine/base/Math.h"
#include "engine/physics/Physics.h"

namespace engine {

/// Use as a local, one at a time: the short list holds the world's colliders as they are during the call,
/// so nothing may be enabled, disabled or moved between the batch's creation and its last cast.
class RaycastBatch {
 public:
  /// Gathers the colliders on `mask` whose bounds overlap `region` (world units).
  RaycastBatch(Rect region, LayerMask mask);
  ~RaycastBatch();
  RaycastBatch(const RaycastBatch&) = delete;
  RaycastBatch& operator=(const RaycastBatch&) = delete;

  /// The hits of Physics::RaycastAll for this ray on the batch's mask, nearest first, except that hits
  /// farther than `reach` (at most `distance`) may be missing: ask only as far as hits matter. A ray
  /// whose reach leaves the region is cast through the whole world. The list lives in the batch and is
  /// replaced by its next cast.
  const std::vector<RaycastHit2D>& RaycastAll(Vec2 origin, Vec2 direction, float distance, float reach);
  const std::vector<RaycastHit2D>& RaycastAll(Vec2 origin, Vec2 direction, float distance) {
    return RaycastAll(origin, direction, distance, distance);
  }

 private:
  void Gather();

  Rect region_;
  LayerMask mask_;
};

}  // namespace engine
