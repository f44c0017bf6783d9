// The player's motion: jump heights, air jumps, walking off ledges, wall slides and their release,
// heavy landings, runner levels and what it stands on.
#include <gtest/gtest.h>

#include <algorithm>

#include "PlayerScene.h"
#include "core/GameManager.h"
#include "core/LevelMapType.h"
#include "engine/object/Object.h"
#include "engine/object/SaveStore.h"
#include "engine/render/Camera.h"
#include "player/DamageInterfaces.h"

using namespace engine;
using namespace player_test;

namespace {

class PlayerMovementTest : public PlayerSceneTest {};

// --- jumps ----------------------------------------------------------------------------------------

struct JumpCase {
  const char* name;
  bool releaseAtOnce;
  float expectPeak;
  float tolerance;
};

class JumpHeight : public PlayerSceneTest, public ::testing::WithParamInterface<JumpCase> {};

TEST_P(JumpHeight, ReachesTheDesignedApex) {
  const JumpCase& j = GetParam();
  // Finer frames than the other tests use, because the peak is read on a frame and its error grows
  // with the frame time.
  dt = 1.0f / 120.0f;
  Floor(-5, 5, 0);
  Player& p = MakePlayer({0, 0.5f});
  Frame(dt);
  ASSERT_TRUE(p.isGrounded());
  const float ground = Pos(p).y;

  p.Jump();
  // A rise of 3 units in 0.4 s needs a gravity of 2 * 3 / 0.4² = 37.5 and a start speed of 37.5 *
  // 0.4 = 15.
  EXPECT_FLOAT_EQ(p.velocity.y, 15);
  if (j.releaseAtOnce) {
    p.JumpOff();
    // Letting go cuts the speed to what reaches 1 unit: the square root of 2 * 37.5 * 1 is about
    // 8.66.
    EXPECT_NEAR(p.velocity.y, 8.66f, 0.01f);
  }
  const float rise = RunUntil([&] { return p.velocity.y <= 0; }, 2);
  const float peak = Pos(p).y - ground;
  EXPECT_NEAR(peak, j.expectPeak, j.tolerance);
  // The 0.4 s belongs to the full jump only; the cut one is at its top after about 8.66 / 37.5 =
  // 0.23 s.
  if (!j.releaseAtOnce) {
    EXPECT_NEAR(rise, 0.4f, 1.5f * dt);
  }
}

INSTANTIATE_TEST_SUITE_P(Buttons, JumpHeight,
                         ::testing::Values(JumpCase{"Held", false, 3, 0.08f},
                                           JumpCase{"ReleasedAtOnce", true, 1, 0.06f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct AirJumpCase {
  const char* name;
  int jumpsMax;
  float waitBeforeAirJump;
  bool expectAirJump;
};

class AirJump : public PlayerSceneTest, public ::testing::WithParamInterface<AirJumpCase> {};

TEST_P(AirJump, OneAirJumpPerExtraJumpAlwaysShort) {
  const AirJumpCase& a = GetParam();
  Floor(-5, 5, 0);
  Player& p = MakePlayer({0, 0.5f}, [&](Player& pl) { pl.numberOfJumpMax = a.jumpsMax; });
  Frame(dt);
  p.Jump();
  // A full jump rises for 0.4 s and lands after about 0.8 s, so 0.05 and 0.2 s are on the way up
  // and 0.6 s is on the way down.
  RunFor(a.waitBeforeAirJump);
  ASSERT_FALSE(p.isGrounded());
  const float before = p.velocity.y;
  p.Jump();
  if (a.expectAirJump) {
    // The speed is set, not added: 0.05 s after take-off the player still rises at about 13, and
    // the air jump brings it down to about 8.66.
    EXPECT_FLOAT_EQ(p.velocity.y, p.minJumpVelocity) << "air jumps are always the short jump";
    Frame(dt);
    EXPECT_EQ(State(p), "doubleJump");
  } else {
    EXPECT_FLOAT_EQ(p.velocity.y, before);
  }
  const float after = p.velocity.y;
  p.Jump();  // no jump is left either way
  EXPECT_FLOAT_EQ(p.velocity.y, after);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, AirJump,
    ::testing::Values(AirJumpCase{"SingleJumpOnly", 1, 0.2f, false}, AirJumpCase{"DoubleJump", 2, 0.2f, true},
                      AirJumpCase{"DoubleJumpRightAfterTakeOff", 2, 0.05f, true},  // slows a fast rise
                      AirJumpCase{"DoubleJumpWhileFalling", 2, 0.6f, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerMovementTest, NoAirJumpAfterWalkingOffALedge) {
  Floor(-5, 0, 0);
  // A lower floor to land on, needed for the counter check at the end of the test.
  Floor(0, 10, -3);
  Player& p = MakePlayer({-0.5f, 0.5f}, [](Player& pl) { pl.numberOfJumpMax = 2; });
  p.MoveRight();
  RunUntil([&] { return !p.isGrounded(); }, 2);
  ASSERT_FALSE(p.isGrounded());
  const float falling = p.velocity.y;
  p.Jump();
  EXPECT_FLOAT_EQ(p.velocity.y, falling);
  // The counter is 0 on the ground and is filled by a jump from it. Walking off leaves it at 0, so
  // this press takes it to -1 and gives no jump, even though numberOfJumpMax is 2.
  EXPECT_EQ(p.numberOfJumpLeft, -1);
  p.Jump();
  EXPECT_EQ(p.numberOfJumpLeft, -2) << "each press in the air lowers the counter";
  RunUntil([&] { return p.isGrounded(); }, 2);
  ASSERT_TRUE(p.isGrounded());
  EXPECT_EQ(p.numberOfJumpLeft, 0);
}

TEST_F(PlayerMovementTest, FallDownDropsThroughAOneWayPlatform) {
  Box({0, -0.05f}, {4, 0.1f}, "Through");
  Floor(-5, 5, -3);
  Player& p = MakePlayer({0, 0.5f});
  RunFor(0.1f);
  ASSERT_TRUE(p.isGrounded());
  p.FallDown();
  RunFor(0.1f);
  EXPECT_LT(Pos(p).y, 0.3f);
  // Releases the down input held since FallDown, before the player lands on the lower floor.
  p.StopMove();
  RunFor(1);
  EXPECT_TRUE(p.isGrounded());
  // The lower floor's top at -3 plus half the body's height, 0.5.
  EXPECT_NEAR(Pos(p).y, -2.5f, 1e-3f);
}

// --- walls ----------------------------------------------------------------------------------------

class WallSlideTest : public PlayerSceneTest {
 protected:
  /// A tall wall whose left face is 0.01 right of a player centred at x 0.
  void RightWall(float bottom = -20, float top = 20) { Box({0.76f, (bottom + top) / 2}, {1, top - bottom}); }
  // The wall must already exist when this is called. Slider only gives the player a vertical speed
  // and holds the input to the right, into the wall; the frames that follow start the slide.
  Player& Slider(float y, float vy) {
    Player& p = MakePlayer({0, y}, [](Player& pl) { pl.allowSlideWall = true; });
    p.velocity.y = vy;
    p.MoveRight();
    return p;
  }
};

TEST_F(WallSlideTest, SlidesOnlyWhileFalling) {
  RightWall();
  Player& p = Slider(5, 6);
  bool slidRising = false;
  float t = RunUntil(
      [&] {
        // Latches a slide seen on any rising frame. Checking once at the end would miss it,
        // because the player is falling by then.
        if (p.velocity.y > 0 && p.wallSliding) slidRising = true;
        return p.wallSliding;
      },
      2);
  EXPECT_FALSE(slidRising) << "touching a wall while rising does not stick";
  EXPECT_TRUE(p.wallSliding) << "it sticks once it falls";
  // From a speed of 6 the player rises for about 6 / 37.5 = 0.16 s, so a slide that began within
  // 0.1 s would have started on the way up.
  EXPECT_GT(t, 0.1f);
  Frame(dt);
  EXPECT_GE(p.velocity.y, -p.wallSlideSpeedHold) << "pushing into the wall slides slowly";
  EXPECT_EQ(p.anim->GetBool("isWall"), true);
}

TEST_F(WallSlideTest, AMovingWallCarriesItsRiderWhoKeepsItsOwnShapeAndOutlivesIt) {
  // A wall drawn big (scaled) must not stretch its rider; moving it carries the rider along; switching it
  // off or destroying it leaves the rider where it is, alive.
  auto& wall = Box({0.76f, 0}, {1, 40}, "StickWall");
  wall.SetLocalScale({1, 1.5f, 1});
  Player& p = Slider(5, 6);
  RunUntil([&] { return p.wallSliding; }, 2);
  ASSERT_TRUE(p.wallSliding);
  EXPECT_EQ(p.gameObject().parent(), nullptr) << "riding is not parenting";
  // The determinant is the product of the scales; taking on the wall's 1.5 would make it 1.5
  // instead of 1.
  EXPECT_NEAR(p.gameObject().LocalToWorld().Determinant(), 1, 1e-5) << "the rider keeps its own scale";
  float y = p.gameObject().position().y;
  wall.SetPosition(wall.position() + engine::Vec3{0, 0.5f, 0});
  Frame(dt);
  // The wall moved by 0.5. The smaller bound leaves room for what the rider may slip in that one
  // frame.
  EXPECT_GT(p.gameObject().position().y, y + 0.3f) << "the wall's rise carried the rider up";
  wall.SetActive(false);
  Frame(dt);
  EXPECT_TRUE(p.gameObject().activeInHierarchy());
  engine::Destroy(wall);
  // The object goes at the end of the first frame, so the second is the first one the rider spends
  // without its wall.
  Frame(dt);
  Frame(dt);
  EXPECT_TRUE(p.gameObject().activeInHierarchy()) << "the rider outlives the wall";
  EXPECT_FALSE(p.wallSliding);
}

TEST_F(WallSlideTest, NoSlidingWithoutPermission) {
  RightWall();
  Player& p = MakePlayer({0, 5}, [](Player& pl) { pl.allowSlideWall = false; });
  p.MoveRight();
  RunFor(0.5f);
  EXPECT_FALSE(p.wallSliding);
  // Half a second of free fall gives about 37.5 * 0.5 = 19 downwards, far more than a slide would
  // allow.
  EXPECT_LT(p.velocity.y, -10) << "falls freely beside the wall";
}

TEST_F(WallSlideTest, NoSlidingWallNeverReportsAWall) {
  Box({0.76f, 0}, {1, 40}, "NoSliding");
  Player& p = Slider(5, -1);
  bool everWall = false;
  for (int i = 0; i < 30; ++i) {
    Frame(dt);
    // Looks at every frame, because a slide or animation flag that came and went would not show in
    // a check after the loop.
    everWall = everWall || p.wallSliding || p.anim->GetBool("isWall");
  }
  EXPECT_FALSE(everWall);
}

TEST_F(WallSlideTest, StickWallHoldsTheCharacterInPlace) {
  Box({0.76f, 0}, {1, 40}, "StickWall");
  Player& p = Slider(5, -1);
  RunUntil([&] { return p.wallSliding; }, 1);
  ASSERT_TRUE(p.wallSliding);
  // Two frames let the clinging settle, so that the last of the fall is not measured as slipping.
  Frame(dt);
  Frame(dt);
  const float y = Pos(p).y;
  Frame(dt);
  EXPECT_TRUE(p.isSlidingStickWall);
  EXPECT_NEAR(Pos(p).y, y, 0.01f) << "clings instead of sliding";
}

struct ReleaseCase {
  const char* name;
  float inputX;  // while on the right wall
  bool expectRelease;
  // The wall is on the right, so a negative push leads away from it. It is stronger when the input
  // was into the wall (-2) than with none (-1).
  float expectPush;
};

class WallRelease : public WallSlideTest, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(WallRelease, LetsGoAfterTheStickTime) {
  const ReleaseCase& r = GetParam();
  RightWall();
  Player& p = Slider(5, -1);
  RunUntil([&] { return p.wallSliding; }, 1);
  ASSERT_TRUE(p.wallSliding);
  // Slider already holds the input to the right, so the case with inputX 1 needs no call here.
  if (r.inputX == 0) p.StopMove();
  if (r.inputX < 0) p.MoveLeft();
  EXPECT_TRUE(p.isFacingRight) << "no turning while on the wall";
  // For PushingAway the whole second passes without a release, and the player goes on sliding
  // under the speed limit for looking the other way.
  float t = RunUntil([&] { return !p.wallSliding; }, 1);
  if (!r.expectRelease) {
    EXPECT_TRUE(p.wallSliding);
    EXPECT_GE(p.velocity.y, -p.wallSlideSpeedLookOtherSide);
    return;
  }
  ASSERT_FALSE(p.wallSliding);
  EXPECT_NEAR(t, p.wallStickTime, 2.5f * dt);
  EXPECT_FLOAT_EQ(p.velocity.x, r.expectPush);
  EXPECT_FALSE(p.isFacingRight) << "turns away from the wall";
}

INSTANTIATE_TEST_SUITE_P(Inputs, WallRelease,
                         ::testing::Values(ReleaseCase{"PushingIntoTheWall", 1, true, -2},
                                           ReleaseCase{"NoInput", 0, true, -1},
                                           ReleaseCase{"PushingAway", -1, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- heavy landing --------------------------------------------------------------------------------

struct FallCase {
  const char* name;
  float height;  // of the drop
  bool expectHeavy;
};

class HeavyLanding : public PlayerSceneTest, public ::testing::WithParamInterface<FallCase> {};

TEST_P(HeavyLanding, LongFallsHoldTheCharacter) {
  const FallCase& f = GetParam();
  Floor(-5, 5, 0);
  // The centre stands 0.5 above the floor when grounded, so adding it makes the drop exactly
  // f.height.
  Player& p = MakePlayer({0, 0.5f + f.height});
  RunUntil([&] { return p.isGrounded(); }, 3);
  ASSERT_TRUE(p.isGrounded());
  EXPECT_EQ(p.forceStannding, f.expectHeavy);
  Frame(dt);
  EXPECT_EQ(State(p) == "sitDown", f.expectHeavy);
  if (!f.expectHeavy) return;

  const float x = Pos(p).x;
  // Pressed during the hold and never again: the movement seen at the end shows that the input is
  // kept and takes effect on release.
  p.MoveRight();
  RunFor(0.9f);
  EXPECT_TRUE(p.forceStannding);
  EXPECT_FLOAT_EQ(Pos(p).x, x) << "held in place";
  // Brings the time since landing to a little over 1.05 s; the hold ends between this check and
  // the one at about 0.9 s.
  RunFor(0.15f);
  EXPECT_FALSE(p.forceStannding);
  EXPECT_GT(Pos(p).x, x);
}

// The time in the air follows from the square root of 2 * height / 37.5: 10 units take 0.73 s and
// 28 take 1.22 s, so the limit for a heavy landing lies between them.
INSTANTIATE_TEST_SUITE_P(Drops, HeavyLanding,
                         ::testing::Values(FallCase{"ShortFall", 10, false},  // about 0.73 s
                                           FallCase{"LongFall", 28, true}),   // about 1.22 s
                         [](const auto& info) { return std::string(info.param.name); });

class WallSlideResetsTheFall : public WallSlideTest, public ::testing::WithParamInterface<bool> {};

TEST_P(WallSlideResetsTheFall, OnlyTheFallAfterTheWallCounts) {
  const bool slide = GetParam();
  Floor(-5, 5, 0);
  // The wall that allows sliding covers y 6 to 14, and the NoSliding box continues it from 14 to
  // 30, so the player meets one unbroken side on its way down.
  RightWall(6, 14);
  Box({0.76f, 22}, {1, 16}, "NoSliding");  // keeps the character beside the wall above it
  // From 24 the whole drop takes about 1.12 s; below the slide only about 0.8 s is left.
  Player& p = MakePlayer({0, 24.5f}, [&](Player& pl) { pl.allowSlideWall = slide; });
  p.MoveRight();
  bool slid = false;
  RunUntil(
      [&] {
        // Must be remembered along the way, since the slide is over by the time the player lands.
        slid = slid || p.wallSliding;
        return p.isGrounded();
      },
      5);
  ASSERT_TRUE(p.isGrounded());
  EXPECT_EQ(slid, slide);
  // Both runs drop from the same height. Only the one that never slid has its whole 1.12 s
  // counted, which is enough for a heavy landing; 0.8 s is not.
  EXPECT_EQ(p.forceStannding, !slide);
}

INSTANTIATE_TEST_SUITE_P(Walls, WallSlideResetsTheFall, ::testing::Values(true, false),
                         [](const auto& info) { return std::string(info.param ? "Slides" : "FallsPast"); });

// --- runner levels, forced stands, what it stands on ---------------------------------------------

TEST_F(PlayerMovementTest, RunnerLevelRunsUntilTheLevelSucceeds) {
  Floor(-50, 50, 0);
  auto& level = scene().CreateObject("Level").AddComponent<LevelMapType>();
  level.controllerType = CONTROLLER::RUNNER;
  Player& p = MakePlayer({0, 0.5f});
  RunFor(0.5f);
  // No move was ever asked for: the level type alone makes the player run.
  EXPECT_NEAR(p.velocity.x, p.moveSpeed, 0.01f);
  p.StopMove();
  RunFor(0.2f);
  EXPECT_NEAR(p.velocity.x, p.moveSpeed, 0.01f) << "cannot stop in a runner level";
  p.ISuccess();
  RunFor(0.5f);
  EXPECT_NEAR(p.velocity.x, 0, 0.01f);
}

class WalkOut : public PlayerSceneTest, public ::testing::WithParamInterface<LEVELTYPE> {};

TEST_P(WalkOut, AfterTheFinishOfANormalLevelWalksPastTheCamera) {
  SaveStore::Close();  // the finish writes the level reached: keep it in memory
  Floor(-50, 50, 0);
  scene().CreateObject("Level").AddComponent<LevelMapType>().levelType = GetParam();
  scene().CreateObject("Main Camera").AddComponent<Camera>();  // at x 0
  Player& p = MakePlayer({0, 0.5f});
  auto& gm = scene().CreateObject("GameManager").AddComponent<GameManager>();
  Frame(dt);
  gm.StartGame();
  gm.GameFinish(0);
  Frame(dt);
  EXPECT_FALSE(p.isPlaying());
  RunFor(2);
  if (GetParam() == LEVELTYPE::BossFight) {
    // After a boss fight the player must stay where it is, so two seconds later it is still at x
    // 0.
    EXPECT_NEAR(Pos(p).x, 0, 1e-3f);
    return;
  }
  EXPECT_FLOAT_EQ(p.velocity.x, p.moveSpeed);
  RunFor(3);
  // The camera stays at x 0, so the walk ends at x 10. The half unit above that allows for the
  // frame that crosses the line and for coming to a stop.
  EXPECT_GE(Pos(p).x, 10);
  EXPECT_LT(Pos(p).x, 10.5f) << "stops once past the camera's x + 10";
}

INSTANTIATE_TEST_SUITE_P(Levels, WalkOut, ::testing::Values(LEVELTYPE::Normal, LEVELTYPE::BossFight),
                         [](const auto& info) {
                           return std::string(info.param == LEVELTYPE::Normal ? "Normal" : "BossFight");
                         });

TEST_F(PlayerMovementTest, ForceStandingHoldsAndANewOneReplacesTheOld) {
  Floor(-5, 5, 0);
  Player& p = MakePlayer({0, 0.5f});
  p.ForceStanding(0.2f);
  RunFor(0.1f);
  p.ForceStanding(0.3f);  // restarts the hold
  // Now 0.3 s after the first call, whose hold would have ended at 0.2 s. The second, started at
  // 0.1 s, lasts until 0.4 s.
  RunFor(0.2f);
  EXPECT_TRUE(p.forceStannding) << "the first hold's end must not cut the second short";
  p.Jump();
  EXPECT_FLOAT_EQ(p.velocity.y, 0) << "no jumping while held";
  RunFor(0.15f);
  EXPECT_FALSE(p.forceStannding);
}

class StandProbe : public Component, public IStandOnEvent {
 public:
  void StandOnEvent(SceneObject* instigator) override {
    ++calls;
    last = instigator;
  }
  int calls = 0;
  SceneObject* last = nullptr;
};

TEST_F(PlayerMovementTest, TellsWhatItStandsOnEveryGroundedFrame) {
  auto& probe = Floor(-5, 5, 0).AddComponent<StandProbe>();
  Player& p = MakePlayer({0, 0.5f});
  // Calls made while the player was being set up are left out by comparing against this count.
  const int before = probe.calls;
  RunFor(0.5f);
  // One call per frame over half a second; a call made only on landing would give far fewer.
  EXPECT_EQ(probe.calls - before, 30);
  EXPECT_EQ(probe.last, &p.gameObject());
}

}  // namespace
