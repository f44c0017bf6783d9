// Hazards that act on touching the player: deadly zones (and god mode's passable obstacles), flame jets
// that hurt once per burst, and trigger-woken hazards reached through the player's own contacts.
#include <gtest/gtest.h>

#include "HazardScene.h"
#include "engine/physics/Collider2D.h"
#include "world/FlameFire.h"
#include "world/KillPlayerOnTouch.h"
#include "world/TriggerObstacles.h"

using namespace engine;
using namespace hazard_test;

namespace {

// Drives hazard components against a player by calling their trigger callbacks by hand, so the
// tested contact does not depend on physics reporting an overlap. The deadly zone is tried through
// a table of god-mode settings and then on an enemy. The flame jet gets a stay call after each
// frame, and the trigger obstacles are reached through the player's own callback.
struct ZoneCase {
  const char* name;
  bool godMode;
  GodObstacles obstacles;
  bool expectRunEnded;
};

class DeadlyZone : public HazardTest, public ::testing::WithParamInterface<ZoneCase> {};

TEST_P(DeadlyZone, EndsTheRunUnlessGodModePassesObstacles) {
  const ZoneCase& c = GetParam();
  Floor(-5, 5, 0);
  Player& p = MakePlayer({0, 0.5f});
  GameManager& run = StartRun();
  p.GodMode = c.godMode;
  p.godObstacles = c.obstacles;
  auto& zone = Box({0, 0.5f}, {1, 1}, "Untagged", kTargets).AddComponent<KillPlayerOnTouch>();
  Frame(dt);
  zone.OnTriggerEnter2D(*p.gameObject().GetComponent<Collider2D>());
  Frame(dt);
  // Any state but Playing counts as an ended run, so the check does not depend on which end state
  // follows.
  EXPECT_EQ(run.State != GameState::Playing, c.expectRunEnded);
  EXPECT_EQ(p.isDead, c.expectRunEnded);
}

// The first two cases share the same godObstacles value and differ only in god mode, so Through
// alone protects nobody. The third shows that god mode alone does not either.
INSTANTIATE_TEST_SUITE_P(Cases, DeadlyZone,
                         ::testing::Values(ZoneCase{"Mortal", false, GodObstacles::Through, true},
                                           ZoneCase{"GodModePassesThrough", true, GodObstacles::Through,
                                                    false},
                                           ZoneCase{"GodModeStillKilled", true, GodObstacles::GetKill, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HazardTest, DeadlyZoneRemovesEnemiesOnlyWhenToldTo) {
  auto& zone = Box({0, 0}, {1, 1}, "Untagged", kTargets).AddComponent<KillPlayerOnTouch>();
  HitCounter& enemy = Target({0, 0});
  Frame(dt);
  zone.OnTriggerEnter2D(*enemy.gameObject().GetComponent<Collider2D>());
  EXPECT_TRUE(enemy.gameObject().activeSelf());
  zone.killEnemies = true;
  // The same contact is repeated with just the flag changed, so the enemy going inactive is due to
  // killEnemies.
  zone.OnTriggerEnter2D(*enemy.gameObject().GetComponent<Collider2D>());
  EXPECT_FALSE(enemy.gameObject().activeSelf());
}

TEST_F(HazardTest, FlameJetHurtsAtMostOncePerBurst) {
  Floor(-5, 5, 0);
  Player& p = MakePlayer({0, 0.5f}, [](Player& pl) { pl.rateGetDmg = 0; });  // no blink to hide a second hit
  auto& flame = Box({0, 0.5f}, {1, 2}, "Untagged", kTargets).AddComponent<FlameFire>();
  flame.fireRate = 1;
  flame.damageToPlayer = 20;
  auto& body = *p.gameObject().GetComponent<Collider2D>();
  // Gives the jet one stay call per frame, as a body resting inside it would. Many of them fall
  // into a single burst, which is what puts the limit of one hit to the test.
  auto stayFor = [&](float seconds) {
    for (float t = 0; t < seconds; t += dt) {
      Frame(dt);
      flame.OnTriggerStay2D(body);
    }
  };
  // 0.9 s ends short of the 1 s fireRate, so health is still 100. The next 0.5 s brings the total
  // to 1.4 s, past the start of the burst, and 100 - 20 leaves 80.
  stayFor(0.9f);
  EXPECT_EQ(p.Health(), 100) << "no burst yet";
  stayFor(0.5f);
  EXPECT_EQ(p.Health(), 80) << "one hit for the whole burst";
  // Called by hand to end the burst; the further 1 s then brings one more hit, and 80 - 20 gives
  // 60.
  flame.Stopped();
  stayFor(1.0f);
  EXPECT_EQ(p.Health(), 60) << "the next burst hurts again";
}

TEST_F(HazardTest, PlayerWakesTriggerObstaclesOnce) {
  Floor(-5, 5, 0);
  Player& p = MakePlayer({0, 0.5f});
  auto& trigger = Box({0, 0.5f}, {1, 1}, "Untagged", kTargets);
  trigger.GetComponent<BoxCollider2D>()->SetIsTrigger(true);
  auto& sleeper = Box({3, 3}, {0.5f, 0.5f});
  auto& behaviour = sleeper.AddComponent<HitCounter>();
  auto& obstacles = trigger.AddComponent<TriggerObstacles>();
  obstacles.targets = {&sleeper};
  obstacles.Awake();  // as when made from a template: the targets are named before it wakes
  Frame(dt);
  EXPECT_FALSE(sleeper.activeSelf());
  EXPECT_FALSE(behaviour.enabled());
  EXPECT_TRUE(sleeper.GetComponent<BoxCollider2D>()->enabled()) << "its collider stays as authored";

  // Enters through the player's callback and not the trigger's, so the way from the player to
  // TriggerObstacles is covered as well.
  p.OnTriggerEnter2D(*trigger.GetComponent<Collider2D>());
  EXPECT_TRUE(obstacles.isWorked);
  EXPECT_TRUE(sleeper.activeSelf());
  EXPECT_TRUE(behaviour.enabled());
}

}  // namespace
