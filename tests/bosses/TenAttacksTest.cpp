// The special attacks that move the boss or wait for its animation: each holds its flag until it is over.
#include "bosses/BossScene.h"
#include "engine/object/Object.h"
#include "engine/object/World.h"

using namespace engine;
using namespace boss_test;

namespace {
/// Active copies named `name` in the scene.
int CountNamed(const std::string& name) {
  // Matching is by exact name, so this relies on a spawned copy bearing its template's name
  // unchanged. Destroyed and inactive objects are left out, so a blade that was caught or a stone
  // that ran out of time does not count.
  int n = 0;
  for (const auto& o : World::Get().active().objects())
    if (o->name == name && !o->IsDestroyed() && o->activeInHierarchy()) ++n;
  return n;
}
}  // namespace

TEST_F(BossTest, TheBossDisappearsToAMarkAndCannotBeHurtMeanwhile) {
  ArenaWithPlayer({8, 0.5f});
  BOSS_1& boss = MakeBoss({0, 0.8f}, [&](BOSS_1& b, Boss1AttackOrder& order) {
    auto& group = scene().CreateObject("Marks", &b.gameObject());
    // The mark is a child of the boss, which stands at x 0 when it is made, so its world position
    // is x -5.
    scene().CreateObject("Mark", &group).SetLocalPosition({-5, 0, 0});
    b.disappearPointGroup = &group;
    order.attackOrders = {{100, 100, {Attacks::None}}};
  });
  StartFight(boss);
  // Had the mark moved along with the boss, he would reappear at 2 - 5 = -3 instead of -5.
  boss.gameObject().SetPosition({2, 0.8f, 0});  // the marks stay where they were made
  boss.DisappearShowAction();
  EXPECT_TRUE(boss.isDoingOtherAttacking());
  boss.TakeDamage(100, {}, nullptr, {});
  EXPECT_EQ(boss.currentHealth, 500);
  // By now he has been moved to the mark but is still in the act, so the position and the flag are
  // checked apart; the flag falls within the next second.
  RunFor(1.05f);
  EXPECT_NEAR(boss.gameObject().position().x, -5, 0.01f);
  EXPECT_TRUE(boss.disapearing);
  RunFor(1);
  EXPECT_FALSE(boss.disapearing);
}

TEST_F(BossTest, TheBoomerangGoesOutAlongTheFacingAndComesBackToTheHand) {
  ArenaWithPlayer({8, 0.5f});
  // The blade has no components of its own, so the boss's attack has to do all the moving.
  const ObjectTemplate* blade = Make({{"name", "Blade"}, {"components", nlohmann::json::array()}}, "Blade");
  BOSS_1& boss = MakeBoss({0, 0.8f}, [&](BOSS_1& b, Boss1AttackOrder& order) {
    b.BA_bullet = blade;
    b.BA_startPoint = b.MeleePoint;
    b.BA_distance = 4;
    b.BA_bulletSpeed = 180;  // a one-second sweep
    b.punchType = BOSS_1::PUNCHTYPE::None;
    order.attackOrders = {{100, 100, {Attacks::None}}};
  });
  StartFight(boss);
  boss.BoomerangAttackCoAction();
  RunFor(0.2f);
  EXPECT_TRUE(boss.isBoomerangeAttacking);
  EXPECT_EQ(CountNamed("Blade"), 0) << "thrown at the frame of the throw";
  // The test calls the animation's throw event by hand; until then the attack is under way with no
  // blade in the scene.
  boss.AnimBoomerang();
  const float hand = boss.MeleePoint->position().x;
  // Half of the one-second sweep, where the blade is BA_distance, 4 units, ahead of the hand that
  // threw it.
  RunFor(0.5f);
  // The next line reads through this reference, so the test has to stop here if the blade is
  // missing.
  ASSERT_TRUE(boss._BA_bullet);
  EXPECT_NEAR(boss._BA_bullet->position().x, hand + 4, 0.1f) << "at the far end halfway through";
  // 1.1 s after the throw the sweep is over, and the flag, the reference and the blade must all be
  // gone.
  RunFor(0.6f);
  EXPECT_FALSE(boss.isBoomerangeAttacking);
  EXPECT_FALSE(boss._BA_bullet);
  EXPECT_EQ(CountNamed("Blade"), 0) << "caught again";
}

TEST_F(BossTest, TheTornadoWaitsForTheStampAndGameOverStopsEverything) {
  ArenaWithPlayer({8, 0.5f});
  const ObjectTemplate* tornado = Make({{"name", "Tornado"}, {"components", nlohmann::json::array()}}, "Tornado");
  const ObjectTemplate* blade = Make({{"name", "Blade"}, {"components", nlohmann::json::array()}}, "Blade");
  BOSS_1& boss = MakeBoss({0, 0.8f}, [&](BOSS_1& b, Boss1AttackOrder& order) {
    b.TA_Tornado = tornado;
    b.TA_numberOfTornado = 2;
    b.TA_timneDelayTornado = 0.3f;
    b.BA_bullet = blade;
    order.attackOrders = {{100, 100, {Attacks::None}}};
  });
  StartFight(boss);
  boss.TORNADOAttackCoAction();
  // Waiting alone releases nothing: a whole second passes with the flag up and no tornado until
  // the stamp event is called.
  RunFor(1);
  EXPECT_TRUE(boss.isTornadoAttacking);
  EXPECT_EQ(CountNamed("Tornado"), 0) << "nothing before the stamp";
  boss.AnimTornatoAttack();
  // 0.35 s has room for only one delay of 0.3 s, so for both tornadoes to be out by now they
  // cannot each wait for a delay of their own.
  RunFor(0.35f);
  EXPECT_EQ(CountNamed("Tornado"), 2);
  RunFor(1.3f);
  EXPECT_FALSE(boss.isTornadoAttacking);

  boss.BoomerangAttackCoAction();
  RunFor(0.1f);
  boss.AnimBoomerang();
  RunFor(0.1f);
  EXPECT_EQ(CountNamed("Blade"), 1);
  // Game over comes while the blade is in flight, so the attack never reaches the end where its
  // flag would be lowered.
  boss.IGameOver();
  RunFor(0.1f);
  EXPECT_EQ(CountNamed("Blade"), 0) << "the thrown blade goes at game over";
  EXPECT_TRUE(boss.isBoomerangeAttacking) << "an interrupted attack keeps its flag";
}

TEST_F(BossTest, TheSuperAttackPlacesAColumnEachBeatOnlyWhileTheGameIsPlaying) {
  for (const bool pauseAfterFirst : {false, true}) {
    SetUp();
    ArenaWithPlayer({8, 0.5f});
    const ObjectTemplate* column = Make({{"name", "Column"}, {"components", nlohmann::json::array()}}, "Column");
    BOSS_1& boss = MakeBoss({0, 0.8f}, [&](BOSS_1& b, Boss1AttackOrder& order) {
      b.SuperAttackBullet = column;
      // Three beats 0.5 s apart fall at 0, 0.5 and 1 s, so all three columns stand by 1.2 s. The
      // first is placed within the call itself, before a frame has run.
      b.attackTimes = 3;
      b.delayPerAttack = 0.5f;
      order.attackOrders = {{100, 100, {Attacks::None}}};
    });
    StartFight(boss);
    boss.SuperAttackCoAction();
    EXPECT_EQ(CountNamed("Column"), 1);
    // Leaving Playing stops the later columns but not the beats: the attack still runs out and has
    // lowered its flag by 1.6 s, just as in the other case.
    if (pauseAfterFirst) game->State = GameState::Waiting;
    RunFor(1.2f);
    EXPECT_EQ(CountNamed("Column"), pauseAfterFirst ? 1 : 3);
    RunFor(0.4f);
    EXPECT_FALSE(boss.isSuperAttacking);
    TearDown();
  }
}

TEST_F(BossTest, AThrowLeavesAtTheThrowFrameAsOneStonePerShot) {
  ArenaWithPlayer({8, 0.5f});
  const ObjectTemplate* stone = Make({{"name", "Stone"}, {"components", nlohmann::json::array()}}, "Stone");
  BOSS_1& boss = MakeBoss({0, 0.8f}, [&](BOSS_1& b, Boss1AttackOrder& order) {
    b.Stone = stone;
    // speadBullet is the number of stones in one throw, so a single throw event puts five into the
    // scene together.
    b.speadBullet = 5;
    b.ts_timeToLive = 1;
    order.attackOrders = {{100, 100, {Attacks::None}}};
  });
  StartFight(boss);
  boss.ThrowStoneCoAction();
  RunFor(0.1f);
  EXPECT_EQ(CountNamed("Stone"), 0);
  boss.AnimThrowAttack();
  EXPECT_EQ(CountNamed("Stone"), 5);
  // Just past the 1 s of ts_timeToLive that the boss gives its stones.
  RunFor(1.1f);
  EXPECT_EQ(CountNamed("Stone"), 0) << "gone after their time to live";
}
