#pragma once
// A small arena for the boss: the hazard scene's floor, player and level run, a boss with its sensor and
// attack order, and the screen health bar.
#include <functional>

#include "bosses/BOSS_1.h"
#include "bosses/Boss1AttackOrder.h"
#include "bosses/BossHealthbar.h"
#include "enemies/CheckTargetHelper.h"
#include "engine/ui/UiGroup.h"
#include "world/HazardScene.h"

namespace boss_test {

using player_test::kEnemies;
using player_test::kGround;
using player_test::kPlayerLayer;

class BossTest : public hazard_test::HazardTest {
 protected:
  /// A floor from x -20 to 20 at y 0, the player at `playerAt` (its centre) and a level run.
  Player& ArenaWithPlayer(engine::Vec2 playerAt) {
    Floor(-20, 20, 0);
    Player& p = MakePlayer(playerAt);
    game = &StartRun();
    return p;
  }

  /// The screen bar with its fill.
  BossHealthbar& ScreenBar() {
    auto& o = scene().CreateObject("BossBar");
    o.AddComponent<engine::UiGroup>();
    auto& fill = scene().CreateObject("Fill", &o);
    auto& bar = o.AddComponent<BossHealthbar>();
    bar.forceGroundSprite = &fill;
    return bar;
  }

  /// The boss centred at `at` (a 1 x 1.6 body), seeing the player within `sight` units either side.
  BOSS_1& MakeBoss(engine::Vec2 at, const std::function<void(BOSS_1&, Boss1AttackOrder&)>& configure = {},
                   float sight = 6) {
    auto& o = scene().CreateObject("Boss");
    o.SetLayer(kEnemies);
    o.SetPosition({at.x, at.y, 0});
    o.AddComponent<engine::BoxCollider2D>().SetSize({1, 1.6f});
    o.AddComponent<Controller2D>().collisionMask = engine::LayerMask::Of(kGround);
    auto& sensor = o.AddComponent<CheckTargetHelper>();
    sensor.checkTargetType = CheckTargetHelper::CheckTargetType::Box;
    sensor.size = {2 * sight, 4};
    sensor.targetLayer = engine::LayerMask::Of(kPlayerLayer);
    auto& centre = scene().CreateObject("Center", &o);
    auto& fist = scene().CreateObject("Fist", &o);
    fist.SetLocalPosition({0.8f, 0, 0});
    auto& boss = o.AddComponent<BOSS_1>();
    boss.centerPoint = &centre;
    boss.MeleePoint = &fist;
    boss.meleeDamageZone = 0.6f;
    auto& order = o.AddComponent<Boss1AttackOrder>();
    order.attackOrders = {{1, 1, {Attacks::None}}};
    if (configure) configure(boss, order);
    Frame(dt);  // first frame
    return boss;
  }

  /// The boss started and through its 1 s show-up.
  void StartFight(BOSS_1& boss) {
    boss.Play();
    RunFor(1.05f);
  }

  GameManager* game = nullptr;
};

}  // namespace boss_test
