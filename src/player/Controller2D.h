#pragma once
// The collision mover of characters. Its owner works out a displacement for the frame and hands it to
// Move; the controller casts rays from the edges of the box, shortens the displacement so the box stops at
// walls, floors and ceilings, climbs and descends slopes, passes up through one-way platforms (objects
// tagged "Through") and down through them on request, records what it touched in `collisions`, and moves
// the object. The owner reads `collisions` afterwards.
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastBatch.h"
#include "player/RaycastController.h"

/// The contact record of the last move.
struct CollisionInfo {
  bool above = false;  ///< blocked upward (hit a ceiling)
  bool below = false;  ///< standing on something after the move (floor, slope, or carried by a platform)
  bool left = false;   ///< blocked while moving or facing left
  bool right = false;  ///< blocked while moving or facing right
  /// The last hit that blocked a sideways or vertical ray; kept from move to move. Its collider and
  /// object pointers may outlive what they point at: read them through ClosestHitCollider().
  engine::RaycastHit2D ClosestHit{};
  bool climbingSlope = false;
  bool descendingSlope = false;
  float slopeAngle = 0;                 ///< degrees between the slope's normal and straight up; 0 if none
  float slopeAngleOld = 0;              ///< slopeAngle of the move before
  engine::Vec3 velocityOld;             ///< displacement requested at the start of the last move, world units
  int faceDir = 1;                      ///< +1 or -1: direction of the last non-zero horizontal displacement
  bool fallingThroughPlatform = false;  ///< while true, one-way platforms are ignored by the vertical pass

  /// Clears the contact flags and moves slopeAngle into slopeAngleOld; keeps ClosestHit, velocityOld,
  /// faceDir and fallingThroughPlatform.
  void Reset();
  /// Records `hit` as ClosestHit.
  void SetClosestHit(const engine::RaycastHit2D& hit);
  /// The collider of ClosestHit while it still exists; nullptr when there was none or it is gone.
  engine::Collider2D* ClosestHitCollider() const;
  /// Its scene object, under the same condition.
  engine::SceneObject* ClosestHitObject() const;

 private:
  engine::Ref<engine::Collider2D> closestHitCollider_;
};

class Controller2D : public RaycastController {
 public:
  /// Steepest slope that can be walked up, degrees from level.
  float maxClimbAngle = 80;
  /// Steepest slope that is followed when walking down, degrees from level.
  float maxDescendAngle = 80;
  /// Length of the downward probe of isGrounedAhead, world units.
  float checkGroundAheadLength = 0.35f;
  CollisionInfo collisions;
  /// Input handed to the last move; y = -1 drops through one-way platforms, the camera reads x.
  engine::Vec2 playerInput;
  /// When false, Move does no collision work at all and just translates.
  bool HandlePhysic = true;

  /// Move with no input.
  void Move(engine::Vec3 velocity, bool standingOnPlatform = false);
  /// Corrects `velocity` (this frame's displacement, world units; the caller's copy is left alone), moves
  /// the object by the result and fills `collisions`. standingOnPlatform marks the character as grounded
  /// after the move (it is being carried).
  void Move(engine::Vec3 velocity, engine::Vec2 input, bool standingOnPlatform = false);
  /// True while a probe of checkGroundAheadLength straight down from the leading bottom corner (as of the
  /// last move) finds anything but this object. One-way platforms count as ground.
  bool isGrounedAhead(bool isFacingRight);
  void ResetFallingThroughPlatform();

  void Start() override;
  static void Declare(engine::TypeBuilder<Controller2D>& t);

  /// Degrees between `normal` and straight up; 0 for a degenerate normal.
  static float SlopeAngle(engine::Vec2 normal);

 private:
  void HorizontalCollisions(engine::RaycastBatch& rays, engine::Vec3& velocity);
  void VerticalCollisions(engine::RaycastBatch& rays, engine::Vec3& velocity);
  void ClimbSlope(engine::Vec3& velocity, float slopeAngle);
  void DescendSlope(engine::RaycastBatch& rays, engine::Vec3& velocity);
  /// The slope change ahead while climbing, cast after the vertical pass.
  void CheckSlopeChange(engine::RaycastBatch& rays, engine::Vec3& velocity);
  bool IsOwn(const engine::RaycastHit2D& hit) const;
};
