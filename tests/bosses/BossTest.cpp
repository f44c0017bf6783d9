// The boss's fight: its attack order, its health and death, its punch, its dive and falling volley.
#include <algorithm>

#include "bosses/BossScene.h"
#include "engine/object/Object.h"
#include "player/SimpleProjectile.h"

using namespace engine;
using namespace boss_test;

// The step's delay and the player's presence are separate conditions: time alone does not advance
// the order, and once the player is seen a step that has already waited long enough moves on at
// once.
TEST_F(BossTest, AStepOfOnlyNoneMovesOnAfterItsDelayOnceThePlayerIsInSight) {
  Player& p = ArenaWithPlayer({10, 0.5f});  // out of the boss's sight
  BOSS_1& boss = MakeBoss({0, 0.8f}, [](BOSS_1& b, Boss1AttackOrder& order) {
    b.punchType = BOSS_1::PUNCHTYPE::None;
    // Minimum and maximum are equal in both steps, so the delay is exactly 0.5 s and the timings
    // below do not depend on chance.
    order.attackOrders = {{0.5f, 0.5f, {Attacks::None}}, {0.5f, 0.5f, {Attacks::SpeedAttack}}};
  });
  Boss1AttackOrder& order = *boss.boss1AttackOrder;
  StartFight(boss);
  // Three times the step's delay passes while the player stands 10 units away, beyond the sight of
  // 6, and the order must still be on step 0.
  RunFor(1.5f);
  EXPECT_EQ(order.current, 0) << "the step waits for the player to come into sight";

  p.gameObject().SetPosition({3, 0.5f, 0});
  // Far less than the 0.5 s delay: the step may not start its wait over when the player comes into
  // sight at 3 units.
  RunFor(0.1f);
  EXPECT_EQ(order.current, 1) << "None starts nothing and waits for nothing";
  EXPECT_FALSE(boss.isAttackSpeed);
  // Step 1 began at some moment within the last 0.1 s, so another 0.55 s is sure to cover its 0.5
  // s delay.
  RunFor(0.55f);
  EXPECT_TRUE(boss.isAttackSpeed) << "the next step's attack follows its own delay";
}

TEST_F(BossTest, AHitBeyondTheHealthLeftHidesTheBarAndFinishesTheLevelOnce) {
  ArenaWithPlayer({3, 0.5f});
  BossHealthbar& bar = ScreenBar();
  BOSS_1& boss = MakeBoss({0, 0.8f});
  auto& group = *bar.gameObject().GetComponent<UiGroup>();
  EXPECT_EQ(group.alpha, 0) << "hidden until the fight starts";
  boss.TakeDamage(50, {}, nullptr, {});
  EXPECT_EQ(boss.currentHealth, 500) << "no harm before the fight";

  StartFight(boss);
  EXPECT_EQ(group.alpha, 1);
  // 600 against 500 leaves -100, since the health is not held at zero. The bar's fraction is then
  // -100 / 500 = -0.2, while the scale of its fill stops at 0.
  boss.TakeDamage(600, {}, nullptr, {});
  EXPECT_EQ(boss.currentHealth, -100);
  EXPECT_FLOAT_EQ(bar.fraction(), -0.2f);
  EXPECT_EQ(group.alpha, 0);
  EXPECT_EQ(bar.forceGroundSprite->localScale().x, 0) << "the bar never turns inside out";
  EXPECT_TRUE(boss.isDead);
  boss.TakeDamage(50, {}, nullptr, {});
  EXPECT_EQ(boss.currentHealth, -100) << "a dead boss takes no more hits";

  // The end of the level is bracketed: still Playing 4.3 s after the fatal hit, finished with the
  // boss switched off by 4.7 s.
  RunFor(4.3f);
  EXPECT_EQ(game->State, GameState::Playing) << "the explosions are still going";
  EXPECT_TRUE(boss.gameObject().activeSelf());
  RunFor(0.4f);
  EXPECT_EQ(game->State, GameState::Finish);
  EXPECT_EQ(game->MissionStarCollected, 3);
  EXPECT_FALSE(boss.gameObject().activeSelf());
}

TEST_F(BossTest, PlayingASecondTimeDoesNothing) {
  ArenaWithPlayer({3, 0.5f});
  BossHealthbar& bar = ScreenBar();
  BOSS_1& boss = MakeBoss({0, 0.8f});
  StartFight(boss);
  // 100 of 500 taken leaves the bar at 0.8, a value that a repeated show-up would visibly
  // overwrite.
  boss.TakeDamage(100, {}, nullptr, {});
  boss.Play();
  // Longer than the 1 s show-up, so a wrongly repeated one would have run to its end before the
  // check.
  RunFor(1.1f);
  EXPECT_FLOAT_EQ(bar.fraction(), 0.8f) << "a second start would have filled the bar again";
}

TEST_F(BossTest, ThePunchFollowsItsType) {
  struct Case {
    BOSS_1::PUNCHTYPE type;
    bool speedAttack;
    bool punches;
  };
  for (const Case c : {Case{BOSS_1::PUNCHTYPE::Auto, false, true}, Case{BOSS_1::PUNCHTYPE::None, false, false},
                       Case{BOSS_1::PUNCHTYPE::None, true, false},
                       Case{BOSS_1::PUNCHTYPE::OnlySpeedAttack, false, false},
                       Case{BOSS_1::PUNCHTYPE::OnlySpeedAttack, true, true}}) {
    SetUp();
    // The fist hangs 0.8 to the side of a boss centred at (0, 0.8), so the player's centre is 0.3
    // below it, inside the 0.6 melee zone.
    ArenaWithPlayer({0.8f, 0.5f});  // within the fist's reach
    BOSS_1& boss = MakeBoss({0, 0.8f}, [&](BOSS_1& b, Boss1AttackOrder& order) {
      b.punchType = c.type;
      // A 100 s delay keeps the attack order from starting anything during the test, so a speed
      // attack comes only from the direct call below.
      order.attackOrders = {{100, 100, {Attacks::None}}};
    });
    StartFight(boss);
    if (c.speedAttack) boss.SpeedAttackCoAction();
    bool punched = false;
    // The flag is latched, so a punch that is over quickly still counts. When no punch is due the
    // full 2.5 s run out.
    RunUntil([&] { return punched = punched || boss.isMeleeAttacking; }, 2.5f);
    EXPECT_EQ(punched, c.punches) << "punch type " << int(c.type) << ", speed attack " << c.speedAttack;
    TearDown();
  }
}

// The dive runs along the line from the hover point through the player until it meets the ground: a wall
// in the way stops it short; in the open it slams into the floor just past the player.
TEST_F(BossTest, ADiveEndsAtAWallInTheWayAndItsBlastHurtsOnlyAPlayerItReaches) {
  struct Case {
    bool wall;
    float endX;
    bool hurt;
  };
  // The hover point is (-6 + 2, 0.8 + 3.2) = (-4, 4) and the player is at (4, 0.5), so the dive
  // drops 3.5 over 8 units. It reaches y 0 after 4 * 8 / 3.5 = 9.14 units, at x 5.14, which is
  // 1.14 past the player. The wall is 1 wide around x 0, so its near face stops the dive at -0.5,
  // which is 4.5 units short of him.
  for (const Case c : {Case{true, -0.5f, false}, Case{false, 5.14f, true}}) {
    SetUp();
    Player& p = ArenaWithPlayer({4, 0.5f});
    if (c.wall) Box({0, 3}, {1, 6});
    BOSS_1& boss = MakeBoss({-6, 0.8f}, [&](BOSS_1& b, Boss1AttackOrder& order) {
      auto& group = scene().CreateObject("FlyPoints", &b.gameObject());
      scene().CreateObject("Point", &group).SetLocalPosition({2, 3.2f, 0});
      b.flyPointGroup = &group;
      b.fly_speed = b.flyAttackSpeed = 20;
      b.waitingBeforeAttack = 0.2f;
      order.attackOrders = {{100, 100, {Attacks::None}}};
    });
    StartFight(boss);
    const int before = p.Health();
    boss.FlyingAttackCoAction(false, false);
    RunFor(0.1f);
    EXPECT_TRUE(boss.isFlyingAttack);
    // The hit has to land once the wind-up has begun, so the test waits for that flag and not for
    // a fixed time.
    RunUntil([&] { return boss.isFlyingAttackPrepare; }, 2);
    boss.TakeDamage(100, {}, nullptr, {});
    EXPECT_EQ(boss.currentHealth, 500) << "no harm from the wind-up to the end of the dive";
    RunUntil([&] { return !boss.isFlyingAttack; }, 3);
    EXPECT_NEAR(boss.gameObject().position().x, c.endX, 0.11f) << (c.wall ? "wall" : "open");
    EXPECT_EQ(p.Health() < before, c.hurt) << (c.wall ? "wall" : "open");
    TearDown();
  }
}

TEST_F(BossTest, TheFallingVolleyStartsJustUnderALowCeiling) {
  for (const bool ceiling : {true, false}) {
    SetUp();
    Player& p = ArenaWithPlayer({0, 0.5f});
    if (ceiling) Box({0, 4}, {6, 1});  // its underside 3 units above the player's position
    const ObjectTemplate* drop = Make(
        {{"name", "Drop"},
         {"components", {{{"type", "CircleCollider2D"}, {"radius", 0.1}, {"isTrigger", true}},
                         {{"type", "SimpleProjectile"}, {"Speed", 0.0001}, {"timeToLive", 10}}}}},
        "Drop");
    BOSS_1& boss = MakeBoss({-5, 0.8f}, [&](BOSS_1& b, Boss1AttackOrder&) {
      b.fallingAttackBullet = drop;
      b.layerGround = LayerMask::Of(kGround);
      // Three drops 2 units apart, centred on the player at x 0, stand at -2, 0 and 2.
      b.numberBulletFA = 3;
      b.spaceFA = 2;
      b.speedFA = 0;  // the template's own crawl, so the drops stay where they started
      b.delayFA = 0.2f;
    });
    StartFight(boss);
    boss.FallingObjectAttackCoAction();
    EXPECT_TRUE(boss.isFallingObjectAttack());
    RunFor(0.2f);
    std::vector<float> xs;
    for (const auto* shot : FindObjectsOfType<SimpleProjectile>()) {
      // Under the ceiling the drops start 2.4 above the player, 0.6 below its underside; with open
      // sky they start 5 above him.
      EXPECT_NEAR(shot->gameObject().position().y, p.gameObject().position().y + (ceiling ? 2.4f : 5), 0.01f);
      xs.push_back(shot->gameObject().position().x);
    }
    // Sorting makes the checks independent of the order in which the shots are found.
    std::sort(xs.begin(), xs.end());
    ASSERT_EQ(xs.size(), 3u);
    EXPECT_NEAR(xs[0], -2, 0.01f);
    EXPECT_NEAR(xs[2], 2, 0.01f);
    // The flag outlasts the spawning of the drops; 1.3 s after the call it must be down.
    RunFor(1.1f);
    EXPECT_FALSE(boss.isFallingObjectAttack());
    TearDown();
  }
}
