// Burning, freezing and shocking: how long each lasts, what it does each frame, and how a new effect
// ends the one before.
#include "enemies/EnemyScene.h"
#include "engine/render/Animator.h"

using namespace engine;
using namespace enemy_test;

namespace {
// Puts burning, freezing and shocking on enemies and measures, in frames, how long each holds and
// what it does meanwhile. An enemy has one enemyEffect at a time, and this helper asks whether it
// is back to NONE, which is how the tests time an ending. Starting an effect first ends a
// different one, so the tests chain effects to check that timers, the shake and the frozen pose
// are left in order.
bool Clear(const Enemy& e) {
  return e.enemyEffect == ENEMYEFFECT::NONE;
}
}  // namespace

TEST_F(EnemyTest, EachEffectLastsItsOwnTime) {
  // Burns and freezes clear one second before their time field: timeBurn 3.5 gives 2.5 s and
  // timeFreeze 5 gives 4 s. A shock lasts its full timeShocking.
  struct Case {
    const char* name;
    std::function<void(TestEnemy&)> start;
    float seconds;
  } cases[] = {
      {"burn, timeBurn 2", [](TestEnemy& e) { e.Burning(0, nullptr); }, 1},
      {"burn, timeBurn 3.5", [](TestEnemy& e) { e.timeBurn = 3.5f, e.Burning(0, nullptr); }, 2.5f},
      {"freeze, timeFreeze 5", [](TestEnemy& e) { e.Freeze(nullptr); }, 4},
      {"freeze, timeFreeze 2", [](TestEnemy& e) { e.timeFreeze = 2, e.Freeze(nullptr); }, 1},
      {"shock, timeShocking 2", [](TestEnemy& e) { e.Shoking(0, nullptr); }, 2},
      {"shock, timeShocking 0.5", [](TestEnemy& e) { e.timeShocking = 0.5f, e.Shoking(0, nullptr); }, 0.5f},
  };
  for (const auto& c : cases) {
    TestEnemy& e = MakeEnemy();
    c.start(e);
    EXPECT_FALSE(Clear(e)) << c.name;
    EXPECT_NEAR(SecondsUntil([&] { return Clear(e); }), c.seconds, 1.5f * kFrame) << c.name;
    World::Get().Reset();
  }
}

TEST_F(EnemyTest, EffectsThatCannotTakeHoldStillEndTheOneBefore) {
  TestEnemy& e = MakeEnemy([](TestEnemy& e) {
    e.canBeFreeze = false;
    e.canBeBurn = false;
  });
  e.Shoking(0, nullptr);
  e.Freeze(nullptr);
  // No frame has run since Freeze, so the refused freeze ended the shock immediately.
  EXPECT_TRUE(Clear(e)) << "the shock ends, the freeze does not take";
  e.Burning(5, nullptr);
  // A burn of 5 a frame would have taken 15 points by now. Health still at 100 shows that it never
  // took hold.
  Frames(3);
  EXPECT_TRUE(Clear(e));
  EXPECT_EQ(e.currentHealth, 100);
}

TEST_F(EnemyTest, ANewEffectEndsTheOneBefore) {
  TestEnemy& e = MakeEnemy();
  e.Burning(0, nullptr);
  e.Freeze(nullptr);
  EXPECT_EQ(e.enemyEffect, ENEMYEFFECT::FREEZE);
  e.Shoking(0, nullptr);
  EXPECT_EQ(e.enemyEffect, ENEMYEFFECT::SHOKING);
  // The shock starts the shake and enables the probe. The burn that replaces it must stop the
  // shake again, or the enemy would go on shaking while it burns.
  EXPECT_EQ(probe->shakes, 1);
  EXPECT_TRUE(probe->enabled());
  e.Burning(0, nullptr);
  EXPECT_EQ(e.enemyEffect, ENEMYEFFECT::BURNING);
  EXPECT_EQ(probe->stops, 1);
  EXPECT_FALSE(probe->enabled());
}

TEST_F(EnemyTest, BurningAgainDoesNotRestartTheBurn) {
  TestEnemy& e = MakeEnemy();
  e.Burning(0, nullptr);
  Frames(30);
  e.Burning(0, nullptr);
  // The default burn lasts 1 s and 30 frames have used half of it. A restart would make this read
  // 1 s.
  EXPECT_NEAR(SecondsUntil([&] { return Clear(e); }), 0.5f, 1.5f * kFrame);
}

TEST_F(EnemyTest, AnEarlierFreezeDoesNotCutALaterOneShort) {
  TestEnemy& e = MakeEnemy();
  e.Freeze(nullptr);  // would end 4 s from now
  Frames(60);
  e.Burning(0, nullptr);  // ends the freeze, and itself one second later
  // With the 60 frames above, three seconds have passed since the first freeze. Its old ending
  // would fall one second into the second freeze, so a leftover timer would show up as about 1 s
  // in place of 4.
  Frames(120);
  ASSERT_TRUE(Clear(e));
  e.Freeze(nullptr);
  EXPECT_NEAR(SecondsUntil([&] { return Clear(e); }), 4, 1.5f * kFrame);
}

TEST_F(EnemyTest, BurnAndShockDamageEveryFrameInWholePoints) {
  // The fraction is dropped in each frame, not from the sum: 4.5 removes 4 three times and leaves
  // 88, where a total of 13.5 would leave 87 or less. At 0.9 a frame nothing is ever removed.
  struct Case {
    bool burn;
    float perFrame;
    int afterThreeFrames;
  } cases[] = {{true, 10, 70}, {true, 0.9f, 100}, {false, 4.5f, 88}};
  for (const auto& c : cases) {
    TestEnemy& e = MakeEnemy();
    c.burn ? e.Burning(c.perFrame, nullptr) : e.Shoking(c.perFrame, nullptr);
    Frames(3);
    EXPECT_EQ(e.currentHealth, c.afterThreeFrames) << c.perFrame;
    EXPECT_FLOAT_EQ(BarFraction(e), c.afterThreeFrames / 100.f) << c.perFrame;
    World::Get().Reset();
  }
}

TEST_F(EnemyTest, AShockingBulletShocksForItsDamageOverTheFrame) {
  TestEnemy& e = MakeEnemy();
  e.TakeDamage(30.f, {}, nullptr, Vec2{}, BulletFeature::Shocking);
  EXPECT_EQ(e.enemyEffect, ENEMYEFFECT::SHOKING);
  // The blow's 30 points are scaled by the frame time, so at 60 frames a second the field holds
  // 0.5.
  EXPECT_FLOAT_EQ(e.damageShockingPerFrame, 30 * kFrame);
}

TEST_F(EnemyTest, ABodyThatBurnedToDeathIsRemovedWhenTheFireGoesOut) {
  TestEnemy& burned = MakeEnemy();
  ObjectRef burnedBody = &burned.gameObject();
  burned.Burning(200, nullptr);
  Frames(1);
  ASSERT_TRUE(burned.isDead());
  // With the frame above this makes 51, still inside the one-second burn. The 20 frames further
  // down carry it past the end.
  Frames(50);
  EXPECT_TRUE(bool(burnedBody)) << "the body burns on for a while";
  // One burn tick of 200 takes 100 to -100, and the 50 frames since must not have lowered it
  // further.
  EXPECT_EQ(burned.currentHealth, -100) << "a body takes no more burn damage";
  Frames(20);
  EXPECT_FALSE(bool(burnedBody));

  TestEnemy& slain = MakeEnemy();
  ObjectRef slainBody = &slain.gameObject();
  slain.TakeDamage(100, {}, nullptr, {});
  // Three seconds, far longer than the burned body lasted, so removal belongs to the fire and not
  // to death in general.
  Frames(180);
  EXPECT_TRUE(bool(slainBody)) << "other bodies stay";
}

TEST_F(EnemyTest, AFreezeHoldsThePoseUntilItThaws) {
  auto& anim = scene().CreateObject("Holder").AddComponent<Animator>();
  TestEnemy& e = MakeEnemy([&](TestEnemy& e) { e.anim = &anim; });
  e.Freeze(nullptr);
  Frames(1);
  EXPECT_FALSE(anim.enabled());
  SecondsUntil([&] { return Clear(e); });
  EXPECT_TRUE(anim.enabled());
  e.Freeze(nullptr);
  e.Shoking(0, nullptr);
  // Read without running a frame: ending the freeze has to switch the animator back on at once, or
  // the shocked enemy would stay stiff.
  EXPECT_TRUE(anim.enabled()) << "a shock ends the freeze";
}
