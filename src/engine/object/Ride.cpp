/*
 * Carries a rider by applying the difference in the carrier's position since Board or the previous
 * Follow.
 */
#include "engine/object/Ride.h"

#include "engine/object/SceneObject.h"

namespace engine {

void Ride::Board(SceneObject& carrier) {
  if (carrier_.get() == &carrier) return;
  carrier_.Set(&carrier);
  last_ = carrier.position();
}

bool Ride::Follow(SceneObject& rider) {
  SceneObject* carrier = carrier_.get();
  if (!carrier || !carrier->activeInHierarchy()) {
    Leave();
    return false;
  }
  Vec3 now = carrier->position();
  Vec3 moved = now - last_;
  // Stored even when only z changed, so that movement is dropped, not saved up.
  last_ = now;
  if (moved.x != 0 || moved.y != 0) rider.SetPosition(rider.position() + Vec3{moved.x, moved.y, 0});
  return true;
}

}  // namespace engine
