#pragma once
// A rider carried by a moving object (a wall it slides on, a platform it stands on) without becoming its
// child: the rider keeps its own scale and facing, and it is neither deactivated nor destroyed with the
// carrier. The carrier is held by a reference, so a carrier that is destroyed or switched off simply
// stops carrying.
#include "engine/base/Math.h"
#include "engine/object/ObjectRef.h"

namespace engine {

class Ride {
 public:
  /// Starts riding `carrier` from where it is now (riding it already: nothing changes).
  void Board(SceneObject& carrier);
  /// Moves `rider` by as much as the carrier moved since it was boarded or last followed. Returns
  /// false (and stops riding) when the carrier is gone or inactive.
  bool Follow(SceneObject& rider);
  void Leave() { carrier_.Set(nullptr); }
  SceneObject* carrier() const { return carrier_.get(); }

 private:
  ObjectRef carrier_;
  Vec3 last_{};
};

}  // namespace engine
