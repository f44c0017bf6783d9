// The level's hidden scrolls: saved per level when the game came through the main menu, gone on the next
// play once found, and always worth their coins and life.
#include <gtest/gtest.h>

#include <vector>

#include "core/GameMenus.h"
#include "core/LevelMapType.h"
#include "engine/object/Instance.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/Template.h"
#include "world/ItemScene.h"
#include "world/ScrollItem.h"

using namespace engine;
using world_test::ItemSceneTest;

namespace {

// Checks what a collected scroll pays, records and shows, and what that record does when the level
// is started again. A probe takes the HUD's place: on waking it makes itself the current
// IScrollSlots, then logs each ScrollCollectAnim call so that the tests can count them. The
// defaults holder and the override map decide whether the record is used. For the checks at level
// start, the scrolls must exist before PlayerOnFloor is called.
class SlotsProbe : public Component, public IScrollSlots {
 public:
  struct Call {
    int id;
    bool noAnimation;
  };
  std::vector<Call> calls;
  void Awake() override { Current<IScrollSlots>::Set(*this); }
  void ScrollCollectAnim(int ID, bool noAnimation) override { calls.push_back({ID, noAnimation}); }
};

class ScrollItemTest : public ItemSceneTest {
 protected:
  ScrollItem& Scroll(Vec2 at, int id) {
    ScrollItem& s = Pickup<ScrollItem>(at);
    s.ID = id;
    return s;
  }
  SlotsProbe& Slots() { return scene().CreateObject("Hud").AddComponent<SlotsProbe>(); }
};

struct RecordCase {
  const char* name;
  bool throughMainMenu;  // a defaults holder is present
  bool mapFile;          // the level is a map file opened by name
  bool saved;
};

class Record : public ScrollItemTest, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(Record, AScrollGivesCoinsAndALifeAndIsSavedOnlyThroughTheMainMenu) {
  const RecordCase& c = GetParam();
  const bool saved = c.saved;
  // Both switches are set before the level starts, so the start and the pickup see the same setup.
  if (c.throughMainMenu) Defaults();
  ObjectTemplate map;
  if (c.mapFile) LevelManager::overrideLevel = &map;
  Player& p = PlayerOnFloor();
  SlotsProbe& slots = Slots();
  // Starting values other than zero show that the rewards are added to what is there and do not
  // replace it.
  GlobalValue::SetSavedCoins(5);
  GlobalValue::SetSaveLives(2);
  ScrollItem& scroll = Scroll({0, 0.5f}, 2);
  ObjectRef object(&scroll.gameObject());
  Frame(dt);

  p.OnTriggerEnter2D(BodyOf(scroll));
  p.OnTriggerEnter2D(BodyOf(scroll));  // a second collider of the player in the same step
  Frame(dt);

  EXPECT_FALSE(object);
  ReopenStore();
  // Two contacts, one payout: paying twice would give 205 coins and 4 lives. The sums are the same
  // in the unsaved cases.
  EXPECT_EQ(GlobalValue::SavedCoins(), 5 + 100);
  EXPECT_EQ(GlobalValue::SaveLives(), 2 + 1);
  EXPECT_EQ(GlobalValue::Scroll(), saved ? 1 : 0);
  // The arguments are the level and then the scroll's ID. ID 2 is marked if this case saves, while
  // ID 1 stays unmarked in every case.
  EXPECT_EQ(GlobalValue::IsScrollLevelAte(1, 2), saved);
  EXPECT_FALSE(GlobalValue::IsScrollLevelAte(1, 1));
  ASSERT_EQ(slots.calls.size(), 1u) << "the HUD fills the slot once";
  EXPECT_EQ(slots.calls[0].id, 2);
  EXPECT_FALSE(slots.calls[0].noAnimation);
}

INSTANTIATE_TEST_SUITE_P(Entries, Record,
                         ::testing::Values(RecordCase{"ThroughTheMainMenu", true, false, true},
                                           RecordCase{"LevelOpenedOnItsOwn", false, false, false},
                                           RecordCase{"MapFileOpenedByName", true, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScrollItemTest, AScrollFoundInAnEarlierPlayIsGoneWhenTheLevelStarts) {
  Defaults();
  GlobalValue::SetScrollLevelAte(3);
  ReopenStore();
  GlobalValue::levelPlaying = 2;  // the same slot of another level was not found
  // The mark goes to the level held in levelPlaying, which is why that is switched to 2 for this
  // call and back to 1 before the level starts. Scroll 1 must then survive in level 1.
  GlobalValue::SetScrollLevelAte(1);
  GlobalValue::levelPlaying = 1;
  SlotsProbe& slots = Slots();
  ObjectRef found(&Scroll({5, 1}, 3).gameObject());
  ObjectRef notFound(&Scroll({8, 1}, 1).gameObject());

  PlayerOnFloor();  // starts the level
  Frame(dt);

  EXPECT_FALSE(found);
  EXPECT_TRUE(notFound);
  ASSERT_EQ(slots.calls.size(), 1u);
  EXPECT_EQ(slots.calls[0].id, 3);
  EXPECT_TRUE(slots.calls[0].noAnimation) << "shown filled, without the collect animation";
}

TEST_F(ScrollItemTest, ScrollsStayWhenTheLevelWasOpenedOnItsOwn) {
  // The mark is there as in the test above but Defaults() is not called, so the scroll's survival
  // comes down to the missing holder.
  GlobalValue::SetScrollLevelAte(3);
  ObjectRef scroll(&Scroll({5, 1}, 3).gameObject());
  PlayerOnFloor();
  Frame(dt);
  EXPECT_TRUE(scroll) << "nothing is read of the saved scrolls without the main menu";
}

}  // namespace
