#include "player/RaycastController.h"

#include <algorithm>
#include <string>

#include "engine/base/Log.h"
#include "engine/object/SceneObject.h"

using namespace engine;

// Finds the box collider and derives from its shrunk bounds where rays start and how far apart
// they lie. Spacing is computed once in Start, while the origins are a snapshot that a mover has
// to refresh with UpdateRaycastOrigins after the box has moved.
void RaycastController::Awake() {
  if (!boxcollider) boxcollider = gameObject().GetComponent<BoxCollider2D>();
}

void RaycastController::Start() {
  CalculateRaySpacing();
}

bool RaycastController::ShrunkBounds(Rect& out) {
  if (!boxcollider) boxcollider = gameObject().GetComponent<BoxCollider2D>();  // added after this component
  if (!boxcollider) {
    if (!reportedMissingBox_)
      Log::Error("RaycastController on '" + gameObject().Path() +
                 "': field 'boxcollider' is not set and the "
                 "object has no BoxCollider2D; it moves without collisions");
    reportedMissingBox_ = true;
    Vec2 p = gameObject().position().xy();
    // Without a box the bounds collapse to the object's position, so callers that ignore the
    // result get four equal origins and zero spacing.
    out = {p, p};
    return false;
  }
  Rect b = boxcollider->bounds();
  out = {{b.min.x + skinWidth, b.min.y + skinWidth}, {b.max.x - skinWidth, b.max.y - skinWidth}};
  return true;
}

void RaycastController::UpdateRaycastOrigins() {
  Rect b;
  ShrunkBounds(b);
  raycastOrigins.bottomLeft = {b.min.x, b.min.y};
  raycastOrigins.bottomRight = {b.max.x, b.min.y};
  raycastOrigins.topLeft = {b.min.x, b.max.y};
  raycastOrigins.topRight = {b.max.x, b.max.y};
}

void RaycastController::CalculateRaySpacing() {
  Rect b;
  ShrunkBounds(b);
  // At least two rays keep the divisor below from being zero. A shrunk height of 0.9 with 4 rays
  // gives a spacing of 0.3.
  horizontalRayCount = std::max(horizontalRayCount, 2);
  verticalRayCount = std::max(verticalRayCount, 2);
  horizontalRaySpacing = b.Size().y / float(horizontalRayCount - 1);
  verticalRaySpacing = b.Size().x / float(verticalRayCount - 1);
}

INKBLADE_COMPONENT(RaycastController)
