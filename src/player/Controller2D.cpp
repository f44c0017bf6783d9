/*
 * Moves a box by a requested displacement after correcting it against the colliders its rays meet.
 * Move refreshes the ray origins, clears the contact record, then runs the passes in a fixed
 * order: descend, sideways, vertical and, while climbing, a check for a change of slope. The
 * passes edit one velocity by reference and tell each other what they found through `collisions`,
 * so reordering them changes the result. They share one RaycastBatch per move, and their loops
 * rely on hits arriving nearest first, because they stop at the first hit beyond the current ray
 * length.
 */
#include "player/Controller2D.h"

#include <cmath>

#include "engine/object/SceneObject.h"
#include "engine/physics/RaycastBatch.h"

using namespace engine;

namespace {

constexpr float kMinSideRayLength = 0.075f;  // so a wall touching the face is reported at rest
constexpr float kVerticalRayExtra = 0.045f;
constexpr float kFallThroughTime = 0.1f;
constexpr float kDescendProbeLength = Physics::kInfinity;  // as far down as there is ground

float TanDeg(float degrees) {
  return std::tan(degrees * kDeg2Rad);
}

// A hit without an object counts as solid, not as a one-way platform.
bool IsThrough(const RaycastHit2D& hit) {
  return hit.object && hit.object->CompareTag("Through");
}

// Everything one move's rays can reach: the box, widened by the move and by the slopes it may follow.
// A ray that reaches further is still cast, through the whole world.
Rect MoveRegion(const RaycastOrigins& o, Vec3 velocity) {
  float dx = 2 * std::fabs(velocity.x) + kMinSideRayLength + 0.1f;
  // The factor 6 lies just above tan 80° (about 5.67), so the region still covers the descent
  // probe at the default 80 degree limit. A move of (0.1, -0.2) widens the box by 0.375 sideways
  // and 0.945 up and down.
  float dy = std::fabs(velocity.y) + 6 * std::fabs(velocity.x) + kVerticalRayExtra + 0.1f;
  return {{o.bottomLeft.x - dx, o.bottomLeft.y - dy}, {o.topRight.x + dx, o.topRight.y + dy}};
}

}  // namespace

// --- CollisionInfo ------------------------------------------------------------------------------

void CollisionInfo::Reset() {
  above = below = left = right = false;
  climbingSlope = descendingSlope = false;
  // Must run before slopeAngle is cleared: the sideways pass compares a slope's angle with this
  // one to tell a newly met slope from one already being climbed.
  slopeAngleOld = slopeAngle;
  slopeAngle = 0;
}

void CollisionInfo::SetClosestHit(const RaycastHit2D& hit) {
  ClosestHit = hit;
  closestHitCollider_ = hit.collider;
}

Collider2D* CollisionInfo::ClosestHitCollider() const {
  return closestHitCollider_.get();
}

// Goes through the checked collider reference instead of ClosestHit.object, which may outlive its
// target.
SceneObject* CollisionInfo::ClosestHitObject() const {
  Collider2D* c = closestHitCollider_.get();
  return c ? &c->gameObject() : nullptr;
}

// --- Controller2D -------------------------------------------------------------------------------

void Controller2D::Declare(TypeBuilder<Controller2D>& t) {
  DeclareRaycastFields(t);
  t.Field("maxClimbAngle", &Controller2D::maxClimbAngle);
  t.Field("maxDescendAngle", &Controller2D::maxDescendAngle);
  t.Field("checkGroundAheadLength", &Controller2D::checkGroundAheadLength);
  t.Field("HandlePhysic", &Controller2D::HandlePhysic);
  // VerticalCollisions invokes this operation by name, so the two strings must stay the same.
  t.Op("ResetFallingThroughPlatform", &Controller2D::ResetFallingThroughPlatform);
}

void Controller2D::Start() {
  RaycastController::Start();
  collisions.faceDir = 1;
}

// A floor normal (0, 1) gives 0, a wall normal (-1, 0) gives 90 and a flat ceiling gives 180. The
// clamp matters because rounding can push the cosine just past 1, where acos returns NaN.
float Controller2D::SlopeAngle(Vec2 normal) {
  const Vec2 up{0, 1};
  double lengths = std::sqrt(double(normal.SqrLength()) * double(up.SqrLength()));
  if (lengths < 1e-15) return 0;
  double cosine = std::clamp(double(Vec2::Dot(normal, up)) / lengths, -1.0, 1.0);
  return float(std::acos(cosine) * 180.0 / 3.14159265358979323846);
}

// Compares scene objects rather than colliders, so a second collider on this object is ignored
// too.
bool Controller2D::IsOwn(const RaycastHit2D& hit) const {
  return hit.collider && &hit.collider->gameObject() == &gameObject();
}

void Controller2D::Move(Vec3 velocity, bool standingOnPlatform) {
  Move(velocity, Vec2{0, 0}, standingOnPlatform);
}

void Controller2D::Move(Vec3 velocity, Vec2 input, bool standingOnPlatform) {
  UpdateRaycastOrigins();
  collisions.Reset();
  playerInput = input;
  // Kept so that the sideways pass can undo a descent when the same move also meets a slope to
  // climb.
  collisions.velocityOld = velocity;
  // A move without sideways displacement keeps the old direction, so the side rays still test the
  // side the character faces.
  if (velocity.x != 0) collisions.faceDir = int(Sign(velocity.x));
  if (HandlePhysic) {
    RaycastBatch rays(MoveRegion(raycastOrigins, velocity), collisionMask);
    // Runs first because it turns sideways motion into a diagonal one. The sideways pass then
    // works on that result, and the vertical pass comes last because its rays start at the
    // corrected x.
    if (velocity.y < 0) DescendSlope(rays, velocity);
    HorizontalCollisions(rays, velocity);
    if (velocity.y != 0) VerticalCollisions(rays, velocity);
  }
  // The shortened x has already placed the vertical rays and set the rise on a slope. The
  // translation itself drops it, so a move blocked at the side has no sideways part.
  if (collisions.left || collisions.right) velocity.x = 0;
  gameObject().Translate(velocity);
  // Set after the passes, since Reset cleared the flag and a move upward or with no vertical part
  // casts no rays down.
  if (standingOnPlatform) collisions.below = true;
}

void Controller2D::HorizontalCollisions(RaycastBatch& rays, Vec3& velocity) {
  if (!horizontalCollide || horizontalRayCount < 1) return;
  const float directionX = float(collisions.faceDir);
  float rayLength = std::fabs(velocity.x) < skinWidth ? kMinSideRayLength : std::fabs(velocity.x) + skinWidth;
  const Vec2 corner = directionX == -1 ? raycastOrigins.bottomLeft : raycastOrigins.bottomRight;

  for (int i = 0; i < horizontalRayCount; ++i) {
    Vec2 origin = corner + Vec2{0, horizontalRaySpacing * float(i)};
    for (const RaycastHit2D& hit : rays.RaycastAll(origin, {directionX, 0}, rayLength)) {
      // A distance of 0 means the ray starts in or on the collider. Skipping it lets an overlapped
      // object leave the sideways motion free.
      if (IsOwn(hit) || hit.distance == 0 || IsThrough(hit)) continue;
      if (hit.distance > rayLength) break;  // a nearer hit of this ray already stopped the box
      float angle = SlopeAngle(hit.normal);

      // Only the lowest ray may start a climb, since a slope is met at the foot. Higher rays treat
      // what they hit as a wall unless a climb is already under way.
      if (i == 0 && angle <= maxClimbAngle) {
        if (collisions.descendingSlope) {
          collisions.descendingSlope = false;
          velocity = collisions.velocityOld;
        }
        float distanceToSlopeStart = 0;
        // On a newly met slope the gap before it is set aside, so only the rest of the move is
        // bent upward. With x = 0.3, a gap of 0.1 and a 30 degree slope, 0.2 is left to climb: it
        // becomes x = 0.173 and y = 0.1, and adding the gap back gives x = 0.273.
        if (angle != collisions.slopeAngleOld) {
          distanceToSlopeStart = hit.distance - skinWidth;
          velocity.x -= distanceToSlopeStart * directionX;
        }
        ClimbSlope(velocity, angle);
        velocity.x += distanceToSlopeStart * directionX;
      }
      // Behind the climbable surface of the slope being climbed the ground is solid: the farther faces
      // this ray meets there (the joins between the tiles of a ramp) are no walls.
      if (collisions.climbingSlope && angle <= maxClimbAngle) break;

      velocity.x = (hit.distance - skinWidth) * directionX;
      // Later rays now accept only hits at least this near, so the nearest obstacle decides the
      // final x.
      rayLength = hit.distance;
      // The rise has to shrink with x, or the box would leave the slope: at 45 degrees an x cut to
      // 0.1 gives y = 0.1.
      if (collisions.climbingSlope) velocity.y = TanDeg(collisions.slopeAngle) * std::fabs(velocity.x);
      collisions.left = directionX == -1;
      collisions.right = directionX == 1;
      collisions.SetClosestHit(hit);
    }
  }
}

void Controller2D::VerticalCollisions(RaycastBatch& rays, Vec3& velocity) {
  const float directionY = Sign(velocity.y);
  float rayLength = std::fabs(velocity.y) + kVerticalRayExtra;
  const Vec2 corner = directionY == -1 ? raycastOrigins.bottomLeft : raycastOrigins.topLeft;

  for (int i = 0; i < verticalRayCount; ++i) {
    // The rays start where the box will be after the sideways part of the move.
    Vec2 origin = corner + Vec2{verticalRaySpacing * float(i) + velocity.x, 0};
    for (const RaycastHit2D& hit : rays.RaycastAll(origin, {0, directionY}, rayLength)) {
      if (IsOwn(hit)) continue;
      if (hit.distance > rayLength) break;
      if (IsThrough(hit)) {
        // One-way platforms let the box through while it rises, while a ray starts inside them and
        // while a drop is running.
        if (directionY == 1 || hit.distance == 0 || collisions.fallingThroughPlatform) continue;
        // Skips only this hit, so solid ground further along the same ray still stops the box. The
        // delayed reset makes platforms solid again.
        if (playerInput.y == -1) {
          collisions.fallingThroughPlatform = true;
          Invoke("ResetFallingThroughPlatform", kFallThroughTime);
          continue;
        }
      }
      // A hit nearer than skinWidth turns this into a small move away from the surface.
      velocity.y = (hit.distance - skinWidth) * directionY;
      rayLength = hit.distance;
      if (collisions.climbingSlope) {
        float tangent = TanDeg(collisions.slopeAngle);
        // A ceiling met on a climb limits x as well, keeping the move on the slope: at 45 degrees
        // a y cut to 0.05 leaves x = 0.05. The guard avoids dividing by the zero tangent of level
        // ground.
        if (std::fabs(tangent) > 1e-6f) velocity.x = velocity.y / tangent * Sign(velocity.x);
      }
      collisions.below = directionY == -1;
      collisions.above = directionY == 1;
      collisions.SetClosestHit(hit);
    }
  }

  if (collisions.climbingSlope) CheckSlopeChange(rays, velocity);
}

// Casts from the front foot at the height reached after the rise. If the surface there has another
// angle, x stops where it begins and the new angle is stored, so the next move sees it as
// slopeAngleOld and climbs without setting a gap aside.
void Controller2D::CheckSlopeChange(RaycastBatch& rays, Vec3& velocity) {
  const float directionX = Sign(velocity.x);
  float rayLength = std::fabs(velocity.x) + skinWidth;
  Vec2 origin =
      (directionX == -1 ? raycastOrigins.bottomLeft : raycastOrigins.bottomRight) + Vec2{0, velocity.y};
  for (const RaycastHit2D& hit : rays.RaycastAll(origin, {directionX, 0}, rayLength)) {
    if (IsOwn(hit)) continue;
    if (hit.distance > rayLength) break;
    float angle = SlopeAngle(hit.normal);
    if (angle != collisions.slopeAngle) {
      velocity.x = (hit.distance - skinWidth) * directionX;
      collisions.slopeAngle = angle;
      rayLength = hit.distance;
    }
  }
}

void Controller2D::ClimbSlope(Vec3& velocity, float slopeAngle) {
  float moveDistance = std::fabs(velocity.x);
  float climbVelocityY = std::sin(slopeAngle * kDeg2Rad) * moveDistance;
  // Leaves climbingSlope false, so the caller goes on to treat the hit as a wall.
  if (velocity.y > climbVelocityY) return;  // jumping faster than the slope rises
  velocity.y = climbVelocityY;
  velocity.x = std::cos(slopeAngle * kDeg2Rad) * moveDistance * Sign(velocity.x);
  // The climb makes y positive, so the vertical pass looks up and would not find the ground
  // underfoot.
  collisions.below = true;
  collisions.climbingSlope = true;
  collisions.slopeAngle = slopeAngle;
}

void Controller2D::DescendSlope(RaycastBatch& rays, Vec3& velocity) {
  const float directionX = Sign(velocity.x);
  // Going downhill, the trailing bottom corner is the one that rests on the slope.
  Vec2 rearFoot = directionX == -1 ? raycastOrigins.bottomRight : raycastOrigins.bottomLeft;
  // Ground further down than the steepest followed slope drops in one move is never followed, so the
  // probe needs no hits beyond that.
  float reach = maxDescendAngle < 89 ? skinWidth + TanDeg(maxDescendAngle) * std::fabs(velocity.x) + 1e-3f
                                     : kDescendProbeLength;
  for (const RaycastHit2D& hit : rays.RaycastAll(rearFoot, {0, -1}, kDescendProbeLength, reach)) {
    if (IsOwn(hit) || hit.normal.SqrLength() < 1e-12f) continue;
    float angle = SlopeAngle(hit.normal);
    bool fallsAway = Sign(hit.normal.x) == directionX;
    if (angle == 0 || angle > maxDescendAngle || !fallsAway) continue;
    // Follows the slope only if it lies within this move's drop: at 45 degrees and x = 0.2 the gap
    // may be at most 0.2. Otherwise the box is airborne and simply falls.
    if (hit.distance - skinWidth > TanDeg(angle) * std::fabs(velocity.x)) continue;
    float moveDistance = std::fabs(velocity.x);
    velocity.x = std::cos(angle * kDeg2Rad) * moveDistance * Sign(velocity.x);
    // Subtracts from the fall already requested, and the vertical pass then shortens the sum to
    // the surface. At 30 degrees x = 0.2 becomes 0.173, with 0.1 more downward.
    velocity.y -= std::sin(angle * kDeg2Rad) * moveDistance;
    collisions.slopeAngle = angle;
    collisions.descendingSlope = true;
    collisions.below = true;
    return;  // one slope per move: a second one would bend the displacement twice
  }
}

bool Controller2D::isGrounedAhead(bool isFacingRight) {
  Vec2 origin = isFacingRight ? raycastOrigins.bottomRight : raycastOrigins.bottomLeft;
  // A negative length counts as 0 here, which keeps the region's lower corner from ending up above
  // its upper one.
  Vec2 end = origin - Vec2{0, std::max(checkGroundAheadLength, 0.0f)};
  RaycastBatch probe({end, origin}, collisionMask);
  for (const RaycastHit2D& hit : probe.RaycastAll(origin, {0, -1}, checkGroundAheadLength))
    if (!IsOwn(hit)) return true;
  return false;
}

void Controller2D::ResetFallingThroughPlatform() {
  collisions.fallingThroughPlatform = false;
}

INKBLADE_COMPONENT(Controller2D)
