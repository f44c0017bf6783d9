/*
 * Turns progress along a path into a displacement per frame and applies it to the platform and its
 * passengers. Update refreshes the ray origins, CalculatePlatformMovement gets the displacement
 * from Advance, and MoveWithPassengers lists the passengers and moves everything in order. The
 * list in passengerMovement serves a single move and is emptied at its end.
 */
#include "world/PlatformController.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Time.h"
#include "engine/object/SceneObject.h"
#include "engine/physics/RaycastBatch.h"

using namespace engine;

namespace {
// A rider's feet rest one skin above the platform's shrunk top: twice the skin finds them.
constexpr float kRiderProbeLength = RaycastController::skinWidth * 2;
}  // namespace

void PlatformController::Start() {
  RaycastController::Start();
  PlaceWaypoints(gameObject().position());
}

void PlatformController::Update() {
  // The passenger rays start from these corners, so they must match the platform's present
  // position before anything is cast.
  UpdateRaycastOrigins();
  MoveWithPassengers(CalculatePlatformMovement());
}

Vec3 PlatformController::CalculatePlatformMovement() {
  Vec3 current = gameObject().position();
  bool reached = false;
  Vec3 next = Advance(current, Time::deltaTime(), Time::time(), reached);
  if (reached) {
    OnPointReached();
    nextMoveTime = Time::time() + waitTime;
  }
  return next - current;
}

std::string PlatformController::DataProblem() const {
  if (localWaypoints.size() != 1) return {};
  return "PlatformController.localWaypoints: a trip needs at least 2 points, found 1 (none makes a platform "
         "that only its owner moves)";
}

void PlatformController::OnPointReached() {
  // A cyclic path never turns round here; any other path does so once its last segment is done.
  if (!cyclic && LastSegmentDone()) TurnAround();
}

void PlatformController::MoveWithPassengers(Vec3 velocity) {
  CalculatePassengerMovement(velocity);
  MovePassengers(true);
  gameObject().Translate(velocity);
  // Riders of a sinking platform moved any earlier would meet it still in its old place.
  MovePassengers(false);
  passengerMovement.clear();
}

bool PlatformController::Listed(const SceneObject& object) const {
  for (const PassengerMovement& p : passengerMovement)
    if (p.transform.get() == &object) return true;
  return false;
}

// Casts `count` parallel rays, each adding at most one passenger. A `before` pass shortens the
// push by the free gap; the rider pass hands on the platform's velocity unchanged.
void PlatformController::CastForPassengers(RaycastBatch& rays, Vec2 corner, Vec2 step, int count,
                                           Vec2 direction, float length, Vec3 velocity, bool standing,
                                           bool before) {
  for (int i = 0; i < count; ++i) {
    for (const RaycastHit2D& hit : rays.RaycastAll(corner + step * float(i), direction, length)) {
      // Ending the ray here relies on the hits coming nearest first.
      if (hit.distance > length) break;
      // The platform's own collider is looked past, whereas a passenger already listed ends the
      // ray, so nobody is moved twice in one frame.
      if (!hit.object || hit.object == &gameObject()) continue;
      // Something already touching the ray's origin is inside the platform's skin: left alone.
      if (hit.distance == 0 || Listed(*hit.object)) break;
      // The ray starts one skin inside the edge, so that part is not free space. With a rise of
      // 0.5 and a real gap of 0.2, the passenger is lifted by only 0.3.
      float gap = hit.distance - skinWidth;
      Vec3 moved = velocity;
      // What stands on a rising platform also gets its sideways motion; what a sinking platform
      // presses on from above does not.
      if (direction.y != 0 && before)
        moved = {direction.y > 0 ? velocity.x : 0, velocity.y - gap * direction.y, 0};
      if (direction.x != 0) moved = {velocity.x - gap * direction.x, -skinWidth, 0};
      // Found even without a collision mover (it then stays where it is).
      passengerMovement.push_back(
          {hit.object, hit.object->GetComponent<Controller2D>(), moved, standing, before});
      OnPassengerFound();
      break;
    }
  }
}

void PlatformController::CalculatePassengerMovement(Vec3 velocity) {
  passengerMovement.clear();
  if (velocity.x == 0 && velocity.y == 0) return;  // resting: nothing to push or carry
  const float directionX = Sign(velocity.x);
  const float directionY = Sign(velocity.y);
  const RaycastOrigins& o = raycastOrigins;
  const Vec2 alongTop{verticalRaySpacing, 0}, upSide{0, horizontalRaySpacing};
  // One gathering of what is near serves every ray of the frame.
  const float reach = std::max(std::fabs(velocity.x), std::fabs(velocity.y)) + kRiderProbeLength + skinWidth;
  // The box extends past the corners by more than the longest ray cast below, so no ray leaves the
  // gathered area.
  RaycastBatch rays({o.bottomLeft - Vec2{reach, reach}, o.topRight + Vec2{reach, reach}}, passengerMask);

  // The order of the three passes matters, because an object keeps the entry from the first pass
  // that finds it.
  if (velocity.y != 0)
    CastForPassengers(rays, directionY == -1 ? o.bottomLeft : o.topLeft, alongTop, verticalRayCount,
                      {0, directionY}, std::fabs(velocity.y) + skinWidth, velocity, directionY == 1, true);
  if (velocity.x != 0)
    CastForPassengers(rays, directionX == -1 ? o.bottomLeft : o.bottomRight, upSide, horizontalRayCount,
                      {directionX, 0}, std::fabs(velocity.x) + skinWidth, velocity, false, true);
  // Only sinking or level motion needs this pass: on the way up, the first pass has already cast
  // from the top edge and marked its finds as standing.
  if (directionY == -1 || (velocity.y == 0 && velocity.x != 0))
    CastForPassengers(rays, o.topLeft, alongTop, verticalRayCount, {0, 1}, kRiderProbeLength, velocity, true,
                      false);
}

void PlatformController::MovePassengers(bool beforeMovePlatform) {
  for (const PassengerMovement& p : passengerMovement) {
    if (p.moveBeforePlatform != beforeMovePlatform) continue;
    if (Controller2D* mover = p.controller.get()) mover->Move(p.velocity, p.standingOnPlatform);
  }
}

INKBLADE_COMPONENT(PlatformController)
