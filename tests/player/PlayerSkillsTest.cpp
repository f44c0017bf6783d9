// The timed skills: skill A holding the character still, hiding, god mode's blinks and touch, overlapping
// speed boosts, triple darts and the teleport's fades.
#include <gtest/gtest.h>

#include "AttackScene.h"
#include "player/HidingStoneObj.h"
#include "player/SkillActionBackground.h"
#include "ui/GodActiveUI.h"

using namespace engine;
using namespace player_test;

namespace {

// Tests here make a player with MakePlayer or ArmedPlayer, start a skill through its public call
// and step frames of dt, so each duration is measured in simulated time. Most checks come in pairs
// just before and just after the moment a skill should end.
class PlayerSkillsTest : public AttackSceneTest {
 protected:
  // The stone carries nothing but a HidingStoneObj. A test that hides must put it in
  // skillHideObject from the configure callback, which runs before the player's first frame.
  const ObjectTemplate* Stone() {
    return Keep({{"name", "HidingStone"}, {"components", {{{"type", "HidingStoneObj"}}}}});
  }
  static float Alpha(const Player& p) { return p.imageCharacterSprite->color.a; }
};

// One state the player is put in before the skills are tried. Each case below sets exactly one
// flag, so a refusal can be put down to that state alone.
struct RefusalCase {
  const char* name;
  bool hiding, shield, dead;
};

class SkillARefused : public PlayerSkillsTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(SkillARefused, WhileHidingBehindTheShieldOrDead) {
  const RefusalCase& c = GetParam();
  Floor();
  Player& p = MakePlayer({0, 0.5f}, [&](Player& pl) { pl.skillHideObject = Stone(); });
  Frame(dt);
  // The hiding must really be under way, or the refusals below would prove nothing for this case;
  // hence an assertion that stops the test.
  if (c.hiding) {
    ASSERT_TRUE(p.BeginSkillHide());
  }
  // Runs in every case and passes false when the case is not about the shield.
  p.UseShield(c.shield);
  if (c.dead) p.Kill();
  EXPECT_FALSE(p.BeginSkillA());
  EXPECT_FALSE(p.isSkillAWorking);
  EXPECT_FALSE(p.BeginSkillHide()) << "hiding is refused as well";
}

// The name field becomes the end of the test's name, so names must be unique and hold only
// characters that gtest accepts there.
INSTANTIATE_TEST_SUITE_P(States, SkillARefused,
                         ::testing::Values(RefusalCase{"Hiding", true, false, false},
                                           RefusalCase{"Shield", false, true, false},
                                           RefusalCase{"Dead", false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// There is no floor and the player starts at height 6, so only the skill keeps it up. MoveRight
// gives it input first, which shows that walking is held back as well as falling.
TEST_F(PlayerSkillsTest, SkillAHoldsTheCharacterInTheAirUnhurtThenLetsItFall) {
  auto& background = scene().CreateObject("Dark").AddComponent<SkillActionBackground>();
  background.spriteRenderer = &background.gameObject().AddComponent<SpriteRenderer>();
  Player& p = MakePlayer({0, 6});
  p.MoveRight();
  ASSERT_TRUE(p.BeginSkillA());
  EXPECT_FALSE(p.BeginSkillA()) << "once at a time";
  const Vec2 start = Pos(p);
  RunFor(0.5f);
  EXPECT_NEAR(background.spriteRenderer->color.a, 1, 1e-3f) << "the background darkened";
  p.TakeDamage(30, {0, 0}, nullptr, {0, 0, 0});
  // Brings the total to 3.4 s, just short of the skill's 3.5 s; the next 0.2 s passes the end, and
  // another 0.2 s gives the fall time to show.
  RunFor(2.9f);  // 1 s + 2 s + 0.5 s in all
  EXPECT_TRUE(p.isSkillAWorking);
  EXPECT_EQ(Pos(p), start) << "neither moved nor fell";
  EXPECT_EQ(p.Health(), 100);
  RunFor(0.2f);
  EXPECT_FALSE(p.isSkillAWorking);
  EXPECT_NEAR(background.spriteRenderer->color.a, 0, 1e-3f);
  RunFor(0.2f);
  EXPECT_LT(Pos(p).y, start.y);
}

TEST_F(PlayerSkillsTest, SkillAsShotLeavesTheFirePointTheWayTheCharacterFaces) {
  Floor();
  Player& p = ArmedPlayer({0, 0.5f}, [&](Player& pl, MeleeAttack&, RangeAttack&) {
    pl.skillAProjectile = DartTemplate({}, "BigShot");
    pl.skillADamage = 77;
  });
  // Turned before the shot, so a shot that ignored the facing would go right and fail the check on
  // x.
  p.Flip();
  p.AnimSkillActionA();
  Frame(dt);
  ASSERT_EQ(Flying().size(), 1u);
  Frames(10, dt);
  EXPECT_LT(Pos(*Flying().front()).x, -0.5f) << "to the left";
}

TEST_F(PlayerSkillsTest, HidingHidesThePlayerInTheStoneUntilItEndsOrIsEndedEarly) {
  Floor();
  Player& p = MakePlayer({0, 0.5f}, [&](Player& pl) {
    pl.skillHideObject = Stone();
    pl.skillHideTimer = 1;
  });
  Frame(dt);
  ASSERT_TRUE(p.BeginSkillHide());
  // Kept as an ObjectRef because it is tested again after the stone is gone, when it must read as
  // empty.
  ObjectRef stone = p.hidingObjTemp;
  ASSERT_TRUE(stone);
  EXPECT_FALSE(p.gameObject().activeSelf());
  RunFor(1.1f);
  EXPECT_FALSE(p.isSkillHidingWorking);
  EXPECT_TRUE(p.gameObject().activeSelf());
  EXPECT_FALSE(stone) << "the stone is gone";

  // Hiding a second time also shows that the first one left the player able to hide again. This
  // time it is ended after one frame, far ahead of the 1 s timer.
  ASSERT_TRUE(p.BeginSkillHide());
  stone = p.hidingObjTemp;
  Frame(dt);
  p.HidingOff();
  Frame(dt);
  EXPECT_FALSE(p.isSkillHidingWorking);
  EXPECT_TRUE(p.gameObject().activeSelf());
  EXPECT_FALSE(stone);
}

// Hiding puts the player's object away, which stops its timed sequences: the states they would have
// ended must end with them, or god mode, the boost, a dash or the hurt blink's shelter would last for good.
TEST_F(PlayerSkillsTest, HidingEndsTheTimedPowerUpsTheDashAndTheHurtBlink) {
  Floor();
  Player& p = MakePlayer({0, 0.5f}, [&](Player& pl) {
    pl.skillHideObject = Stone();
    pl.skillHideTimer = 0.5f;
  });
  Frame(dt);
  p.TakeDamage(20, {0, 0}, nullptr, {0, 0, 0});
  ASSERT_TRUE(p.isBlinking) << "the hurt blink shelters the player for a while";
  p.InitGodmode();
  // The boost is set for 10 s and god mode lasts about 7 s, while under a second passes here, so
  // neither can have run out by itself when it is checked.
  p.SpeedBoost(1.5f, 10, false);
  RunFor(0.15f);  // inside a dark blink
  p.Dogge(false);
  ASSERT_TRUE(p.isDogging());
  ASSERT_TRUE(p.BeginSkillHide());
  RunFor(0.6f);
  ASSERT_TRUE(p.gameObject().activeSelf()) << "out of the stone";
  EXPECT_FALSE(p.GodMode);
  EXPECT_FLOAT_EQ(p.mulSpeedc, 1);
  EXPECT_FALSE(p.isBlinking);
  EXPECT_FALSE(p.isDogging()) << "the dash ended with the hiding";
  EXPECT_EQ(p.imageCharacterSprite->color, Color::White());
  // Health goes 100, 80, 60: the first hit lands before god mode, and this one lands only if
  // neither god mode nor the hurt blink still shelters the player.
  p.TakeDamage(20, {0, 0}, nullptr, {0, 0, 0});
  EXPECT_EQ(p.Health(), 60) << "a hit hurts again";
}

TEST_F(PlayerSkillsTest, BlinkingGodModeOfSevenSecondsIs35DarkAndWhiteCyclesAndEndsOnce) {
  Player& p = MakePlayer({0, 0.5f});
  Floor();
  p.InitGodmode();
  p.InitGodmode();  // ignored while on
  int darkTints = 0;
  bool wasDark = false;
  // A blink spans several frames, so only a change into the dark colour is counted: 7 s in 35
  // cycles is 0.2 s, or 12 frames, each. The limit of 10 s makes a god mode that never ends fail
  // the check instead of hanging the test.
  const float lasted = RunUntil(
      [&] {
        const bool dark = p.imageCharacterSprite->color == p.godBlinkColor;
        darkTints += dark && !wasDark;
        wasDark = dark;
        return !p.GodMode;
      },
      10);
  EXPECT_EQ(darkTints, 35);
  EXPECT_NEAR(lasted, 7, 2 * dt);
  EXPECT_EQ(p.imageCharacterSprite->color, Color::White());
}

TEST_F(PlayerSkillsTest, AnEnemyTouchingTheGodModePlayerIsHurtEveryHalfSecondAndThePlayerNever) {
  Floor();
  Player& p = MakePlayer({0, 0.5f}, [](Player& pl) { pl.godEffectType = GodType::FX; });
  HitRecorder& enemy = Target({0.5f, 0});
  HitRecorder& notEnemy = Target({-0.5f, 0}, kPlatform);
  RunFor(1);  // the clock is past the first rate
  p.InitGodmode();
  // Both objects are named as the source of a hit in each frame, yet the enemy may be hurt only
  // once per half second. In 1.2 s that gives three hits, as the fourth would fall at 1.5 s.
  for (float t = 0; t < 1.2f; t += dt) {
    p.TakeDamage(20, {0, 0}, &enemy.gameObject(), {0, 0, 0});
    p.TakeDamage(20, {0, 0}, &notEnemy.gameObject(), {0, 0, 0});
    Frame(dt);
  }
  EXPECT_EQ(enemy.hits, 3) << "at 0, 0.5 and 1 s";
  EXPECT_EQ(enemy.damages.front(), 50);
  EXPECT_EQ(notEnemy.hits, 0);
  EXPECT_EQ(p.Health(), 100);
}

TEST_F(PlayerSkillsTest, ASecondSpeedBoostIsCutShortByTheFirstOnesEnd) {
  Floor();
  Player& p = MakePlayer({0, 0.5f});
  p.SpeedBoost(2, 5, false);
  EXPECT_FLOAT_EQ(p.mulSpeedc, 2);
  RunFor(1);
  // Begun at 1 s, this boost would last until 6 s by itself. The checks at 4.9 s and 5.1 s lie on
  // both sides of the first one's end.
  p.SpeedBoost(3, 5, false);
  RunFor(3.9f);
  EXPECT_FLOAT_EQ(p.mulSpeedc, 3);
  RunFor(0.2f);
  EXPECT_FLOAT_EQ(p.mulSpeedc, 1) << "the first boost's end at 5 s";
}

TEST_F(PlayerSkillsTest, TripleDartsThrowThreeFromNowOn) {
  Floor();
  Player& p = ArmedPlayer({0, 0.5f}, [](Player&, MeleeAttack&, RangeAttack&) {});
  p.SetTripleDarts();
  EXPECT_EQ(p.rangeAttack->normalSpeadBullet, 3);
}

TEST_F(PlayerSkillsTest, ATeleportFadesOutMovesWaitsAndFadesInIgnoringInput) {
  Floor();
  auto& target = scene().CreateObject("There");
  target.SetPosition({10, 0.5f, 0});
  Player& p = MakePlayer({0, 0.5f});
  Frame(dt);
  p.Teleport(&target, 0.5f);
  EXPECT_FALSE(p.isPlaying());
  // The three phases are timed one after another, each measurement starting where the last
  // stopped, so their order matters. The tolerances are in frames because a change is noticed only
  // between frames.
  const float fadeOut = RunUntil([&] { return Alpha(p) <= 0; }, 2);
  EXPECT_NEAR(fadeOut, 1.f / 3, 2 * dt);
  // This frame is not counted in the wait measured below, which is one reason for that wait's
  // wider tolerance.
  Frame(dt);
  EXPECT_NEAR(Pos(p).x, 10, 1e-3f);
  p.MoveLeft();
  EXPECT_EQ(p.input.x, 0) << "input is ignored";
  const float hidden = RunUntil([&] { return Alpha(p) > 0; }, 2);
  EXPECT_NEAR(hidden, 0.5f, 3 * dt);
  const float fadeIn = RunUntil([&] { return p.isPlaying(); }, 2);
  EXPECT_NEAR(fadeIn, 1.f / 3, 3 * dt);
  EXPECT_FLOAT_EQ(Alpha(p), 1);
}

}  // namespace

namespace {

TEST_F(PlayerSkillsTest, TheGodButtonSpendsOneStoredChargeOnGodModeAndNoneWhileItIsOn) {
  Floor();
  Player& p = MakePlayer({0, 0.5f});
  game->Player = &p;
  auto& god = scene().CreateObject("GUI").AddComponent<GodActiveUI>();
  // Two charges, so one is left at the second press: the count staying at 1 then comes from god
  // mode being on and not from an empty store.
  GlobalValue::SetStoreGod(2);
  god.Active();
  EXPECT_TRUE(p.GodMode);
  EXPECT_EQ(GlobalValue::storeGod(), 1);
  god.Active();
  EXPECT_EQ(GlobalValue::storeGod(), 1) << "god mode is on already";
}

}  // namespace
