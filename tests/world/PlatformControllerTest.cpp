// Carrying platforms: the order they visit their points, waiting, easing, and what they do to what stands
// on them or in their way.
#include <gtest/gtest.h>

#include <cmath>

#include "PlatformScene.h"
#include "world/PathDefinition.h"
#include "world/PlatformControllerSwitcher.h"

using namespace engine;
using namespace world_test;
using player_test::Pos;

namespace {

// Steps carrying platforms at 60 frames per second and checks where they, their riders and things
// in their way end up. Most tests build a platform from a position, a list of waypoints and a
// lambda that changes its fields, then run for a time worked out from distance over speed, which
// is 2 units per second unless the test sets it. Movers without gravity stand in as passengers
// where only the platform's push matters, and a real player is used where landing and staying
// grounded do. A few tests ask only for the easing curve or the data check.
constexpr float kDt = 1.0f / 60.0f;

// --- the path ------------------------------------------------------------------------------------

struct OrderCase {
  const char* name;
  bool cyclic;
  std::vector<const char*> expected;
};

class PathOrder : public PlatformSceneTest, public ::testing::WithParamInterface<OrderCase> {};

// The position is sampled before each frame, so the starting point counts as the first stop. At 20
// units per second a 2-unit segment takes about 6 frames and each wait about 3, so the seven stops
// fit well inside the limit of 200 frames, which only ends the loop if the platform gets stuck.
TEST_P(PathOrder, VisitsThePointsInOrder) {
  const std::vector<std::pair<const char*, Vec2>> points = {{"A", {0, 0}}, {"B", {2, 0}}, {"C", {2, 2}}};
  auto& p = Platform<PlatformController>({0, 0}, {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}}, [&](auto& c) {
    c.cyclic = GetParam().cyclic;
    c.speed = 20;
    c.waitTime = 0.05f;
  });
  std::vector<const char*> stops;
  for (int frame = 0; frame < 200 && stops.size() < GetParam().expected.size(); ++frame) {
    // The exact comparison works because the platform lands on its points and rests there for a
    // few frames. The check against the last stop keeps one rest from being recorded several
    // times; it compares pointers, which is enough as both come from the same table.
    for (const auto& [name, at] : points)
      if (Pos(p) == at && (stops.empty() || stops.back() != name)) stops.push_back(name);
    Frame(kDt);
  }
  // The expected names are other literals, which may have other addresses, so both lists are
  // turned into strings to be compared by their text.
  std::vector<std::string> got(stops.begin(), stops.end()),
      want(GetParam().expected.begin(), GetParam().expected.end());
  EXPECT_EQ(got, want);
}

// Without cyclic the platform turns round at C and passes B again; with it, the platform goes
// straight from C to A.
INSTANTIATE_TEST_SUITE_P(
    Orders, PathOrder,
    ::testing::Values(OrderCase{"BackAndForth", false, {"A", "B", "C", "B", "A", "B", "C"}},
                      OrderCase{"Cyclic", true, {"A", "B", "C", "A", "B", "C", "A"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlatformSceneTest, WaitsAtEveryPointIncludingTheFirst) {
  // 1 unit at 2 units per second: half a second per segment, then a second of rest.
  auto& p = Platform({0, 0}, {{0, 0, 0}, {1, 0, 0}}, [](auto& c) { c.waitTime = 1; });
  // The trip leaves at 1 s, arrives at 1.5 and turns back at 2.5. The four checks fall at 0.95,
  // 1.6, 2.4 and 3.0 seconds, which puts each one clearly inside its phase.
  RunFor(0.95f);
  EXPECT_EQ(Pos(p), (Vec2{0, 0})) << "still at the first point before its wait is over";
  RunFor(0.65f);
  EXPECT_NEAR(Pos(p).x, 1, 1e-5f) << "at the second point";
  RunFor(0.8f);
  EXPECT_NEAR(Pos(p).x, 1, 1e-5f) << "resting there";
  RunFor(0.6f);
  EXPECT_LT(Pos(p).x, 1) << "on its way back";
}

TEST(Ease, LinearWithoutEasingSlowAtBothEndsWithIt) {
  for (float x : {0.f, 0.1f, 0.5f, 0.9f, 1.f}) EXPECT_FLOAT_EQ(Ease(x, 0), x);
  EXPECT_FLOAT_EQ(Ease(0.5f, 1), 0.5f);
  // This is 0.1² / (0.1² + 0.9²), about 0.012: an amount of 1 squares both parts, while an amount
  // of 0 leaves x as it is.
  EXPECT_NEAR(Ease(0.1f, 1), 0.01f / 0.82f, 1e-6f);
  EXPECT_FLOAT_EQ(Ease(1, 1), 1);
}

// Both trips are 4 units long and take 2 seconds, or 120 frames, so frame 60 is the middle and
// frame 98 is close to the end. The platforms are 5 units apart in height and cannot touch.
TEST_F(PlatformSceneTest, EasedPlatformStartsSlowlyAndLinearOneKeepsItsSpeed) {
  auto& linear = Platform({0, 0}, {{0, 0, 0}, {4, 0, 0}});
  auto& eased = Platform({0, 5}, {{0, 0, 0}, {4, 0, 0}}, [](auto& c) { c.easeAmount = 1; });
  std::vector<float> linearSteps, easedSteps;
  for (int i = 0; i < 100; ++i) {
    float a = Pos(linear).x, b = Pos(eased).x;
    Frame(kDt);
    linearSteps.push_back(Pos(linear).x - a);
    easedSteps.push_back(Pos(eased).x - b);
  }
  // The first two frames are left out so that the start of the movement does not count as uneven
  // speed. After that each step must be 2/60, about 0.033.
  for (int i = 2; i < 100; ++i) EXPECT_NEAR(linearSteps[i], 2 * kDt, 1e-4f) << "frame " << i;
  EXPECT_LT(easedSteps[2], 0.2f * 2 * kDt) << "slow start";
  EXPECT_GT(easedSteps[60], 2 * kDt) << "fast middle";
  EXPECT_LT(easedSteps[118 - 20], easedSteps[60]) << "slowing towards the end";
}

// --- passengers ------------------------------------------------------------------------------------

TEST_F(PlatformSceneTest, RisingPlatformCarriesThePlayerWithoutSinking) {
  auto& p = Platform({0, 0}, {{0, 0, 0}, {0, 3, 0}});
  // Half the platform's thickness, half the player's height and a gap of 0.05, so that the player
  // has to fall and land first.
  Player& player = MakePlayer({0, 0.25f + 0.5f + 0.05f});
  RunFor(0.5f);  // landed
  ASSERT_TRUE(player.isGrounded());
  float highest = 0;
  for (int i = 0; i < 80; ++i) {
    Frame(kDt);
    EXPECT_NEAR(Bottom(player), Top(p), 0.02f) << "frame " << i;
    // The climb takes 1.5 seconds and the loop ends at about 1.8, when the platform may already be
    // on its way down, so the greatest height is kept and not the last one.
    highest = std::max(highest, Pos(p).y);
  }
  EXPECT_GT(highest, 2.5f);
  EXPECT_TRUE(player.isGrounded());
}

TEST_F(PlatformSceneTest, SinkingPlatformKeepsItsRiderOnIt) {
  auto& p = Platform({0, 3}, {{0, 0, 0}, {0, -3, 0}}, [](auto& c) { c.speed = 4; });
  Player& player = MakePlayer({0, 3.25f + 0.5f + 0.05f});
  RunFor(0.5f);
  // At 4 units per second the platform sinks 0.067 a frame, more than three times the margin, so a
  // rider left behind for a single frame fails the check. The 30 frames also take in the turn at
  // the bottom, 0.75 seconds into the trip.
  for (int i = 0; i < 30; ++i) {
    Frame(kDt);
    EXPECT_NEAR(Bottom(player), Top(p), 0.02f) << "frame " << i;
    EXPECT_TRUE(player.isGrounded()) << "frame " << i;
  }
}

// The rider travels the full 1 unit, but the mover at the side travels only about 0.9, because the
// platform first has to close the gap of 0.1. A push by the platform's whole step would leave that
// gap open and fail the side check.
TEST_F(PlatformSceneTest, SidewaysPlatformPushesByTheOverlapAndCarriesRiders) {
  auto& p = Platform({0, 0}, {{0, 0, 0}, {4, 0, 0}});
  Controller2D& inTheWay = Mover({1 + 0.25f + 0.1f, 0});  // 0.1 right of the platform's side
  Controller2D& rider = Mover({0, 0.25f + 0.5f + 0.01f});
  float riderStart = Pos(rider).x;
  RunFor(0.5f);
  float moved = Pos(p).x;
  EXPECT_NEAR(moved, 1, 1e-3f);
  EXPECT_NEAR(inTheWay.boxcollider->bounds().min.x, p.boxcollider->bounds().max.x, 0.02f)
      << "pushed ahead of the platform's side";
  EXPECT_NEAR(Pos(rider).x - riderStart, moved, 1e-3f) << "carried as far as the platform went";
  EXPECT_TRUE(rider.collisions.below);
}

TEST_F(PlatformSceneTest, SomethingAtTheRayOriginIsNeitherPushedNorCarried) {
  auto& p = Platform({0, 0}, {{0, 0, 0}, {0, 2, 0}});
  Controller2D& sunk = Mover({0, 0.25f + 0.5f - 0.1f});  // its feet 0.1 inside the platform
  Frame(kDt);
  Vec2 start = Pos(sunk);
  // In this time the platform rises by about 1 unit and passes right through the body. The body
  // must not move at all, hence the exact comparison.
  RunFor(0.5f);
  EXPECT_GT(Pos(p).y, 0.9f);
  EXPECT_EQ(Pos(sunk), start);
}

TEST_F(PlatformSceneTest, RiderCarriedIntoAWallIsStoppedByIt) {
  auto& p = Platform({0, 0}, {{0, 0, 0}, {6, 0, 0}});
  // A wall over the platform's path with its foot just above the platform's top.
  Box({3.5f, 2.36f}, {1, 4});
  // The wall's left side is at x 3 and its foot at 0.36, so the platform, with its top at 0.25,
  // slips under it while the rider, a whole unit tall, does not.
  Controller2D& rider = Mover({0, 0.25f + 0.5f + 0.01f});
  RunFor(2.5f);
  EXPECT_GT(Pos(p).x, 4.5f);
  EXPECT_LE(rider.boxcollider->bounds().max.x, 3.0f + 1e-3f) << "not through the wall";
  EXPECT_GT(rider.boxcollider->bounds().max.x, 2.9f) << "carried up to it";
}

// --- waiting and switching ---------------------------------------------------------------------------

TEST_F(PlatformSceneTest, WaitsForAFirstRiderThenNeverWaitsAgain) {
  auto& p = Platform({0, 0}, {{0, 0, 0}, {1, 0, 0}}, [](auto& c) { c.moveWhenPlayer = true; });
  RunFor(1);
  EXPECT_EQ(Pos(p), (Vec2{0, 0})) << "nobody on it";
  Controller2D& rider = Mover({0, 0.25f + 0.5f + 0.01f});
  RunFor(0.2f);
  EXPECT_GT(Pos(p).x, 0.1f) << "set off with its rider";
  EXPECT_FALSE(p.moveWhenPlayer);
  // The rider is moved away by hand. Both runs of 0.2 seconds together cover at most 0.8 of the
  // 1-unit path, so the platform has not turned round when x is compared.
  rider.gameObject().SetPosition({-10, 10, 0});  // the rider is gone
  float x = Pos(p).x;
  RunFor(0.2f);
  EXPECT_GT(Pos(p).x, x + 0.3f) << "moves on alone";
}

TEST_F(PlatformSceneTest, LeverHitsToggleThePlatform) {
  auto& p = Platform({0, 0}, {{0, 0, 0}, {10, 0, 0}});
  auto& leverObject = scene().CreateObject("Lever");
  leverObject.SetActive(false);  // its fields are set before it wakes, as a template's are
  auto& lever = leverObject.AddComponent<PlatformControllerSwitcher>();
  lever.targetControl = &p;
  leverObject.SetActive(true);
  Frame(kDt);
  RunFor(0.5f);
  EXPECT_EQ(Pos(p).x, 0) << "a lever's platform does not start by itself";
  ICanTakeDamage& hit = lever;
  float x = 0;
  // The first and third hits start the platform, the second and fourth stop it. Its path of 10
  // units is far longer than the two moving spells need, so it never turns round and x can only
  // grow.
  for (int i = 0; i < 4; ++i) {
    hit.TakeDamage(10, {}, nullptr, {});
    x = Pos(p).x;
    RunFor(0.3f);
    bool moving = i % 2 == 0;
    EXPECT_EQ(Pos(p).x > x + 0.1f, moving) << "after hit " << i + 1;
    EXPECT_EQ(p.isStop, !moving);
  }
}

TEST_F(PlatformSceneTest, OneWayPlatformEndsItsTripAndStartsOverAfterARespawn) {
  auto& p = Platform({0, 0}, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, [](auto& c) {
    c.isLoop = false;
    c.speed = 5;
  });
  // The trip of 2 units takes 0.4 seconds at this speed, so the platform has long been at its end.
  RunFor(1.5f);
  EXPECT_TRUE(p.isFinishedWays());
  EXPECT_NEAR(Pos(p).x, 1, 1e-4f);
  EXPECT_NEAR(Pos(p).y, 1, 1e-4f);
  RunFor(0.5f);
  EXPECT_NEAR(Pos(p).y, 1, 1e-4f) << "stays at its last point";
  p.IOnRespawn();
  // No frame runs in between: the respawn itself puts the platform back on its first point.
  EXPECT_EQ(Pos(p), (Vec2{0, 0}));
  RunFor(0.3f);
  EXPECT_GT(Pos(p).x, 0.3f) << "on its trip again";
}

TEST_F(PlatformSceneTest, StopNotificationsHoldAndReleaseIt) {
  auto& p = Platform({0, 0}, {{0, 0, 0}, {10, 0, 0}});
  RunFor(0.2f);
  p.IOnStopMovingOn();
  float x = Pos(p).x;
  RunFor(0.3f);
  EXPECT_EQ(Pos(p).x, x);
  p.IOnStopMovingOff();
  RunFor(0.3f);
  EXPECT_GT(Pos(p).x, x + 0.3f);
}

}  // namespace

namespace {

// The player made before the platform moves before it each frame; the ride must not depend on it.
TEST_F(PlatformSceneTest, PlayerMovingBeforeThePlatformStillRidesUpAndDown) {
  Player& player = MakePlayer({0, 0.25f + 0.5f + 0.05f});
  auto& p = Platform({0, 0}, {{0, 0, 0}, {0, 2, 0}}, [](auto& c) { c.waitTime = 0.2f; });
  RunFor(0.3f);
  // The 2.5 seconds take in the rise, the rest at the top and most of the way down. The margin of
  // 0.03 stays below one frame of travel (0.033), so a rider that is always one frame late would
  // fail.
  for (int i = 0; i < 150; ++i) {
    Frame(kDt);
    EXPECT_NEAR(Bottom(player), Top(p), 0.03f) << "frame " << i;
  }
}

TEST_F(PlatformSceneTest, PathsChildrenGiveTheWaypointsAndTheFacingFollowsTheTrip) {
  auto& paths = scene().CreateObject("Paths");
  paths.AddComponent<PathDefinition>();
  for (Vec3 at : {Vec3{0, 0, 0}, Vec3{0, 2, 0}, Vec3{9, 9, 0}}) {
    auto& point = scene().CreateObject("Point", &paths);
    point.SetLocalPosition(at);
  }
  paths.children().back()->SetActive(false);  // an inactive child is no waypoint
  // These waypoints lead to the right on purpose: the children of Paths must replace them, and a
  // platform that kept its own would face 0 degrees instead of 90.
  auto& p = Platform({0, 0}, {{0, 0, 0}, {5, 0, 0}}, [&](auto& c) {
    c.Paths = &paths;
    c.lookAtNextPoint = true;
  });
  Frame(kDt);
  EXPECT_EQ(p.localWaypoints, (std::vector<Vec3>{{0, 0, 0}, {0, 2, 0}}));
  RunFor(0.3f);
  EXPECT_NEAR(p.gameObject().localEulerAngles().z, 90, 1e-3f) << "facing up the path";
  RunFor(1.0f);
  EXPECT_TRUE(p.isReverseMoving);
  // The remainder folds the angle into -180 to 180, so 450 and 90 count as the same facing.
  EXPECT_NEAR(std::remainder(p.gameObject().localEulerAngles().z, 360.f), 90, 1e-3f)
      << "backs down the path still facing up";
}

TEST_F(PlatformSceneTest, ASlowTurnSettlesOnTheFacingAndKeepsItOnTheWayBack) {
  auto& p = Platform({0, 0}, {{0, 0, 0}, {0, 4, 0}}, [&](auto& c) {
    c.lookAtNextPoint = true;
    c.speedLook = 0.25f;
    c.lookAtOffset = -90;  // the art lies along the platform: face the way it goes with its top
  });
  RunFor(1.0f);
  // The path leads up at 90 degrees and the offset takes 90 away, which leaves 0. Folding matters
  // here, since 359.995 is a correct result and becomes -0.005.
  EXPECT_NEAR(std::remainder(p.gameObject().localEulerAngles().z, 360.f), 0, 1e-2f);
  RunFor(2.0f);
  ASSERT_TRUE(p.isReverseMoving);
  EXPECT_NEAR(std::remainder(p.gameObject().localEulerAngles().z, 360.f), 0, 1e-2f)
      << "no drift and no spin while it backs down";
}

TEST_F(PlatformSceneTest, AFollowingPlatformCopiesItsTargetAndCarriesRiders) {
  auto& target = scene().CreateObject("Target");
  auto& p = Platform({0, 0}, {}, [&](auto& c) { c.followTarget = &target; });
  Controller2D& rider = Mover({0, 0.25f + 0.5f + 0.01f});
  // One frame passes with the target still at the origin, so the jump of 1 unit afterwards is a
  // change the platform sees, and its rider gets the same step within one frame.
  Frame(kDt);
  target.SetPosition({1, 0, 0});
  Frame(kDt);
  EXPECT_NEAR(Pos(p).x, 1, 1e-5f);
  EXPECT_NEAR(Pos(rider).x, 1, 1e-4f);
}

}  // namespace

namespace {

TEST_F(PlatformSceneTest, TheCheckerRefusesATripOfOnePoint) {
  auto& lone = Platform({0, 0}, {{0, 0, 0}});
  EXPECT_NE(lone.DataProblem().find(
                "PlatformControllerNEW.localWaypoints: a trip needs at least 2 points, found 1"),
            std::string::npos);
  // An empty list is accepted, because such a platform has no trip of its own. Exactly one point
  // is refused, as the next case shows for this class too.
  auto& carried = Platform<PlatformController>({0, 5}, {});
  EXPECT_EQ(carried.DataProblem(), "") << "a platform its owner moves";
  auto& single = Platform<PlatformController>({0, 9}, {{1, 0, 0}});
  EXPECT_NE(single.DataProblem(), "");
  RunFor(0.5f);
  EXPECT_EQ(Pos(lone), (Vec2{0, 0})) << "and it stands still in play";
}

}  // namespace
