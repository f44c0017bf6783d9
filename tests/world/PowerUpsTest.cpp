// The pickups that watch their own trigger: the key, the coin magnet and the pull it puts on coins, the
// speed and god-mode items, and loose tossed objects.
#include <gtest/gtest.h>

#include "engine/object/ObjectRef.h"
#include "engine/object/Scene.h"
#include "engine/physics/Rigidbody2D.h"
#include "world/GodItemProp.h"
#include "world/ItemScene.h"
#include "world/KeyItem.h"
#include "world/Magnet.h"
#include "world/MagnetItem.h"
#include "world/SpawnItem.h"
#include "world/SpeedItem.h"

using namespace engine;
using world_test::ItemSceneTest;

namespace {

// Exercises pickups by handing a body to their trigger callback and then stepping time to see what
// has changed. The effects land in places that outlive the pickup: the level's magnet, the
// player's fields, the GameManager's key flag or the saved values. An ObjectRef tells whether a
// pickup or coin still exists, as it turns false once its object is gone. Removal is read after a
// following frame, so the tests step before they look at the reference.
class PowerUpsTest : public ItemSceneTest {
 protected:
  /// The level's magnet, attracting within `radius` of the player.
  Magnet& LevelMagnet(float radius) {
    auto& o = scene().CreateObject("Magnet");
    o.SetLayer(world_test::kTrigger);
    auto& area = o.AddComponent<CircleCollider2D>();
    area.SetRadius(radius);
    area.SetIsTrigger(true);
    auto& icon = scene().CreateObject("Icon", &o);
    auto& magnet = o.AddComponent<Magnet>();
    magnet.icon = &icon;
    magnet.Awake();  // the icon reference is set after creation here; data sets it before
    return magnet;
  }
  // Touches a fresh magnet item to the player. The level's magnet is not passed in, so the item
  // has to find it itself, and LevelMagnet must have been called before for a pull to start.
  void TakeMagnet(Player& p, float timeUse) {
    auto& item = Pickup<MagnetItem>({0, 0.5f});
    item.timeUse = timeUse;
    item.OnTriggerEnter2D(BodyOf(p));
  }
};

TEST_F(PowerUpsTest, ASecondMagnetRestartsThePeriodFromItsPickup) {
  Player& p = PlayerOnFloor();
  Magnet& magnet = LevelMagnet(3);
  EXPECT_FALSE(magnet.icon->activeSelf());
  TakeMagnet(p, 10);
  StepFor(3);
  ASSERT_TRUE(magnet.isWorking);
  TakeMagnet(p, 10);
  StepFor(9.9f);
  EXPECT_TRUE(magnet.isWorking) << "9.9 s after the second pickup (12.9 s after the first)";
  EXPECT_TRUE(magnet.icon->activeSelf());
  // Another 0.2 s makes 10.1 s since the second pickup, past its 10 s. Periods that added up would
  // last 20 s from the first pickup and leave the magnet working here, at 13.1 s.
  StepFor(0.2f);
  EXPECT_FALSE(magnet.isWorking) << "the periods do not add up";
  EXPECT_FALSE(magnet.icon->activeSelf());
}

TEST_F(PowerUpsTest, APulledCoinKeepsFlyingToThePlayerAfterTheMagnetStops) {
  Player& p = PlayerOnFloor();
  GlobalValue::SetSavedCoins(0);
  LevelMagnet(4);
  // 3.5 lies inside the magnet's radius of 4 around the origin and 12 well outside, so this coin
  // must get a Star and the far one must not.
  ItemType& coin = Item({3.5f, 0.5f});
  ItemType& farCoin = Item({12, 0.5f});
  ObjectRef pulled(&coin.gameObject()), left(&farCoin.gameObject());
  // The working time equals the time stepped next, so the magnet has already stopped when the
  // coin's position is noted. Movement after that comes from the Star on the coin.
  TakeMagnet(p, 0.05f);
  StepFor(0.05f);
  ASSERT_FALSE(Magnet::Instance->isWorking);
  ASSERT_NE(coin.gameObject().GetComponent<Star>(), nullptr) << "it was inside while the magnet worked";
  const float x = coin.gameObject().position().x;
  const int pulls = coin.gameObject().GetComponent<Star>()->pulls;
  EXPECT_GT(pulls, 1) << "each physics step inside adds to the pull";

  StepFor(0.1f);
  EXPECT_LT(coin.gameObject().position().x, x) << "it goes on moving towards the player";
  StepFor(1.5f);
  EXPECT_FALSE(pulled) << "it reached the player and was taken";
  EXPECT_EQ(GlobalValue::SavedCoins(), 1);
  EXPECT_TRUE(left) << "a coin outside the area is not pulled";
  EXPECT_EQ(farCoin.gameObject().GetComponent<Star>(), nullptr);
}

TEST_F(PowerUpsTest, AMagnetItemWithoutAMagnetInTheLevelOnlyGoesAway) {
  Player& p = PlayerOnFloor();
  auto& item = Pickup<MagnetItem>({0, 0.5f});
  ObjectRef object(&item.gameObject());
  item.OnTriggerEnter2D(BodyOf(p));
  Frame(dt);
  EXPECT_FALSE(object);
}

// In these cases the two outcomes exclude each other: either charges are stored and god mode stays
// off, or started is 1 and nothing is stored.
struct GodCase {
  const char* name;
  bool useImmediately;
  int stored, started;
};

class GodItem : public PowerUpsTest, public ::testing::WithParamInterface<GodCase> {};

TEST_P(GodItem, StoresItsChargesOrStartsGodModeOnce) {
  const GodCase& c = GetParam();
  Player& p = PlayerOnFloor();
  auto& god = Pickup<GodItemProp>({0, 0.5f});
  god.useImmediately = c.useImmediately;
  ObjectRef object(&god.gameObject());
  god.OnTriggerEnter2D(BodyOf(p));
  // A second contact can arrive before the pickup is removed. If it counted again, the stored case
  // would end at 6 instead of 3.
  god.OnTriggerEnter2D(BodyOf(p));
  Frame(dt);
  EXPECT_FALSE(object);
  EXPECT_EQ(p.GodMode, c.started == 1);
  // The count is read after the store is reopened, so charges that were never written would not
  // pass.
  ReopenStore();
  EXPECT_EQ(GlobalValue::storeGod(), c.stored);
}

INSTANTIATE_TEST_SUITE_P(Uses, GodItem,
                         ::testing::Values(GodCase{"Stored", false, 3, 0}, GodCase{"AtOnce", true, 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PowerUpsTest, ASpeedItemBoostsThePlayerOnceAndIgnoresOthers) {
  Player& p = PlayerOnFloor();
  auto& speed = Pickup<SpeedItem>({0, 0.5f});
  speed.mulSpeed = 1.8f;
  ObjectRef object(&speed.gameObject());
  // The coin's body goes first: the item has to survive it, or the player's touch afterwards would
  // prove nothing.
  speed.OnTriggerEnter2D(BodyOf(Item({0, 0.5f})));
  Frame(dt);
  ASSERT_TRUE(object) << "a coin touching it takes nothing";
  speed.OnTriggerEnter2D(BodyOf(p));
  Frame(dt);
  EXPECT_FALSE(object);
  EXPECT_FLOAT_EQ(p.mulSpeedc, 1.8f);
}

TEST_F(PowerUpsTest, TheKeyIsTakenByThePlayerOnly) {
  Player& p = PlayerOnFloor();
  KeyItem& key = Pickup<KeyItem>({3, 0.5f});
  ObjectRef object(&key.gameObject());
  ItemType& other = Item({3, 0.5f});
  // A body that is not the player's must neither use up the key nor set the flag. The later touch
  // by the player then shows that this same key still works.
  key.OnTriggerEnter2D(BodyOf(other));
  Frame(dt);
  ASSERT_TRUE(object);
  EXPECT_FALSE(GameManager::Instance->isHasKey());
  key.OnTriggerEnter2D(BodyOf(p));
  Frame(dt);
  EXPECT_FALSE(object);
  EXPECT_TRUE(GameManager::Instance->isHasKey());
}

TEST_F(PowerUpsTest, ALooseObjectIsTossedWithinItsBoundsAndGoesAfterItsTime) {
  auto& o = scene().CreateObject("Debris");
  o.AddComponent<CircleCollider2D>().SetRadius(0.2f);
  auto& body = o.AddComponent<Rigidbody2D>();
  // With gravity off, the velocity after the first frame is still the toss itself, so it can be
  // held directly against minForce and maxForce.
  body.SetGravityScale(0);
  auto& loose = o.AddComponent<SpawnItem>();
  loose.minForce = {-2, 3};
  loose.maxForce = {2, 4};
  loose.timeToLive = 0.5f;
  ObjectRef object(&o);
  Frame(dt);
  Vec2 v = body.velocity();
  EXPECT_GE(v.x, -2);
  EXPECT_LE(v.x, 2);
  EXPECT_GE(v.y, 3);
  EXPECT_LE(v.y, 4);
  // One frame plus 0.45 s falls short of the 0.5 s lifetime; another 0.1 s takes it beyond.
  StepFor(0.45f);
  EXPECT_TRUE(object);
  StepFor(0.1f);
  EXPECT_FALSE(object);
}

}  // namespace
