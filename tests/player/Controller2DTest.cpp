// The collision mover against flat ground, walls, slopes of 30, 45 and 85 degrees, one-way platforms and
// ledges: what it lets through, where it stops, and what it reports.
#include <gtest/gtest.h>

#include <cmath>

#include "PlayerScene.h"
#include "engine/object/Object.h"

using namespace engine;
using namespace player_test;

namespace {

// Slack, in world units, for positions and distances that come out of contacts. It is a tenth of
// the smallest step asked for below, the 0.001 drop, so a step that is lost or doubled still
// shows.
constexpr float kEps = 1e-4f;

// Each test builds its level, runs one frame and then calls Move by hand. Move takes a
// displacement, not a speed: {0.1f, 0, 0} shifts a free mover by 0.1 whatever the frame time.
class Controller2DTest : public SceneTest {};

// --- walls ---------------------------------------------------------------------------------------

struct WallCase {
  const char* name;
  float gap;    // between the character's right side and the wall
  // 1 is right and -1 is left.
  int faceDir;  // the way the character last moved
  bool expectRight;
};

class WallAtRest : public SceneTest, public ::testing::WithParamInterface<WallCase> {};

// A mover that asks for no movement still looks for a wall, but just on the side it faces. The
// report must not come with a push, so the position is compared exactly.
TEST_P(WallAtRest, ReportsAWallTouchingTheFacingSide) {
  const WallCase& w = GetParam();
  Controller2D& c = Mover({0, 0.5f});
  // The mover is 0.5 wide and the box 1 wide, so this centre puts the box's left face at 0.25 +
  // gap. With gap 0.05 the centre is 0.8 and the face 0.3.
  Box({0.25f + w.gap + 0.5f, 0.5f}, {1, 3});
  Frame(1.f / 60);
  // Set by hand because a zero move has no direction from which a facing side could be taken.
  c.collisions.faceDir = w.faceDir;
  c.Move({0, 0, 0});
  EXPECT_EQ(c.collisions.right, w.expectRight);
  EXPECT_FALSE(c.collisions.left);
  EXPECT_EQ(Pos(c), (Vec2{0, 0.5f})) << "a move of nothing goes nowhere";
}

// The two middle cases pin down the reach at rest: a wall 0.05 away is reported and one 0.07 away
// is not. FacingAway has the same wall as Touching, so the facing alone makes the difference.
INSTANTIATE_TEST_SUITE_P(Gaps, WallAtRest,
                         ::testing::Values(WallCase{"Touching", 0.0f, 1, true},
                                           WallCase{"Near", 0.05f, 1, true},
                                           WallCase{"JustOutOfReach", 0.07f, 1, false},
                                           WallCase{"FacingAway", 0.0f, -1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// One sideways step of dx towards a wall that is gap away, and how far the mover really gets.
struct BlockCase {
  const char* name;
  float gap;
  float dx;
  float expectMoved;
  bool expectRight;
};

class BlockedSideways : public SceneTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(BlockedSideways, NoHorizontalTranslationAfterABlock) {
  const BlockCase& b = GetParam();
  Controller2D& c = Mover({0, 0.5f});
  Box({0.25f + b.gap + 0.5f, 0.5f}, {1, 3});
  Frame(1.f / 60);
  c.Move({b.dx, 0, 0});
  EXPECT_EQ(c.collisions.right, b.expectRight);
  EXPECT_NEAR(Pos(c).x, b.expectMoved, 1e-6f);
}

// A shorter step can be blocked where a longer one is not: at gap 0.05 a step of 0.03 passes whole
// while 0.01 is refused. Anyone changing the ray lengths has to keep both results.
INSTANTIATE_TEST_SUITE_P(Gaps, BlockedSideways,
                         ::testing::Values(BlockCase{"StepIntoNearWall", 0.05f, 0.2f, 0,
                                                     true},  // corrected dx 0.05 is dropped too
                                           BlockCase{"StepShortOfWall", 0.05f, 0.03f, 0.03f, false},
                                           BlockCase{"CreepIntoNearWall", 0.05f, 0.01f, 0,
                                                     true},  // the at-rest reach catches it
                                           BlockCase{"FarWall", 0.5f, 0.2f, 0.2f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- floors ----------------------------------------------------------------------------------------

TEST_F(Controller2DTest, LandsFlushOnTheFloor) {
  Floor(-5, 5, 0);
  // The feet start 0.1 above the floor and the move asks for 0.3. Unlike a sideways step, a fall
  // is shortened to the contact, so the centre ends at 0.5, half the mover's height above the
  // floor.
  Controller2D& c = Mover({0, 0.6f});
  Frame(1.f / 60);
  c.Move({0, -0.3f, 0});
  EXPECT_TRUE(c.collisions.below);
  EXPECT_NEAR(Pos(c).y, 0.5f, kEps);
  ASSERT_NE(c.collisions.ClosestHitObject(), nullptr);
}

// Being grounded is found out by moving down, so a caller that passes y 0 loses the ground even
// while standing on it. The third argument of Move stands in for that contact, and a drop as small
// as 0.001 is enough to find the floor.
TEST_F(Controller2DTest, NoVerticalPassWithoutVerticalMotion) {
  Floor(-5, 5, 0);
  Controller2D& c = Mover({0, 0.5f});
  Frame(1.f / 60);
  c.Move({0.1f, 0, 0});
  EXPECT_FALSE(c.collisions.below) << "velocity.y 0 casts no vertical rays";
  c.Move({0.1f, 0, 0}, true);
  EXPECT_TRUE(c.collisions.below) << "a carried character is grounded";
  c.Move({0.1f, -0.001f, 0});
  EXPECT_TRUE(c.collisions.below);
  EXPECT_NEAR(Pos(c).y, 0.5f, kEps);
}

TEST_F(Controller2DTest, TheNearestFloorStopsTheFall) {
  Floor(-5, 5, -0.2f);
  Box({0, -0.05f}, {4, 0.1f});  // a thin shelf above the floor, both within one frame's reach
  // The feet start at 0.02 and an unhindered fall of 0.3 would take them to -0.28, below both the
  // shelf's top at 0 and the floor at -0.2. The nearer hit has to win whichever collider is met
  // first.
  Controller2D& c = Mover({0, 0.52f});
  Frame(1.f / 60);
  c.Move({0, -0.3f, 0});
  EXPECT_TRUE(c.collisions.below);
  EXPECT_NEAR(Pos(c).y, 0.5f, kEps) << "must stand on the shelf, not sink through it to the floor";
}

TEST_F(Controller2DTest, CeilingStopsTheRise) {
  Box({0, 2.5f}, {4, 1});  // underside at 2
  // The head is at 1.8, so 0.2 of the 0.5 asked for is free and the centre stops at 1.5.
  Controller2D& c = Mover({0, 1.3f});
  Frame(1.f / 60);
  c.Move({0, 0.5f, 0});
  EXPECT_TRUE(c.collisions.above);
  EXPECT_FALSE(c.collisions.below);
  EXPECT_NEAR(Pos(c).y, 1.5f, kEps);
}

TEST_F(Controller2DTest, WithoutPhysicsItOnlyTranslates) {
  Floor(-5, 5, 0);
  Box({1, 0.5f}, {1, 3});
  Controller2D& c = Mover({0, 0.5f});
  Frame(1.f / 60);
  // With this off, Move adds the displacement and looks at nothing: the mover ends inside the
  // floor and beyond the wall that spans x 0.5 to 1.5, and the contact flags stay false.
  c.HandlePhysic = false;
  c.Move({2, -1, 0});
  EXPECT_EQ(Pos(c), (Vec2{2, -0.5f}));
  EXPECT_FALSE(c.collisions.below || c.collisions.right || c.collisions.descendingSlope);
}

TEST_F(Controller2DTest, ClosestHitIsForgottenWhenItsObjectIsDestroyed) {
  SceneObject& floor = Floor(-5, 5, 0);
  Controller2D& c = Mover({0, 0.6f});
  Frame(1.f / 60);
  c.Move({0, -0.3f, 0});
  ASSERT_EQ(c.collisions.ClosestHitObject(), &floor);
  // The last hit is kept after Move returns, so its object can go away before anyone asks for it.
  // Both accessors must then give null and not a stale pointer.
  Destroy(floor);
  World::Get().FlushDestroyed();
  EXPECT_EQ(c.collisions.ClosestHitCollider(), nullptr);
  EXPECT_EQ(c.collisions.ClosestHitObject(), nullptr);
}

// --- slopes ----------------------------------------------------------------------------------------

class SlopeTest : public SceneTest, public ::testing::WithParamInterface<float> {};

// On a slope the length of the step is kept and turned along the surface, so a climb covers less
// ground than a walk. At 30 degrees a step of 0.1 becomes 0.0866 across and 0.05 up; at 45 degrees
// it is 0.0707 each way.
TEST_P(SlopeTest, ClimbsAlongTheSurface) {
  const float angle = GetParam();
  const float d = 0.1f;
  Floor(-5, 1, 0);
  Slope(1, 0, angle, 10, true);
  // The leading bottom corner stands on the slope at x = 2.
  Controller2D& c = Mover({1.75f, Tan(angle) + 0.5f});
  Frame(1.f / 60);
  c.Move({d, -0.01f, 0});  // reaches the slope
  // Measured from here, so that whatever the first move needed to settle on the surface does not
  // count.
  Vec2 before = Pos(c);
  c.Move({d, -0.01f, 0});
  Vec2 moved = Pos(c) - before;
  EXPECT_NEAR(moved.x, std::cos(angle * kDeg2Rad) * d, kEps);
  EXPECT_NEAR(moved.y, std::sin(angle * kDeg2Rad) * d, kEps);
  EXPECT_TRUE(c.collisions.below);
  EXPECT_TRUE(c.collisions.climbingSlope);
  EXPECT_FALSE(c.collisions.right) << "a walkable slope is not a wall";
  EXPECT_NEAR(c.collisions.slopeAngle, angle, 0.01f);
}

// Going down, the step is turned along the surface as well, and the mover must stay grounded in
// each of the ten moves. The rear corner is the one that touches, because the ground falls away in
// front of it.
TEST_P(SlopeTest, DescendsWithoutLeavingTheSurface) {
  const float angle = GetParam();
  const float d = 0.1f;
  Slope(10, 0, angle, 10, false);  // falls away to the right, reaching y 0 at x 10
  // The rear (left) bottom corner stands on the slope at x = 3.
  Controller2D& c = Mover({3.25f, 7 * Tan(angle) + 0.5f});
  Frame(1.f / 60);
  // Ten steps carry the mover less than 0.9 to the right, so the rear corner, starting at x 3,
  // stays well short of the slope's end at x 10.
  for (int i = 0; i < 10; ++i) {
    Vec2 before = Pos(c);
    c.Move({d, -0.01f, 0});
    Vec2 moved = Pos(c) - before;
    SCOPED_TRACE("move " + std::to_string(i));
    EXPECT_NEAR(moved.x, std::cos(angle * kDeg2Rad) * d, kEps);
    EXPECT_LE(moved.y, -std::sin(angle * kDeg2Rad) * d + kEps);
    // Together with the check above this leaves a band of 0.03 for the drop: at 30 degrees a step
    // may go down by 0.05 to 0.08. The small extra covers the snap onto the surface.
    EXPECT_GE(moved.y, -std::sin(angle * kDeg2Rad) * d - 0.03f) << "stays on the slope, no free fall";
    EXPECT_TRUE(c.collisions.below);
    EXPECT_TRUE(c.collisions.descendingSlope);
  }
}

TEST_F(Controller2DTest, OverlappingSlopesBendTheStepOnce) {
  // Level pieces often overlap; two copies of the same slope must descend like one.
  Slope(10, 0, 30, 10, false);
  // Bending the step once for each copy would give 0.1 * cos 30 * cos 30 = 0.075 across instead of
  // 0.0866, far outside kEps.
  Slope(10, 0, 30, 10, false);
  Controller2D& c = Mover({3.25f, 7 * Tan(30) + 0.5f});
  Frame(1.f / 60);
  c.Move({0.1f, -0.01f, 0});
  Vec2 before = Pos(c);
  c.Move({0.1f, -0.01f, 0});
  EXPECT_NEAR((Pos(c) - before).x, std::cos(30 * kDeg2Rad) * 0.1f, kEps);
  EXPECT_TRUE(c.collisions.descendingSlope);
}

// The tests set no limits, so both angles have to be walkable with the mover's own. The cast to
// int keeps the decimal point out of the name, since GoogleTest accepts just letters, digits and
// underscores there.
INSTANTIATE_TEST_SUITE_P(Angles, SlopeTest, ::testing::Values(30.f, 45.f),
                         [](const auto& info) { return std::to_string(int(info.param)) + "Degrees"; });

struct SteepCase {
  const char* name;
  // The climbing test puts it in the first of these and the descending test in the second.
  float limit;  // maxClimbAngle and maxDescendAngle
  bool expectSlope;
};

class SteepSlope : public SceneTest, public ::testing::WithParamInterface<SteepCase> {};

// The step of 0.1 would carry the right side from 0.95 past the foot of the slope at x 1. The same
// face is either climbed or reported as a wall, never both, depending on maxClimbAngle alone.
TEST_P(SteepSlope, EightyFiveDegreesIsAWallUnderTheDefaultLimits) {
  const SteepCase& s = GetParam();
  Floor(-5, 1, 0);
  Slope(1, 0, 85, 1, true);
  Controller2D& c = Mover({0.7f, 0.5f});  // right side at 0.95, just short of the face
  c.maxClimbAngle = s.limit;
  Frame(1.f / 60);
  c.Move({0.1f, -0.01f, 0});
  EXPECT_EQ(c.collisions.climbingSlope, s.expectSlope);
  EXPECT_EQ(c.collisions.right, !s.expectSlope);
  if (!s.expectSlope) {
    // As with any wall, the step is dropped whole, although 0.05 of it was free.
    EXPECT_NEAR(Pos(c).x, 0.7f, 1e-6f);
  }
}

TEST_P(SteepSlope, EightyFiveDegreesIsNotFollowedDownUnderTheDefaultLimits) {
  const SteepCase& s = GetParam();
  const float top = Tan(85);
  Floor(-5, 9, top);
  Slope(10, 0, 85, 1, false);                    // a cliff face falling from (9, top) to (10, 0)
  Controller2D& c = Mover({9.24f, top + 0.5f});  // rear foot just past the edge
  c.maxDescendAngle = s.limit;
  Frame(1.f / 60);
  // A whole step takes the rear foot from x 8.99 to 9.09, beyond the floor's end at 9. The face
  // there is already about 1 lower, so a fall of 0.01 finds no ground unless the mover is allowed
  // to follow the slope.
  c.Move({0.1f, -0.01f, 0});
  EXPECT_EQ(c.collisions.descendingSlope, s.expectSlope);
  EXPECT_EQ(c.collisions.below, s.expectSlope);
}

// 85 degrees lies between the two limits, so the same geometry gives opposite results.
INSTANTIATE_TEST_SUITE_P(Limits, SteepSlope,
                         ::testing::Values(SteepCase{"Default", 80, false}, SteepCase{"Raised", 89, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- one-way platforms -------------------------------------------------------------------------------

struct DropCase {
  const char* name;
  float inputY;
  bool expectThrough;
};

class OneWayPlatform : public SceneTest, public ::testing::WithParamInterface<DropCase> {};

// The feet start 0.05 above the plank and the move asks for 0.2. Landing uses 0.05 of it and ends
// at 0.5; dropping through uses it all and ends at 0.35.
TEST_P(OneWayPlatform, FallingOntoItLandsUnlessDroppingThrough) {
  const DropCase& d = GetParam();
  Box({0, -0.05f}, {4, 0.1f}, "Through");  // top at 0
  Controller2D& c = Mover({0, 0.55f});
  Frame(1.f / 60);
  c.Move({0, -0.2f, 0}, {0, d.inputY});
  EXPECT_EQ(c.collisions.fallingThroughPlatform, d.expectThrough);
  EXPECT_EQ(c.collisions.below, !d.expectThrough);
  EXPECT_NEAR(Pos(c).y, d.expectThrough ? 0.35f : 0.5f, kEps);
}

// Half down still lands, so a stick that is merely tilted does not drop the character.
INSTANTIATE_TEST_SUITE_P(Inputs, OneWayPlatform,
                         ::testing::Values(DropCase{"Down", -1, true}, DropCase{"HalfDown", -0.5f, false},
                                           DropCase{"None", 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The drop belongs to the mover, not to the plank it began on, and it ends by time, not by leaving
// the plank.
TEST_F(Controller2DTest, DroppingThroughIgnoresEveryPlatformForATenthOfASecond) {
  Box({0, -0.05f}, {4, 0.1f}, "Through");  // top at 0
  Box({0, -1.05f}, {4, 0.1f}, "Through");  // top at -1
  Box({0, -2.05f}, {4, 0.1f}, "Through");  // top at -2
  Controller2D& c = Mover({0, 0.55f});
  Frame(1.f / 60);
  c.Move({0, -0.2f, 0}, {0, -1});
  // The feet go from -0.15 to -1.05, past the second plank's top at -1, without being held.
  c.Move({0, -0.9f, 0}, {0, 0});  // no input any more: the next platform is ignored as well
  EXPECT_NEAR(Pos(c).y, -0.55f, kEps);
  EXPECT_FALSE(c.collisions.below);
  // The two frames add up to 0.11 s, so the state is looked at once on either side of the tenth of
  // a second.
  Frame(0.05f);
  EXPECT_TRUE(c.collisions.fallingThroughPlatform);
  Frame(0.06f);
  EXPECT_FALSE(c.collisions.fallingThroughPlatform);
  // The third plank's top at -2 is 0.95 below the feet, within this fall of 1, so the centre comes
  // to rest at -1.5.
  c.Move({0, -1.0f, 0});  // and then a platform holds again
  EXPECT_TRUE(c.collisions.below);
  EXPECT_NEAR(Pos(c).y, -1.5f, kEps);
}

TEST_F(Controller2DTest, OneWayPlatformNeverBlocksFromBelowOrTheSide) {
  Box({0, -0.05f}, {4, 0.1f}, "Through");  // spans x -2..2, y -0.1..0
  Controller2D& below = Mover({0, -0.8f});
  Controller2D& side = Mover({-2.5f, 0.435f});  // lowest side ray at the platform's height
  Frame(1.f / 60);
  // The centre goes to -0.3, 0.2 and 0.7. The head meets the plank in the first step, and the feet
  // are clear above it, at 0.2, after the third.
  for (int i = 0; i < 3; ++i) {  // from under it, through it, out above it
    below.Move({0, 0.5f, 0});
    EXPECT_FALSE(below.collisions.above);
  }
  EXPECT_NEAR(Pos(below).y, 0.7f, kEps);
  // The right side goes from -2.25 to -1.95, across the plank's edge at x -2, and the step must
  // not be shortened.
  side.Move({0.3f, 0, 0});
  EXPECT_FALSE(side.collisions.right);
  EXPECT_NEAR(Pos(side).x, -2.2f, kEps);
}

// --- ground ahead ----------------------------------------------------------------------------------

struct AheadCase {
  const char* name;
  float rightSide;  // x of the character's right side; the ledge ends at x 0
  bool facingRight;
  float stepDown;  // depth of lower ground beyond the ledge (0: none)
  bool expect;
};

class GroundAhead : public SceneTest, public ::testing::WithParamInterface<AheadCase> {};

// The probe starts at the foot on the side asked about and looks down a limited way. The left foot
// is 0.5 behind the right, so at rightSide 0.1 it is at -0.4 and still has the ledge under it.
TEST_P(GroundAhead, ProbesFromTheLeadingFoot) {
  const AheadCase& a = GetParam();
  Floor(-5, 0, 0);
  // Begins exactly where the ledge ends, so the probe meets either the ledge or this lower ground.
  if (a.stepDown > 0) Floor(0, 5, -a.stepDown);
  Controller2D& c = Mover({a.rightSide - 0.25f, 0.5f});
  Frame(1.f / 60);
  c.Move({0, 0, 0});
  EXPECT_EQ(c.isGrounedAhead(a.facingRight), a.expect);
}

// These cases fix two limits: a foot 0.01 over the edge still counts as supported but 0.1 does
// not, and ground 0.3 lower counts as ahead but 0.4 does not.
INSTANTIATE_TEST_SUITE_P(Ledges, GroundAhead,
                         ::testing::Values(AheadCase{"WellOnTheLedge", -0.1f, true, 0, true},
                                           AheadCase{"FootOnTheLastBit", 0.01f, true, 0, true},
                                           AheadCase{"FootOverTheEdge", 0.1f, true, 0, false},
                                           AheadCase{"FacingBackOverTheLedge", 0.1f, false, 0, true},
                                           AheadCase{"ShallowStepBelow", 0.5f, true, 0.3f, true},
                                           AheadCase{"DeepStepBelow", 0.5f, true, 0.4f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
