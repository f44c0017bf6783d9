// The dash: its direction, length and energy, walls that end it flush, leaving a wall slide, no falling,
// the damage along its path, and the stop call that a dash ended early leaves pending.
#include <gtest/gtest.h>

#include "AttackScene.h"
#include "engine/render/Camera.h"
#include "engine/render/Effects.h"
#include "ui/DashEnergyBar.h"

using namespace engine;
using namespace player_test;

namespace {

// Each test builds its player with Dasher, starts the dash itself with Dogge and then runs frames,
// so input, speed or energy can be changed in between.
class PlayerDashTest : public AttackSceneTest {
 protected:
  /// A player that dashes against the ground only, as in the game's template.
  template <class Configure>
  Player& Dasher(Vec2 centre, Configure configure) {
    return MakePlayer(centre, [&](Player& p) {
      p.doggeHitLayer = LayerMask::Of(kGround);
      p.playEarthQuakeOnHitDogge = false;
      // Runs after the two settings above, so a test can override them, as the camera shake test
      // does with playEarthQuakeOnHitDogge.
      configure(p);
    });
  }
  Player& Dasher(Vec2 centre) {
    return Dasher(centre, [](Player&) {});
  }
  /// Frames of the dash, with the player's lowest y while it lasted.
  float DashFrames(Player& p, float& lowestY) {
    lowestY = Pos(p).y;
    // The result is the time that passed until isDogging turned false. The 2 s limit keeps a dash
    // that never ends from hanging the test; the duration check fails instead.
    return RunUntil(
        [&] {
          lowestY = std::min(lowestY, Pos(p).y);
          return !p.isDogging();
        },
        2);
  }
};

struct DirectionCase {
  const char* name;
  bool faceLeft;
  void (Player::*press)();  // nullptr: no input
  float expectDirection;    // 0: no dash
};

class DashDirection : public PlayerDashTest, public ::testing::WithParamInterface<DirectionCase> {};

TEST_P(DashDirection, GoesTheInputWayOrTheFacingWayAndNotWithDownHeld) {
  const DirectionCase& c = GetParam();
  Floor();
  Player& p = Dasher({0, 0.5f});
  Frame(dt);
  if (c.faceLeft) p.Flip();
  if (c.press) (p.*c.press)();
  const float startX = Pos(p).x;
  p.Dogge(false);
  // An expected direction of 0 stands for a refused dash, so both outcomes are checked here before
  // any distance is measured.
  EXPECT_EQ(p.isDogging(), c.expectDirection != 0);
  if (c.expectDirection == 0) return;
  EXPECT_FLOAT_EQ(p.doggeDirection.x, c.expectDirection);
  RunFor(0.2f);
  // Multiplying by the direction makes a leftward move positive too. At 20 units per second, 0.2 s
  // covers about 4 units: going left, (-4 - 0) * -1 = 4, which passes the bound of 3.
  EXPECT_GT((Pos(p).x - startX) * c.expectDirection, 3);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, DashDirection,
    ::testing::Values(DirectionCase{"NoInputFacingRight", false, nullptr, 1},
                      DirectionCase{"NoInputFacingLeft", true, nullptr, -1},
                      DirectionCase{"LeftWhileFacingRight", false, &Player::MoveLeft, -1},
                      DirectionCase{"Down", false, &Player::FallDown, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerDashTest, InTheAirLastsItsTimeAtItsSpeedNeverFallsAndRefillsTheAirJumps) {
  Player& p = Dasher({0, 8}, [](Player& pl) { pl.numberOfJumpMax = 2; });
  auto& trail = p.gameObject().AddComponent<AfterImageTrail>();
  p.ghostSprite = &trail;
  RunFor(0.2f);  // falling
  // With the counter emptied and no floor to land on, the 2 jumps seen after the dash can only
  // come from the dash itself.
  p.numberOfJumpLeft = 0;
  const Vec2 start = Pos(p);
  p.Dogge(false);
  EXPECT_TRUE(trail.IsOn());
  float lowest = 0;
  const float lasted = DashFrames(p, lowest);
  // The end is noticed only on a frame, hence the slack of one and a half frames. The distance
  // below gets one frame of travel, 20 * dt.
  EXPECT_NEAR(lasted, 0.35f, 1.5f * dt);
  EXPECT_NEAR(Pos(p).x - start.x, 7, 20 * dt + 1e-3f) << "0.35 s at 20 units per second";
  EXPECT_NEAR(lowest, start.y, 1e-4f) << "no fall while dashing";
  EXPECT_FLOAT_EQ(p.velocity.y, 0);
  EXPECT_EQ(p.numberOfJumpLeft, 2);
  EXPECT_FALSE(trail.IsOn());
  EXPECT_FLOAT_EQ(p.doggePowerBar, 100) << "unlimited by default";
}

TEST_F(PlayerDashTest, ALimitedBarSpendsPerSecondOfDashingAndRefusesBelowFive) {
  Floor();
  Player& p = Dasher({0, 0.5f}, [](Player& pl) { pl.unlimitedDogge = false; });
  Frame(dt);
  p.Dogge(false);
  float lowest = 0;
  DashFrames(p, lowest);
  // Dashing costs 10 energy per second: 100 - 0.35 * 10 = 96.5, give or take one frame's cost.
  EXPECT_NEAR(p.doggePowerBar, 96.5f, 10 * dt + 1e-3f);

  // Just under the minimum of 5. The second of waiting gives a refill time to show before the dash
  // is tried.
  p.doggePowerBar = 4.9f;
  RunFor(1);
  p.Dogge(false);
  EXPECT_FALSE(p.isDogging());
  EXPECT_FLOAT_EQ(p.doggePowerBar, 4.9f) << "it never refills";
}

TEST_F(PlayerDashTest, EndsFlushAgainstAGroundWallAndItsPendingStopCutsTheNextDashShort) {
  Floor();
  Box({3.5f, 2}, {1, 4});  // left face at x 3
  Player& p = Dasher({0, 0.5f});
  Frame(dt);
  p.Dogge(false);
  // The body is 0.5 wide, so its right side starts 2.75 units from the wall and touches it after
  // about 0.14 s at 20 units per second.
  const float lasted = RunUntil([&] { return !p.isDogging(); }, 1);
  EXPECT_LT(lasted, 0.3f) << "the wall ended it";
  const Rect box = p.controller->boxcollider->bounds();
  EXPECT_NEAR(box.max.x, 3, 1e-3f);
  EXPECT_FLOAT_EQ(p.velocity.x, 0);

  // The first dash's stop call, 0.35 s after its start, is still due.
  p.MoveLeft();
  p.Dogge(false);
  ASSERT_TRUE(p.isDogging());
  const float second = RunUntil([&] { return !p.isDogging(); }, 1);
  // No frame runs between the two dashes, so their times add up to the first one's 0.35 s: after
  // about 0.14 s, the second gets only about 0.21 s.
  EXPECT_NEAR(lasted + second, 0.35f, 2 * dt);
}

struct WallLeaveCase {
  const char* name;
  float inputX;  // relative to the wall: 1 into it, -1 away
  bool leaves;
};

class DashFromWall : public PlayerDashTest, public ::testing::WithParamInterface<WallLeaveCase> {};

TEST_P(DashFromWall, LeavesTheSlideOnlyAwayFromTheWall) {
  const WallLeaveCase& c = GetParam();
  Box({0.76f, 0}, {1, 40});
  Player& p = Dasher({0, 5}, [](Player& pl) { pl.allowSlideWall = true; });
  // Sliding starts only while falling, so the player begins with a small downward speed.
  p.velocity.y = -1;
  p.MoveRight();
  RunUntil([&] { return p.wallSliding; }, 2);
  ASSERT_TRUE(p.wallSliding);
  p.input.x = c.inputX;
  p.Dogge(false);
  EXPECT_EQ(p.isDogging(), c.leaves);
  // A refused dash must leave the slide as it was; an accepted one must end it at once, before the
  // next frame.
  EXPECT_EQ(p.wallSliding, !c.leaves);
  if (!c.leaves) return;
  RunFor(0.2f);
  EXPECT_LT(Pos(p).x, -2);
}

INSTANTIATE_TEST_SUITE_P(Inputs, DashFromWall,
                         ::testing::Values(WallLeaveCase{"Away", -1, true}, WallLeaveCase{"Into", 1, false},
                                           WallLeaveCase{"None", 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerDashTest, DamagesWhatLiesOnItsPathEveryFrameItStaysThereAndShakesTheCamera) {
  Floor();
  scene().CreateObject("Main Camera").AddComponent<Camera>();
  HitRecorder& near = Target({2, 0});
  HitRecorder& beyond = Target({12, 0});
  // This target lies on the path, so only its layer can spare it. The one at x 12 has the right
  // layer but lies past the 7 units a dash covers.
  HitRecorder& other = Target({4, 0}, kPlatform);
  Player& p = Dasher({0, 0.5f}, [](Player& pl) {
    pl.doggeTargetLayer = LayerMask::Of(kEnemies);
    pl.playEarthQuakeOnHitDogge = true;
  });
  Frame(dt);
  p.Dogge(false);
  RunUntil([&] { return !p.isDogging(); }, 1);
  // The number of hits depends on how many frames overlap the target, so only a first hit is
  // required.
  EXPECT_GE(near.hits, 1);
  EXPECT_EQ(near.damages.front(), 100);
  EXPECT_EQ(near.lastInstigator, &p.gameObject());
  EXPECT_EQ(other.hits, 0) << "not a target layer";
  EXPECT_EQ(beyond.hits, 0) << "past the dash's end";
  // The test itself adds nothing but a Camera to this object, so finding a CameraShake on it is
  // the sign that the hit asked for a shake.
  auto* shake = Camera::main()->gameObject().GetComponent<CameraShake>();
  ASSERT_NE(shake, nullptr);
}

}  // namespace

namespace {

TEST_F(PlayerDashTest, TheHudShowsTheEnergyLeftOnlyWhileTheDashUsesIt) {
  Floor();
  Player& p = Dasher({0, 0.5f}, [](Player& pl) { pl.unlimitedDogge = false; });
  auto& bar = scene().CreateObject("DashEnergy");
  auto& fill = scene().CreateObject("Fill", &bar);
  auto& hud = bar.AddComponent<DashEnergyBar>();
  hud.bar = &bar;
  hud.fill = &fill;
  hud.player = &p;
  Frame(dt);
  EXPECT_TRUE(bar.activeSelf());
  p.Dogge(false);
  // Longer than the 0.35 s dash, so the bar shows the final value: 96.5 of 100 is a fill scale of
  // 0.965.
  RunFor(0.5f);
  EXPECT_NEAR(fill.localScale().x, 0.965f, 0.002f);
  p.unlimitedDogge = true;
  Frame(dt);
  EXPECT_FALSE(bar.activeSelf());
}

}  // namespace
