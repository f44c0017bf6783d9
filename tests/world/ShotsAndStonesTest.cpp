// Things that fly at the player: homing stones, a turret's shots, and a breakable hazard's health.
#include <gtest/gtest.h>

#include "HazardScene.h"
#include "engine/object/Object.h"
#include "world/ChasingStone.h"
#include "world/PathedProjectile.h"
#include "world/PathedProjectileSpawner.h"
#include "world/SmartDamageObject.h"

using namespace engine;
using namespace hazard_test;

namespace {

// Times flying hazards against distances and speeds that can be worked out by hand, and counts the
// hits on breakable ones. The movement tests advance with RunFor or RunUntil and compare with the
// travel time. The hit tests call TakeDamage directly and run a frame before they ask the Ref
// whether the object is still there. Shots and hurt effects are counted by tag, because they are
// made from templates and the tests hold no reference to them.
TEST_F(HazardTest, ChasingStoneAimsPastThePlayerByItsOffsetOrHomesIn) {
  Floor(-10, 10, 0);
  Player& p = MakePlayer({4, 0.5f});
  auto& flung = scene().CreateObject("Flung").AddComponent<ChasingStone>();
  flung.Init(2.5f, 0, false);  // aim 2.5 above the player: at (4, 3)
  // Seen from the stone at the origin, (4, 3) is 5 away, and dividing by that gives (0.8, 0.6).
  EXPECT_NEAR(flung.direction.x, 0.8f, 1e-3f);
  EXPECT_NEAR(flung.direction.y, 0.6f, 1e-3f);

  auto& homing = scene().CreateObject("Homing").AddComponent<ChasingStone>();
  homing.gameObject().SetPosition({-4, 3, 0});
  homing.isUseRadar = true;
  // Equal bounds leave one possible speed, so the flight time can be predicted.
  homing.speedMin = homing.speedMax = 4;
  float took = RunUntil([&] { return !homing.isChasingPlayer; }, 5);
  // From (-4, 3) to about (4, 0.5) is some 8.4 units, or 2.1 s at speed 4, well inside the 5 s
  // limit.
  EXPECT_NEAR(took, Vec2::Distance({-4, 3}, p.gameObject().position().xy()) / 4, 0.05f);
  EXPECT_LT(Vec2::Distance(homing.gameObject().position().xy(), p.gameObject().position().xy()), 0.1f);
}

TEST_F(HazardTest, TurretFiresEveryFireRateWhilePlayingAndShotsBurstAtTheEnd) {
  auto& turret = scene().CreateObject("Turret");
  auto& destination = scene().CreateObject("Destination", &turret);
  destination.SetPosition({-2, 0, 0});
  auto& spawner = turret.AddComponent<PathedProjectileSpawner>();
  spawner.Destination = &destination;
  spawner.Projectile =
      Make({{"name", "Shot"}, {"tag", "Shot"}, {"components", {{{"type", "PathedProjectile"}}}}}, "Shot");
  spawner.fireRate = 1;
  spawner.speed = 4;
  auto shots = [] { return int(FindGameObjectsWithTag("Shot").size()); };
  RunFor(1.5f);
  EXPECT_EQ(shots(), 0) << "no shots before the level plays";
  StartRun();
  // Counted from StartRun, the first shot leaves at about 1 s and flies 2 / 4 = 0.5 s. The checks
  // at 1.05, 1.45, 1.65 and 2.15 s therefore see it twice, then nothing, then the second shot.
  RunFor(1.05f);
  EXPECT_EQ(shots(), 1);
  RunFor(0.4f);
  EXPECT_EQ(shots(), 1) << "a shot flies two units at four a second";
  RunFor(0.2f);
  EXPECT_EQ(shots(), 0) << "and bursts at its destination";
  RunFor(0.5f);
  EXPECT_EQ(shots(), 1) << "the next one a second after the first";
}

TEST_F(HazardTest, PlayerHitsOnABreakableShotGivePoints) {
  Player& p = MakePlayer({4, 0.5f});
  GameManager& run = StartRun();
  auto& shot = scene().CreateObject("Shot").AddComponent<PathedProjectile>();
  // Ten units at speed 1 take 10 s, so the shot cannot arrive within the two frames below and its
  // removal must come from the hit.
  shot.Initialize({10, 0, 0}, 1);
  shot.pointToGivePlayer = 15;
  Ref<PathedProjectile> alive(&shot);
  shot.TakeDamage(10, {0, 0}, &p.gameObject(), {0, 0, 0});
  Frame(dt);
  EXPECT_TRUE(alive) << "it cannot be hit unless it says so";
  shot.canBeKill = true;
  shot.TakeDamage(10, {0, 0}, &p.gameObject(), {0, 0, 0});
  Frame(dt);
  EXPECT_FALSE(alive);
  // Exactly 15 also shows that the ignored first hit gave nothing.
  EXPECT_EQ(run.Point, 15);
}

TEST_F(HazardTest, BreakableHazardTakesHitsUntilItsHealthRunsOut) {
  auto& barrel = scene().CreateObject("Barrel").AddComponent<SmartDamageObject>();
  barrel.health = 50;
  barrel.HurtEffect = Make({{"name", "Hurt"}, {"tag", "Hurt"}}, "Hurt");
  Ref<SmartDamageObject> alive(&barrel);
  Frame(dt);
  barrel.TakeDamage(30, {0, 0}, nullptr, {0, 0, 0});
  EXPECT_FLOAT_EQ(barrel.currentHealth, 20);
  EXPECT_EQ(FindGameObjectsWithTag("Hurt").size(), 1u);
  barrel.canBeHit = false;
  // With canBeHit off the 20 left from 50 - 30 must stay. The same 30 afterwards is more than what
  // is left, so the barrel dies: isDead is set within the call and the object is gone after the
  // next frame.
  barrel.TakeDamage(30, {0, 0}, nullptr, {0, 0, 0});
  EXPECT_FLOAT_EQ(barrel.currentHealth, 20);
  barrel.canBeHit = true;
  barrel.TakeDamage(30, {0, 0}, nullptr, {0, 0, 0});
  EXPECT_TRUE(barrel.isDead);
  Frame(dt);
  EXPECT_FALSE(alive);
}

}  // namespace
