#pragma once
// A player on a floor in a level run over a real store in a temporary save folder, with the pickups of
// the level and one physics step plus one frame at a time.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/DefaultValue.h"
#include "core/GameManager.h"
#include "core/GlobalValue.h"
#include "core/LevelMapType.h"
#include "engine/base/Log.h"
#include "engine/object/SaveStore.h"
#include "engine/object/TypeRegistry.h"
#include "engine/physics/PhysicsSettings.h"
#include "player/PlayerScene.h"
#include "world/ItemType.h"

namespace world_test {

constexpr int kItem = 13;

constexpr int kTrigger = 14;

class ItemSceneTest : public player_test::PlayerSceneTest {
 protected:
  void SetUp() override {
    PlayerSceneTest::SetUp();
    engine::Layers::SetName(kItem, "Item");
    engine::Layers::SetName(kTrigger, "Trigger");
    // As in the game: what is on "IgnoreAll" meets the ground only.
    for (int layer = 0; layer < 32; ++layer)
      if (layer != player_test::kGround)
        engine::PhysicsSettings::IgnoreLayerCollision(player_test::kIgnoreAll, layer);
    engine::Log::SetQuiet(true);
    OpenStore();
    GlobalValue::levelPlaying = 1;
  }
  void TearDown() override {
    PlayerSceneTest::TearDown();
    engine::SaveStore::Close();
    GlobalValue::Forget();
    GlobalValue::levelPlaying = -1;
    LevelManager::overrideLevel = nullptr;
    engine::Log::SetQuiet(false);
    std::filesystem::remove_all(Dir());
  }

  static std::filesystem::path Dir() {
    return std::filesystem::temp_directory_path() /
           ("inkblade-items-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  void OpenStore() {
    ASSERT_TRUE(engine::SaveStore::Open(Dir() / "progress.db"));
    GlobalValue::Forget();
  }
  /// Closes the store and opens it again from the file, so what is read was really written.
  void ReopenStore() {
    engine::SaveStore::Close();
    OpenStore();
  }

  /// A player standing on a floor at x 0 (its box centred 0.5 above the floor), in a running level.
  Player& PlayerOnFloor() {
    Floor(-20, 20, 0);
    Player& p = MakePlayer({0, 0.5f});
    auto& gm = scene().CreateObject("GameManager").AddComponent<GameManager>();
    gm.groundLayer = engine::LayerMask::Of(player_test::kGround);
    Frame(dt);
    gm.StartGame();
    return p;
  }
  DefaultValue& Defaults() { return scene().CreateObject("Defaults").AddComponent<DefaultValue>(); }

  /// A pickup with a round trigger of radius 0.3 at `at`.
  ItemType& Item(engine::Vec2 at, ItemType::Type type = ItemType::Type::coin, int amount = 1) {
    auto& o = scene().CreateObject("Item");
    o.SetLayer(kItem);
    if (type == ItemType::Type::coin) o.tag = "Coin";
    o.SetPosition({at.x, at.y, 0});
    o.AddComponent<engine::CircleCollider2D>().SetRadius(0.3f);
    auto& item = o.AddComponent<ItemType>();
    item.itemType = type;
    item.amount = amount;
    return item;
  }
  /// A trigger box carrying `T`, for the pickups that watch their own trigger.
  template <class T>
  T& Pickup(engine::Vec2 at) {
    auto& o = scene().CreateObject("Pickup");
    o.SetLayer(kItem);
    o.SetPosition({at.x, at.y, 0});
    o.AddComponent<engine::BoxCollider2D>().SetSize({0.5f, 0.5f});
    o.GetComponent<engine::BoxCollider2D>()->SetIsTrigger(true);
    return o.AddComponent<T>();
  }
  static engine::Collider2D& BodyOf(engine::Component& c) {
    return *c.gameObject().GetComponent<engine::Collider2D>();
  }

  /// One physics step with its contacts, then one frame.
  void Step() {
    engine::Physics::Simulate(dt);
    Frame(dt);
  }
  void StepFor(float seconds) {
    for (float t = 0; t < seconds - dt * 0.5f; t += dt) Step();
  }
};

}  // namespace world_test
