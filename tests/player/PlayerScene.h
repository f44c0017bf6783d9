#pragma once
// Small scenes for the collision mover and the player: boxes, slopes and one-way platforms on named
// layers, a character with its collision box, and frame stepping with a fixed time step.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/base/Layers.h"
#include "engine/object/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/SpriteRenderer.h"
#include "player/Controller2D.h"
#include "player/Player.h"
#include "support/WorldFixture.h"

namespace player_test {

constexpr int kGround = 8;
constexpr int kPlayerLayer = 9;
constexpr int kPlatform = 10;
constexpr int kEnemies = 11;
constexpr int kIgnoreAll = 12;

inline float Tan(float degrees) {
  return std::tan(degrees * engine::kDeg2Rad);
}

class SceneTest : public testing_support::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    engine::PhysicsSettings::ResetToDefaults();  // built-in layer names, every layer touching every layer
    engine::Layers::SetName(kGround, "Ground");
    engine::Layers::SetName(kPlayerLayer, "Player");
    engine::Layers::SetName(kPlatform, "Platform");
    engine::Layers::SetName(kEnemies, "Enemies");
    engine::Layers::SetName(kIgnoreAll, "IgnoreAll");
    engine::Physics::Reset();
  }
  void TearDown() override {
    WorldTest::TearDown();
    engine::PhysicsSettings::ResetToDefaults();
  }

  /// A solid box centred at `centre` on the ground layer.
  engine::SceneObject& Box(engine::Vec2 centre, engine::Vec2 size, const std::string& tag = "Untagged",
                           int layer = kGround) {
    auto& o = scene().CreateObject("Box");
    o.tag = tag;
    o.SetLayer(layer);
    o.SetPosition({centre.x, centre.y, 0});
    o.AddComponent<engine::BoxCollider2D>().SetSize(size);
    return o;
  }
  /// A box whose top edge is at `top`, spanning x from `left` to `right`, 1 unit deep.
  engine::SceneObject& Floor(float left, float right, float top, const std::string& tag = "Untagged") {
    return Box({(left + right) / 2, top - 0.5f}, {right - left, 1}, tag);
  }
  /// A slope of `degrees` whose low end is at (x0, y0); it rises to the right over `run` units when
  /// `risesRight`, else it rises to the left from (x0, y0) (the surface falls away to the right).
  engine::SceneObject& Slope(float x0, float y0, float degrees, float run, bool risesRight) {
    auto& o = scene().CreateObject("Slope");
    o.SetLayer(kGround);
    float rise = run * Tan(degrees);
    std::vector<engine::Vec2> points;
    if (risesRight)
      points = {{x0, y0}, {x0 + run, y0}, {x0 + run, y0 + rise}};
    else
      points = {{x0 - run, y0}, {x0, y0}, {x0 - run, y0 + rise}};
    o.AddComponent<engine::PolygonCollider2D>().SetPoints(points);
    return o;
  }

  /// A character box of `size` centred at `centre`, with a Controller2D colliding with the ground.
  Controller2D& Mover(engine::Vec2 centre, engine::Vec2 size = {0.5f, 1}) {
    auto& o = scene().CreateObject("Mover");
    o.SetLayer(kPlayerLayer);
    o.SetPosition({centre.x, centre.y, 0});
    o.AddComponent<engine::BoxCollider2D>().SetSize(size);
    auto& c = o.AddComponent<Controller2D>();
    c.collisionMask = engine::LayerMask::Of(kGround);
    return c;
  }

  void Frame(float dt) { testing_support::StepWorld(dt); }
  void Frames(int n, float dt) {
    for (int i = 0; i < n; ++i) Frame(dt);
  }
};

inline engine::Vec2 Pos(const engine::Component& c) {
  return c.gameObject().position().xy();
}

/// A scene with a player character: a 0.5 x 1 box with a Controller2D against the ground layer, a
/// sprite, an animator whose states are named after the player's triggers, and the two wall probes.
class PlayerSceneTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    std::vector<std::string> errors;
    nlohmann::json parameters = nlohmann::json::array();
    for (const char* f : {"speed", "height_speed"}) parameters.push_back({{"name", f}, {"type", "float"}});
    for (const char* b : {"isGrounded", "isWall", "isDogging", "isUsingShield"})
      parameters.push_back({{"name", b}, {"type", "bool"}});
    nlohmann::json states = nlohmann::json::array({{{"name", "idle"}, {"length", 100}}});
    nlohmann::json transitions = nlohmann::json::array();
    for (const char* t : {"doubleJump", "sitDown", "hurt", "dead", "reset"}) {
      parameters.push_back({{"name", t}, {"type", "trigger"}});
      states.push_back({{"name", t}, {"length", 100}});
      transitions.push_back({{"from", "Any"}, {"to", t}, {"conditions", {{{"parameter", t}}}}});
    }
    nlohmann::json data = {{"parameters", parameters},
                           {"defaultState", "idle"},
                           {"states", states},
                           {"transitions", transitions}};
    animation = engine::AnimatorController::FromJson(data, "test_player", "test_player.json", errors);
    ASSERT_TRUE(animation) << (errors.empty() ? "" : errors.front());
  }

  /// The player centred at `centre`; `configure` sets designer fields before its first frame.
  template <class Configure>
  Player& MakePlayer(engine::Vec2 centre, Configure configure) {
    auto& o = scene().CreateObject("Player");
    o.SetLayer(kPlayerLayer);
    o.SetPosition({centre.x, centre.y, 0});
    o.AddComponent<engine::BoxCollider2D>().SetSize({0.5f, 1});
    o.AddComponent<Controller2D>().collisionMask = engine::LayerMask::Of(kGround);
    auto& sprite = o.AddComponent<engine::SpriteRenderer>();
    o.AddComponent<engine::Animator>().SetController(animation.get());
    auto& up = scene().CreateObject("CheckWallUp", &o);
    up.SetLocalPosition({0, 0.3f, 0});
    auto& down = scene().CreateObject("CheckWallDown", &o);
    down.SetLocalPosition({0, -0.3f, 0});
    auto& p = o.AddComponent<Player>();
    p.checkWallUp = &up;
    p.checkWallDown = &down;
    p.wallLayer = engine::LayerMask::Of(kGround);
    p.imageCharacterSprite = &sprite;
    p.maxHealth = 100;
    configure(p);
    Frame(dt);  // first frame: jump physics, health
    p.IPlay();
    return p;
  }
  Player& MakePlayer(engine::Vec2 centre) {
    return MakePlayer(centre, [](Player&) {});
  }

  /// Runs frames until `done` holds or `maxSeconds` pass; returns the seconds run.
  template <class Done>
  float RunUntil(Done done, float maxSeconds) {
    float t = 0;
    while (!done() && t < maxSeconds) {
      Frame(dt);
      t += dt;
    }
    return t;
  }
  void RunFor(float seconds) {
    for (float t = 0; t < seconds - dt * 0.5f; t += dt) Frame(dt);
  }
  static std::string State(const Player& p) { return p.anim ? p.anim->currentStateName() : ""; }

  float dt = 1.0f / 60.0f;
  std::unique_ptr<engine::AnimatorController> animation;
};

}  // namespace player_test
