#pragma once
// Small scenes for enemies: the game's layers and templates, an enemy that counts its deaths and
// knock-backs, a companion that records what the enemy asks of it, and effect templates to count.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "enemies/Enemy.h"
#include "enemies/EnemyCompanions.h"
#include "enemies/HealthBarEnemyNew.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Layers.h"
#include "engine/base/Log.h"
#include "engine/base/Resources.h"
#include "engine/object/Object.h"
#include "engine/object/Pool.h"
#include "engine/object/Template.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSettings.h"
#include "support/WorldFixture.h"

namespace enemy_test {

constexpr float kFrame = 1.0f / 60.0f;

/// An enemy that counts what the base calls on it.
class TestEnemy : public Enemy {
 public:
  int dies = 0, knockBacks = 0;
  engine::Vec2 lastKnockBack;
  void Die() override {
    ++dies;
    Enemy::Die();
  }
  void KnockBack(engine::Vec2 force) override {
    ++knockBacks;
    lastKnockBack = force;
  }
  static void Declare(engine::TypeBuilder<TestEnemy>& t) { t.Inherit<Enemy>(); }
};

/// Stands in for the bomber's attack, the loot dropper and the shaking effect.
class CompanionProbe : public engine::Component,
                       public IBomberBlowUp,
                       public ISpawnItem,
                       public IShakingHelper {
 public:
  int blowUps = 0, drops = 0, shakes = 0, stops = 0;
  void BlowUp() override { ++blowUps; }
  void SpawnItem() override { ++drops; }
  void DoShake(bool loop) override { shakes += loop ? 1 : 0; }
  void StopShake() override { ++stops; }
};

class EnemyTest : public testing_support::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    engine::Resources::SetRoots({INKBLADE_ASSETS});
    engine::AudioLibrary::SetRoots({INKBLADE_ASSETS});
    std::string error;
    ASSERT_TRUE(engine::PhysicsSettings::Load(std::string(INKBLADE_ASSETS) + "/settings/physics.json", error))
        << error;
    engine::Templates::ClearCache();
    engine::Physics::Reset();
    engine::Log::SetQuiet(true);
  }
  void TearDown() override {
    engine::Log::SetQuiet(false);
    WorldTest::TearDown();
    engine::Templates::ClearCache();
    engine::AudioLibrary::SetRoots({});
    engine::PhysicsSettings::ResetToDefaults();
  }

  static int Layer(const char* name) { return *engine::Layers::NameToLayer(name); }
  static engine::LayerMask Mask(const char* name) { return engine::LayerMask::Of(Layer(name)); }

  /// An enemy at `at` configured by `configure` before its first frame, which has run on return.
  TestEnemy& MakeEnemy(const std::function<void(TestEnemy&)>& configure = {}, engine::Vec2 at = {}) {
    auto& o = scene().CreateObject("Enemy");
    o.SetLayer(Layer("Enemies"));
    o.SetPosition({at.x, at.y, 0});
    o.AddComponent<Controller2D>();
    probe = &o.AddComponent<CompanionProbe>();
    auto& e = o.AddComponent<TestEnemy>();
    if (configure) configure(e);
    Frames(2);  // its first frame, then its health bar's
    return e;
  }

  /// A template of one object with `tag`, kept for the test.
  const engine::ObjectTemplate* Effect(const std::string& tag) {
    std::vector<std::string> errors;
    effects_.push_back(engine::Templates::FromJson({{"name", tag}, {"tag", tag}}, tag + ".json", errors));
    EXPECT_TRUE(errors.empty()) << errors[0];
    return effects_.back().get();
  }
  static int Tagged(const std::string& tag) { return int(engine::FindGameObjectsWithTag(tag).size()); }

  /// A solid box centred at `centre` on `layer`.
  engine::SceneObject& Box(engine::Vec2 centre, engine::Vec2 size, const char* layer, bool trigger = false) {
    auto& o = scene().CreateObject(layer);
    o.SetLayer(Layer(layer));
    o.SetPosition({centre.x, centre.y, 0});
    auto& box = o.AddComponent<engine::BoxCollider2D>();
    box.SetSize(size);
    box.SetIsTrigger(trigger);
    return o;
  }

  static void Frames(int n) {
    for (int i = 0; i < n; ++i) testing_support::StepWorld(kFrame);
  }
  /// Frames until `done` holds (at most `limit` seconds); the seconds that took.
  static float SecondsUntil(const std::function<bool()>& done, float limit = 10) {
    int frames = 0;
    while (!done() && frames * kFrame < limit) {
      testing_support::StepWorld(kFrame);
      ++frames;
    }
    return frames * kFrame;
  }
  static float BarFraction(const Enemy& e) {
    return e.healthBar ? e.healthBar->healthBar->localScale().x : -1;
  }

  CompanionProbe* probe = nullptr;
  std::vector<std::unique_ptr<engine::ObjectTemplate>> effects_;
};

}  // namespace enemy_test
