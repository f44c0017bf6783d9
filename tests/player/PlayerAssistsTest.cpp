// The opt-in assists: a jump a moment after walking off a ledge, a jump pressed a moment before landing,
// a slower game and hits that do no harm. All are off by default, so the designed feel stays the default.
#include <gtest/gtest.h>

#include "PlayerScene.h"
#include "core/PlaySettings.h"
#include "engine/base/Time.h"
#include "engine/object/SaveStore.h"

using namespace engine;
using namespace player_test;

namespace {

// The settings are global and outlive a test, so each one starts from an emptied store and puts
// the defaults back when it ends.
class PlayerAssistsTest : public PlayerSceneTest {
 protected:
  void SetUp() override {
    PlayerSceneTest::SetUp();
    SaveStore::Close();  // an in-memory store, fresh for each test
    SaveStore::DeleteAll();
    // Has to come after the store is emptied; otherwise the settings in use could still be those
    // read earlier.
    PlaySettings::Load();
  }
  void TearDown() override {
    // Writes default settings, so no assist stays on for whatever test runs next in this process.
    PlaySettings::Save({});
    PlayerSceneTest::TearDown();
  }
  // Starts from default settings, so whatever is not named here, invulnerable and gameSpeed
  // included, goes back to its default.
  static void Assists(bool ledgeGrace, bool jumpBuffer) {
    PlaySettings s;
    s.ledgeGrace = ledgeGrace;
    s.jumpBuffer = jumpBuffer;
    PlaySettings::Save(s);
  }
};

// Shared by both timing suites: assist switches on the one that the suite is about, and the other
// stays off.
struct TimingCase {
  const char* name;
  bool assist;
  float seconds;  ///< after leaving the ledge, or before landing
  bool jumps;
};

class LedgeGrace : public PlayerAssistsTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(LedgeGrace, AJumpShortlyAfterWalkingOffIsAGroundJump) {
  const TimingCase& c = GetParam();
  Assists(c.assist, false);
  Floor(-5, 0, 0);
  // Six units lower, so the player is still in the air when the longest wait is over.
  Floor(0, 10, -6);
  Player& p = MakePlayer({-0.5f, 0.5f});
  p.MoveRight();
  RunUntil([&] { return !p.isGrounded(); }, 2);
  ASSERT_FALSE(p.isGrounded());
  // A condition that never holds turns RunUntil into a plain wait. One frame is taken off because
  // the ledge was left during the last frame run; for 1/60 s nothing remains to wait.
  RunUntil([] { return false; }, c.seconds - dt);  // the frame that left the ground counts
  p.Jump();
  // Reaching exactly maxJumpVelocity is what marks a ground jump, so the comparison is meant to be
  // exact.
  EXPECT_EQ(p.velocity.y == p.maxJumpVelocity, c.jumps) << "velocity " << p.velocity.y;
  // The first jump must use up the grace. Without that, a second press one frame later would give
  // the full jump again in mid-air.
  if (c.jumps) {
    Frame(dt);
    p.Jump();
    EXPECT_LT(p.velocity.y, p.maxJumpVelocity) << "one ground jump from the grace, not a second";
  }
}

// The grace time itself still counts as in time, which makes the limit inclusive.
INSTANTIATE_TEST_SUITE_P(Timings, LedgeGrace,
                         ::testing::Values(TimingCase{"OffAtOnce", false, 1 / 60.f, false},
                                           TimingCase{"OnAtOnce", true, 1 / 60.f, true},
                                           TimingCase{"OnWithinTheGrace", true, 0.08f, true},
                                           TimingCase{"OnAtTheGrace", true, PlaySettings::kLedgeGraceTime,
                                                      true},
                                           TimingCase{"OnTooLate", true, 0.15f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

class JumpBuffer : public PlayerAssistsTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(JumpBuffer, APressShortlyBeforeLandingJumpsOnLanding) {
  const TimingCase& c = GetParam();
  Assists(false, c.assist);
  Floor(-5, 5, 0);
  Player& p = MakePlayer({0, 3});
  // Find when this fall lands, then press that long before it in a second, identical fall.
  const float fallTime = RunUntil([&] { return p.isGrounded(); }, 3);
  ASSERT_TRUE(p.isGrounded());
  // Back to the same height with no speed, so the second fall takes as long as the one just timed.
  // The frame run here is part of that fall, hence the dt taken off the wait below.
  p.gameObject().SetPosition({0, 3, 0});
  p.velocity = {};
  Frame(dt);
  ASSERT_FALSE(p.isGrounded());
  RunUntil([] { return false; }, fallTime - dt - c.seconds);
  ASSERT_FALSE(p.isGrounded());
  p.Jump();
  RunUntil([&] { return p.isGrounded(); }, 3);
  // The landing is noticed in one frame and the buffered jump may show in the next, so the speed
  // is read after one more.
  Frame(dt);
  EXPECT_EQ(p.velocity.y > 0, c.jumps) << "velocity " << p.velocity.y;
}

INSTANTIATE_TEST_SUITE_P(Timings, JumpBuffer,
                         ::testing::Values(TimingCase{"OffJustBefore", false, 0.03f, false},
                                           TimingCase{"OnJustBefore", true, 0.03f, true},
                                           TimingCase{"OnWithinTheBuffer", true, 0.08f, true},
                                           TimingCase{"OnTooEarly", true, 0.2f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Letting go has to be remembered along with the press. Otherwise a short tap in the air would
// turn into a full jump on landing, with no later release to cut it.
TEST_F(PlayerAssistsTest, ABufferedPressLetGoBeforeLandingGivesTheShortJump) {
  Assists(false, true);
  Floor(-5, 5, 0);
  Player& p = MakePlayer({0, 0.6f});
  RunUntil([&] { return p.isGrounded(); }, 1);
  // The feet are 0.1 above the floor and falling at 1 per second, so landing is at most 0.1 s
  // away, inside the 0.2 s allowed below.
  p.gameObject().SetPosition({0, 0.6f, 0});
  p.velocity = {0, -1, 0};
  Frame(dt);
  ASSERT_FALSE(p.isGrounded());
  p.Jump();
  p.JumpOff();
  RunUntil([&] { return p.velocity.y > 0; }, 0.2f);
  EXPECT_FLOAT_EQ(p.velocity.y, p.minJumpVelocity);
}

TEST_F(PlayerAssistsTest, InvulnerableTakesNoHarmFromHits) {
  Floor(-5, 5, 0);
  Player& p = MakePlayer({0, 0.5f});
  p.TakeDamage(30, {}, nullptr, {});
  EXPECT_EQ(p.Health(), 70) << "the assist is off by default";
  PlaySettings s;
  s.invulnerable = true;
  PlaySettings::Save(s);
  // The first hit leaves the player blinking. Waiting for that to end makes sure the second hit is
  // turned away by the assist and not by the blink.
  RunUntil([&] { return !p.isBlinking; }, 2);
  p.TakeDamage(500, {}, nullptr, {});
  EXPECT_EQ(p.Health(), 70);
  EXPECT_FALSE(p.isDead);
}

TEST_F(PlayerAssistsTest, GameSpeedSlowsScaledTimeAndIsSavedWithinItsRange) {
  struct Case {
    float asked, kept;
  };
  // Speeds are held between 0.5 and 1: asking for 0.2 gives 0.5 and asking for 3 gives 1. The last
  // case leaves the game at normal speed.
  for (const Case& c : {Case{0.75f, 0.75f}, Case{0.2f, 0.5f}, Case{3, 1}, Case{1, 1}}) {
    SCOPED_TRACE(c.asked);
    PlaySettings s;
    s.gameSpeed = c.asked;
    PlaySettings::Save(s);
    // Reading the value back checks that the limited speed, not the one asked for, survives the
    // round trip.
    PlaySettings::Load();
    EXPECT_FLOAT_EQ(PlaySettings::Current().gameSpeed, c.kept);
    // With 0.75 kept, 0.1 s of real time becomes 0.075 s of game time.
    Time::Advance(0.1f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.1f * c.kept);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f) << "real time is not slowed";
  }
}

TEST_F(PlayerAssistsTest, AllAreOffByDefaultAndKeptInTheSavedStore) {
  PlaySettings::Load();
  const PlaySettings& d = PlaySettings::Current();
  EXPECT_FALSE(d.ledgeGrace || d.jumpBuffer || d.invulnerable);
  EXPECT_EQ(d.gameSpeed, 1.f);
  EXPECT_EQ(d.touchControls, TouchControls::Auto);
  PlaySettings s;
  s.ledgeGrace = s.invulnerable = true;
  s.touchControls = TouchControls::Never;
  PlaySettings::Save(s);
  PlaySettings::Save(PlaySettings::Current());  // as a settings panel writing back would
  Assists(false, false);
  // Written straight into the store after all assists were switched off, so the true read below
  // can come from nowhere but Load.
  SaveStore::SetInt("AssistInvulnerable", 1);
  PlaySettings::Load();
  EXPECT_TRUE(PlaySettings::Current().invulnerable) << "read back from the store";
  EXPECT_FALSE(PlaySettings::Current().ledgeGrace);
}

}  // namespace
