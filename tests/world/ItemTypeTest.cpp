// The simple pickups: what each gives, once; tossed drops that cannot be taken while rising; coins that
// stay saved through a death.
#include <gtest/gtest.h>

#include "engine/object/ObjectRef.h"
#include "engine/object/Scene.h"
#include "engine/physics/Rigidbody2D.h"
#include "player/RangeAttack.h"
#include "world/ItemScene.h"

using namespace engine;
using world_test::ItemSceneTest;

namespace {

class ItemTypeTest : public ItemSceneTest {};

// One pickup and what it should change. Coins and health are compared as differences from the
// starting values, darts against a start of 0, and the last field serves as a flag: 3 darts per
// throw if set, otherwise 1.
struct GiftCase {
  const char* name;
  ItemType::Type type;
  int amount;
  int coins, darts, health, tripleDarts;  // the change each brings
};

class Gifts : public ItemTypeTest, public ::testing::WithParamInterface<GiftCase> {};

// The player touches the item with two of its colliders in one physics step: it is asked twice.
TEST_P(Gifts, ATouchGivesOnceEvenWhenAskedTwiceInAStep) {
  const GiftCase& g = GetParam();
  Player& p = PlayerOnFloor();
  p.rangeAttack = &p.gameObject().AddComponent<RangeAttack>();
  // The wound makes room for the heart's 20, which a player at full health could not show.
  p.TakeDamage(40, {0, 0}, nullptr, {0, 0, 0});
  GlobalValue::SetSavedCoins(10);
  GlobalValue::SetBullets(0);
  const int health = p.Health();

  ItemType& item = Item({0, 0.5f}, g.type, g.amount);
  ObjectRef object(&item.gameObject());
  Frame(dt);
  // Both calls come before the next frame, so the item must remember by itself that it was taken;
  // otherwise the coin case would end at 20 instead of 15.
  p.OnTriggerStay2D(BodyOf(item));
  p.OnTriggerStay2D(BodyOf(item));
  Frame(dt);

  EXPECT_FALSE(object) << "taken and destroyed";
  EXPECT_EQ(GlobalValue::SavedCoins(), 10 + g.coins);
  EXPECT_EQ(GlobalValue::Bullets(), g.darts);
  EXPECT_EQ(p.Health(), health + g.health);
  EXPECT_EQ(p.rangeAttack->normalSpeadBullet, g.tripleDarts ? 3 : 1) << "darts per throw";
}

INSTANTIATE_TEST_SUITE_P(Types, Gifts,
                         ::testing::Values(GiftCase{"Coin", ItemType::Type::coin, 5, 5, 0, 0, 0},
                                           GiftCase{"Dart", ItemType::Type::dart, 1, 0, 1, 0, 0},
                                           GiftCase{"Heart", ItemType::Type::hearth, 20, 0, 0, 20, 0},
                                           GiftCase{"TripleDart", ItemType::Type::tripleDart, 1, 0, 0, 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ItemTypeTest, ATossedDropIsNotTakenWhileRisingThroughThePlayerButOnceItFalls) {
  Player& p = PlayerOnFloor();
  GlobalValue::SetSavedCoins(0);
  ItemType& drop = Item({0, 0.5f});  // inside the player's box
  // Thrown straight up at 3, the drop starts inside the player and keeps overlapping it, so only
  // the rule about rising holds the pickup back.
  drop.Init(true, {0, 3});
  ObjectRef object(&drop.gameObject());

  int risingSteps = 0;
  while (object && !drop.rig) Step();
  // The object is tested first because the drop may not be touched once it is destroyed.
  while (object && drop.rig && drop.rig->velocity().y > 0) {
    EXPECT_EQ(GlobalValue::SavedCoins(), 0) << "taken while still rising, step " << risingSteps;
    Step();
    ++risingSteps;
  }
  // Guards against an empty pass: had the loop above hardly run, its checks would have proved
  // nothing.
  EXPECT_GT(risingSteps, 10) << "it rose for a while, overlapping the player";
  StepFor(0.2f);
  EXPECT_FALSE(object);
  EXPECT_EQ(GlobalValue::SavedCoins(), 1) << "taken at the next touch once it fell";
  (void)p;
}

TEST_F(ItemTypeTest, ATossedDropLandsOnTheGroundAndVanishesWhenLeftLying) {
  PlayerOnFloor();
  ItemType& drop = Item({6, 2});
  drop.Init(true, {0, 0});  // the template's toss
  // The lifetime counts from the start of the fall, not from the toss: about 0.51 + 2 = 2.51 s.
  // The last two checks, at 2.3 s and 2.6 s, lie on either side of it.
  drop.timeLiveAfterSpawned = 2;
  ObjectRef object(&drop.gameObject());
  StepFor(0.5f);  // 5 units per second up: it starts to fall after about 0.51 s
  EXPECT_FALSE(drop.allowCollect) << "still rising";
  StepFor(1.5f);
  ASSERT_TRUE(object);
  EXPECT_TRUE(drop.allowCollect);
  // The resting height is the radius of the pickup's circle, 0.3 above a floor at 0.
  EXPECT_NEAR(object->position().y, 0.3f, 0.05f) << "it rests on the floor";
  StepFor(0.3f);
  EXPECT_TRUE(object) << "2.3 s after the toss";
  StepFor(0.3f);
  EXPECT_FALSE(object) << "gone " << drop.timeLiveAfterSpawned << " s after it started to fall";
}

// The second case shows that the push is compared with zero loosely: 0.000001 still counts as none
// and leaves the toss at -5, 5.
TEST_F(ItemTypeTest, InitKeepsTheTemplatesTossUnlessGivenOne) {
  struct Case {
    Vec2 push, expect;
  } cases[] = {{{0, 0}, {-5, 5}}, {{1e-6f, 0}, {-5, 5}}, {{2, 7}, {2, 7}}};
  for (const Case& c : cases) {
    ItemType& item = Item({0, 0});
    item.Init(true, c.push);
    EXPECT_TRUE(item.gravity);
    EXPECT_FALSE(item.allowCollect) << "a drop waits for its fall";
    EXPECT_EQ(item.forceSpawn.x, c.expect.x);
    EXPECT_EQ(item.forceSpawn.y, c.expect.y);
  }
}

TEST_F(ItemTypeTest, CoinsTakenStaySavedThroughADeathAndInTheFile) {
  Player& p = PlayerOnFloor();
  GlobalValue::SetSavedCoins(0);
  // At x 0, 0.1 and 0.2 the coins all lie within the player's reach, and here the physics steps
  // report the touches instead of a direct call.
  for (int i = 0; i < 3; ++i) Item({0.1f * float(i), 0.5f});
  StepFor(0.1f);
  ASSERT_EQ(GlobalValue::SavedCoins(), 3) << "touched by the player's body";

  p.Kill();
  StepFor(0.5f);
  p.RespawnAt({0, 0});
  StepFor(0.5f);
  EXPECT_EQ(GlobalValue::SavedCoins(), 3);
  // Reading after a reopen shows that the coins came from the file and not from values held in
  // memory.
  ReopenStore();
  EXPECT_EQ(GlobalValue::SavedCoins(), 3) << "written to the store at once";
}

TEST_F(ItemTypeTest, NothingIsTakenWhileThePlayerIsNotPlaying) {
  Player& p = PlayerOnFloor();
  GlobalValue::SetSavedCoins(0);
  // The player dies before the coin exists, so no touch can happen while it is still playing.
  p.Kill();
  Item({0, 0.5f});
  StepFor(0.2f);
  EXPECT_EQ(GlobalValue::SavedCoins(), 0);
}

}  // namespace
