// The item templates as the game ships them, with the shipped character and the game's layers: drops
// from an enemy's table land and are taken, the magnet pulls coins, and bad data is refused by name.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/GlobalValue.h"
#include "enemies/Enemy.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Log.h"
#include "engine/base/Resources.h"
#include "engine/object/Object.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/Template.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSettings.h"
#include "player/Player.h"
#include "support/WorldFixture.h"
#include "world/EnemySpawnItem.h"
#include "world/ItemType.h"
#include "world/Magnet.h"
#include "world/ScrollItem.h"

using namespace engine;

namespace {

// Builds small levels out of the shipped templates and settings, runs physics and components in
// fixed steps of 1/60 s, and looks at what becomes of the items. SetUp points global state (asset
// roots, template cache, physics settings, saved values) at the shipped data, and TearDown undoes
// that for later tests. Hero makes the floor, the character and a started GameManager, and Place
// adds further templates around them. The two tests of bad data take no steps, as they read the
// messages from loading and from DataProblem.
constexpr float kDt = 1.0f / 60.0f;

class ShippedItemsTest : public testing_support::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // The roots are global, so the old ones are kept for TearDown; otherwise later tests in the
    // same process would go on looking in the shipped assets.
    previousRoots_ = Resources::Roots();
    Resources::SetRoots({std::filesystem::path(INKBLADE_ASSETS)});
    AudioLibrary::SetRoots({std::filesystem::path(INKBLADE_ASSETS)});
    // Cleared after the roots change, so that a template cached from other roots is not handed out
    // under the same path.
    Templates::ClearCache();
    std::string error;
    // A fatal failure here makes GoogleTest skip the test body but still call TearDown, so the
    // roots set above are put back.
    ASSERT_TRUE(PhysicsSettings::Load(INKBLADE_ASSETS "/settings/physics.json", error)) << error;
    Physics::Reset();
    Log::SetQuiet(true);
    GlobalValue::Forget();  // no store: values live in memory for the test
  }
  void TearDown() override {
    // The world goes first, while the templates and settings its objects were made with are still
    // in place.
    WorldTest::TearDown();
    Templates::ClearCache();
    Resources::SetRoots(previousRoots_);
    AudioLibrary::SetRoots({});
    PhysicsSettings::ResetToDefaults();
    Log::SetQuiet(false);
    GlobalValue::Forget();
  }

  /// The shipped character standing at `x` on a long floor, in a running level.
  Player& Hero(float x) {
    auto& floor = scene().CreateObject("Floor");
    floor.SetLayer(*Layers::NameToLayer("Ground"));
    // Centre -0.5 and height 1 put the floor's top at y = 0, and the width of 60 spans x from -30
    // to 30. The character is placed 0.01 above the top.
    floor.SetPosition({0, -0.5f, 0});
    floor.AddComponent<BoxCollider2D>().SetSize({60, 1});
    SceneObject* o = Instantiate(*Templates::Get("Characters/Inkblade"), Vec3{x, 0.01f, 0});
    auto& gm = scene().CreateObject("GameManager").AddComponent<GameManager>();
    Step();
    gm.StartGame();
    return *o->GetComponent<Player>();
  }
  SceneObject& Place(const char* path, Vec2 at) {
    const ObjectTemplate* t = Templates::Get(path);
    EXPECT_NE(t, nullptr) << path;
    return *Instantiate(*t, Vec3{at.x, at.y, 0});
  }
  static void Step() {
    // Physics goes first, so the positions of this step are ready when the world's components
    // update.
    Physics::Simulate(kDt);
    testing_support::StepWorld(kDt);
  }
  static void StepFor(float seconds) {
    // Half a step of slack absorbs the rounding in the summed t. For 0.1 s the limit is about
    // 0.0917, so t runs from 0 to about 0.0833 and exactly six steps are made.
    for (float t = 0; t < seconds - kDt * 0.5f; t += kDt) Step();
  }
  // Counts pickups by their ItemType, whichever template they came from.
  static int Dropped() { return int(FindObjectsOfType<ItemType>().size()); }

 private:
  std::vector<std::filesystem::path> previousRoots_;
};

TEST_F(ShippedItemsTest, ACoinDroppedOnThePlayerIsTakenOnItsWayDownAndOneBesideItLands) {
  Hero(0);
  GlobalValue::SetSavedCoins(0);
  auto& enemy = scene().CreateObject("Enemy");
  auto& loot = enemy.AddComponent<EnemySpawnItem>();
  // With the chance rolls off, the sure drop is the only one left, which makes the count exactly
  // 1.
  loot.useSpawn = false;
  loot.forceSpawnRandomItem = {Templates::Get("Items/Coin")};
  // There is no sideways part, so the coin falls back to where it started, onto the hero at x = 0.
  loot.spawnForce = {0, 4};
  loot.SpawnItem();
  ASSERT_EQ(Dropped(), 1);
  StepFor(2);
  EXPECT_EQ(GlobalValue::SavedCoins(), 1) << "it fell back through the player";

  // Six units away the hero does not touch the drop, so the second coin can land and the saved
  // total stays at 1.
  enemy.SetPosition({6, 0, 0});
  loot.SpawnItem();
  // The first coin has been taken by now, so the one ItemType left is the new coin and front()
  // finds it.
  ObjectRef coin(FindObjectsOfType<ItemType>().front() ? &FindObjectsOfType<ItemType>().front()->gameObject()
                                                       : nullptr);
  StepFor(2);
  ASSERT_TRUE(coin);
  EXPECT_NEAR(coin->position().y, 0.3f, 0.05f) << "it lies on the floor";
  EXPECT_NEAR(coin->position().x, 6, 0.05f) << "tossed straight up";
  EXPECT_EQ(GlobalValue::SavedCoins(), 1);
}

TEST_F(ShippedItemsTest, TheDropTableRollsItsChanceDropsAndAlwaysMakesTheSureOnes) {
  struct Case {
    bool useSpawn;
    int rolls;
    float chance;
    bool useForce;
    // In order: 3 certain rolls plus the sure drop make 4; 3 rolls at chance 0 leave just the sure
    // one; 2 certain rolls without it make 2; and useSpawn off stops the rolls even at chance 1,
    // giving 0.
    int expect;
  } cases[] = {{true, 3, 1, true, 4}, {true, 3, 0, true, 1}, {true, 2, 1, false, 2}, {false, 3, 1, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rolls) + " rolls at " + std::to_string(c.chance));
    // Drops from the previous case would still be counted, so each case begins with an emptied
    // world.
    World::Get().Reset();
    auto& loot = scene().CreateObject("Enemy").AddComponent<EnemySpawnItem>();
    loot.useSpawn = c.useSpawn;
    loot.spawnNumber = c.rolls;
    loot.chanceSpawn = c.chance;
    loot.useForceSpawnItem = c.useForce;
    loot.randomChanceItem = {Templates::Get("Items/Heart"), Templates::Get("Items/Darts")};
    loot.forceSpawnRandomItem = {Templates::Get("Items/Coin")};
    loot.SpawnItem();
    EXPECT_EQ(Dropped(), c.expect);
    for (const ItemType* item : FindObjectsOfType<ItemType>()) {
      EXPECT_TRUE(item->gravity) << "every drop is tossed";
      // spawnForce is not set in this test, so 3 is the upward part of its default.
      EXPECT_EQ(item->forceSpawn.y, 3) << "with the table's push";
    }
  }
}

TEST_F(ShippedItemsTest, AnEnemyDropsItsLootWhenItDies) {
  // Nine units from the dummy, the hero cannot take the coin before it is examined.
  Hero(-6);
  SceneObject& dummy = Place("Enemies/TrainingDummy", {3, 0});
  auto& loot = dummy.AddComponent<EnemySpawnItem>();
  loot.useSpawn = false;
  loot.forceSpawnRandomItem = {Templates::Get("Items/Coin")};
  StepFor(0.2f);
  ASSERT_EQ(Dropped(), 0);
  // The drop is made inside this call. Count and position are read without a step in between, so
  // the coin has not begun to move and must be exactly at (3, 1).
  dummy.GetComponent<Enemy>()->TakeDamage(1000, {0, 0}, nullptr, Vec3{3, 1, 0});
  ASSERT_EQ(Dropped(), 1);
  const ItemType& coin = *FindObjectsOfType<ItemType>().front();
  EXPECT_TRUE(coin.gravity);
  EXPECT_NEAR(coin.gameObject().position().x, 3, 1e-4f);
  EXPECT_NEAR(coin.gameObject().position().y, 1, 1e-4f) << "one unit over the enemy";
}

TEST_F(ShippedItemsTest, TheMagnetPullsTheLevelsCoinsToThePlayer) {
  Player& p = Hero(0);
  GlobalValue::SetSavedCoins(0);
  Place("Items/Magnet", {0, 0});
  // Placed on the hero, so that the first steps bring the touch that switches the magnet on.
  Place("Items/MagnetItem", {0, 0.5f});
  // The farthest of these is about 3.8 from the magnet at the origin (3.5 across, 1.5 up), against
  // about 9.1 for the coin at x = 9.
  for (float x : {2.5f, 3.5f, -3.f}) Place("Items/Coin", {x, 1.5f});
  ObjectRef far(&Place("Items/Coin", {9, 1.5f}));
  StepFor(0.1f);
  ASSERT_TRUE(Magnet::Instance && Magnet::Instance->isWorking);
  StepFor(2);
  EXPECT_EQ(GlobalValue::SavedCoins(), 3);
  EXPECT_TRUE(far) << "beyond the magnet's reach";
  EXPECT_NEAR(p.gameObject().position().x, 0, 0.01f) << "the player did not move to them";
}

TEST_F(ShippedItemsTest, BadItemDataIsRefusedNamingTheField) {
  struct Case {
    nlohmann::json component;
    const char* field;
  };
  // The cases cover an unknown word, a negative amount, an ID too high and one too low, text where
  // a number belongs, and a chance above 1.
  const std::vector<Case> cases = {
      {{{"type", "ItemType"}, {"itemType", "gem"}}, "itemType"},
      {{{"type", "ItemType"}, {"amount", -1}}, "amount"},
      {{{"type", "ScrollItem"}, {"ID", 12}}, "ID"},
      {{{"type", "ScrollItem"}, {"ID", 0}}, "ID"},
      {{{"type", "MagnetItem"}, {"timeUse", "long"}}, "timeUse"},
      {{{"type", "EnemySpawnItem"}, {"chanceSpawn", 1.5}}, "chanceSpawn"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.component.dump());
    nlohmann::json data = {{"name", "Loot"}, {"components", {c.component}}};
    std::vector<std::string> errors;
    auto t = Templates::FromJson(data, "loot.json", errors);
    // Has to be fatal, since front() on an empty list is undefined. The first message must then
    // name the file, the object and the field.
    ASSERT_FALSE(errors.empty());
    const std::string& e = errors.front();
    EXPECT_NE(e.find("loot.json"), std::string::npos) << e;
    EXPECT_NE(e.find("Loot"), std::string::npos) << e;
    EXPECT_NE(e.find(c.field), std::string::npos) << e;
  }
}

TEST_F(ShippedItemsTest, ADropTableOfThingsThatAreNoPickupsIsReported) {
  auto& loot = scene().CreateObject("Enemy").AddComponent<EnemySpawnItem>();
  // The coin in front is valid, so the report shows that the check goes on past the first entry.
  loot.forceSpawnRandomItem = {Templates::Get("Items/Coin"), Templates::Get("Effects/Pickup")};
  EXPECT_EQ(loot.DataProblem(),
            "EnemySpawnItem.forceSpawnRandomItem: 'Effects/Pickup' is no pickup (it has no ItemType)");
  loot.forceSpawnRandomItem = {Templates::Get("Items/Coin"), nullptr};
  EXPECT_EQ(loot.DataProblem(), "") << "an empty entry is skipped";
}

}  // namespace
