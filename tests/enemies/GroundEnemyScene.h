#pragma once
// A strip of ground with a running level: a game in the Playing state, a player standing still far to the
// left, and ground enemies made on the ground.
#include "core/GameManager.h"
#include "enemies/CheckTargetHelper.h"
#include "enemies/EnemyGrounded.h"
#include "enemies/EnemyScene.h"
#include "enemies/SmartEnemyGrounded.h"
#include "player/Player.h"

namespace enemy_test {

class GroundEnemyTest : public EnemyTest {
 protected:
  void SetUp() override {
    EnemyTest::SetUp();
    game = &scene().CreateObject("GameManager").AddComponent<GameManager>();
    game->playerLayer = Mask("Player");
    auto& hero = scene().CreateObject("Hero");
    hero.SetLayer(Layer("Player"));
    hero.SetPosition({-40, 0.7f, 0});
    hero.AddComponent<engine::BoxCollider2D>().SetSize({0.6f, 1.4f});
    hero.AddComponent<Controller2D>();
    player = &hero.AddComponent<Player>();
    game->Player = player;
    Frames(1);
    player->SetEnabled(false);  // holds still where it stands
    player->IPlay();
    game->State = GameState::Playing;
  }
  void TearDown() override {
    EnemyTest::TearDown();
    GameManager::Instance = nullptr;
  }

  /// Flat ground whose top is y = 0, from x = `left` to `right`.
  engine::SceneObject& Ground(float left = -30, float right = 30) {
    return Box({(left + right) / 2, -0.5f}, {right - left, 1}, "Ground");
  }
  void PlayerAt(engine::Vec2 at) { player->gameObject().SetPosition({at.x, at.y, 0}); }

  /// A configurable enemy standing at `at`, set by `configure` before its first frame.
  SmartEnemyGrounded& MakeSmart(const std::function<void(SmartEnemyGrounded&)>& configure = {},
                                engine::Vec2 at = {}) {
    auto& o = scene().CreateObject("Smart");
    o.SetLayer(Layer("Enemies"));
    o.SetPosition({at.x, at.y, 0});
    o.AddComponent<engine::BoxCollider2D>().SetSize({0.8f, 1.2f});
    o.GetComponent<engine::BoxCollider2D>()->SetOffset({0, 0.6f});
    o.AddComponent<Controller2D>().collisionMask = Mask("Ground");
    auto& e = o.AddComponent<SmartEnemyGrounded>();
    e.startAction = STARTACTION::PATROL;
    if (configure) configure(e);
    Frames(2);
    return e;
  }

  EnemyGrounded& MakeGrounded(const std::function<void(EnemyGrounded&)>& configure = {},
                              engine::Vec2 at = {}) {
    auto& o = scene().CreateObject("Grounded");
    o.SetLayer(Layer("Enemies"));
    o.SetPosition({at.x, at.y, 0});
    o.AddComponent<engine::BoxCollider2D>().SetSize({0.8f, 1.2f});
    o.GetComponent<engine::BoxCollider2D>()->SetOffset({0, 0.6f});
    o.AddComponent<Controller2D>().collisionMask = Mask("Ground");
    auto& e = o.AddComponent<EnemyGrounded>();
    if (configure) configure(e);
    Frames(2);
    return e;
  }

  /// A sensor on `e`'s object that looks for the player ahead.
  static void GiveEyes(engine::Component& e, float distance = 6) {
    auto& eyes = e.gameObject().AddComponent<CheckTargetHelper>();
    eyes.targetLayer = Mask("Player");
    eyes.detectDistance = distance;
    eyes.width = 2;
    eyes.numberLineCheck = 4;
  }

  /// The turns of a patrol over `seconds`: where each happened and how long the enemy waited before it.
  struct Turn {
    float x, waited;
  };
  template <class E>
  static std::vector<Turn> Turns(E& e, float seconds) {
    std::vector<Turn> turns;
    float waited = 0;
    engine::Vec2 direction = e._direction;
    for (int i = 0; i * kFrame < seconds; ++i) {
      Frames(1);
      if (e.isWaiting) waited += kFrame;
      if (e._direction != direction) {
        turns.push_back({X(e), waited});
        waited = 0;
        direction = e._direction;
      }
    }
    return turns;
  }

  static float X(const engine::Component& c) { return c.gameObject().position().x; }
  static float Y(const engine::Component& c) { return c.gameObject().position().y; }

  GameManager* game = nullptr;
  Player* player = nullptr;
};

}  // namespace enemy_test
