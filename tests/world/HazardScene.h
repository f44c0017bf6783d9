#pragma once
// Small scenes for hazards: the player scene of the player tests, plus a level run, targets that count
// their hits, mirrors and templates made on the spot.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/GlobalValue.h"
#include "engine/base/Log.h"
#include "engine/object/SaveStore.h"
#include "engine/object/Template.h"
#include "player/DamageInterfaces.h"
#include "player/PlayerScene.h"

namespace hazard_test {

constexpr int kTargets = 13;
constexpr int kMirrors = 14;

/// Counts the hits it takes.
class HitCounter : public engine::Component, public ICanTakeDamage {
 public:
  void TakeDamage(int damage, engine::Vec2, engine::SceneObject*, engine::Vec3) override {
    ++hits;
    total += damage;
  }
  int hits = 0, total = 0;
};

class HazardTest : public player_test::PlayerSceneTest {
 protected:
  void SetUp() override {
    PlayerSceneTest::SetUp();
    engine::Layers::SetName(kTargets, "Targets");
    engine::Layers::SetName(kMirrors, "Mirrors");
    engine::SaveStore::Close();
    engine::SaveStore::DeleteAll();
    GlobalValue::Forget();
    engine::Templates::ClearCache();
    engine::Log::SetQuiet(true);
  }
  void TearDown() override {
    engine::Log::SetQuiet(false);
    PlayerSceneTest::TearDown();
    engine::Templates::ClearCache();
  }

  /// A level run in progress (its player is the scene's player, if made already).
  GameManager& StartRun() {
    auto& gm = scene().CreateObject("GameManager").AddComponent<GameManager>();
    gm.groundLayer = engine::LayerMask::Of(player_test::kGround);
    gm.playerLayer = engine::LayerMask::Of(player_test::kPlayerLayer);
    Frame(dt);
    gm.StartGame();
    return gm;
  }

  /// A target of `size` at `at` on the target layer that counts its hits.
  HitCounter& Target(engine::Vec2 at, float size = 0.5f) {
    auto& o = Box(at, {size, size}, "Untagged", kTargets);
    return o.AddComponent<HitCounter>();
  }

  /// A thin mirror of `length` centred at `at`, turned by `degrees`.
  engine::SceneObject& Mirror(engine::Vec2 at, float degrees, float length = 2) {
    auto& o = Box(at, {length, 0.1f}, "Untagged", kMirrors);
    o.SetLocalEulerAngles({0, 0, degrees});
    return o;
  }

  /// A template made from `data`, kept for the test.
  const engine::ObjectTemplate* Make(const nlohmann::json& data, const std::string& name) {
    std::vector<std::string> errors;
    templates_.push_back(engine::Templates::FromJson(data, name + ".json", errors));
    EXPECT_TRUE(errors.empty()) << errors.front();
    return templates_.back().get();
  }

  std::vector<std::unique_ptr<engine::ObjectTemplate>> templates_;
};

}  // namespace hazard_test
