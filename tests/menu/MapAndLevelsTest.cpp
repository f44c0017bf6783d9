// The level map: each level button's state from the saved progress, the page the map opens on, and
// turning pages behind the fade.
#include <gtest/gtest.h>

#include <optional>

#include "core/GlobalValue.h"
#include "core/LevelMapType.h"
#include "engine/object/Template.h"
#include "engine/base/Resources.h"
#include "engine/object/SaveStore.h"
#include "engine/object/Template.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "menu/MainMenu_Level.h"
#include "menu/MainMenu_World.h"
#include "menu/MapControllerUI.h"
#include "support/GameData.h"
#include "support/WorldFixture.h"

using namespace engine;
using testing_support::StepWorld;

// Builds level buttons, world buttons and a three-page map by hand in a test scene and checks what
// they show for a given saved progress. A test saves the progress, wires up the objects and reads
// active flags, texts and positions back through the pointers it kept; the buttons need a world
// step in between. Progress lives in GlobalValue and the save store, which outlast a single test,
// so SetUp clears both. The fixtures stack: the map's adds to the menu's, and the last one brings
// in the game's levels where the menu's had left no resource roots.
struct LevelButton {
  SceneObject* root;
  MainMenu_Level* level;
  UiButton* button;
  SceneObject *lock, *open, *pass, *stars, *star[3], *glow;
  UiText* number;
};

class MenuTest : public testing_support::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    SaveStore::Close();  // an in-memory store, fresh for each test
    SaveStore::DeleteAll();
    GlobalValue::Forget();
    Log::SetQuiet(true);
    Resources::SetRoots({});  // no level files: the saved values alone decide (see GameLevelsMapTest)
    Templates::ClearCache();
  }
  void TearDown() override {
    Log::SetQuiet(false);
    WorldTest::TearDown();
  }
  SceneObject& Child(SceneObject& parent, const char* name) { return scene().CreateObject(name, &parent); }
  LevelButton Make(int n) {
    LevelButton b{};
    b.root = &scene().CreateObject("Level" + std::to_string(n));
    b.button = &b.root->AddComponent<UiButton>();
    b.button->onClick.push_back({"", "LoadScene", {}});  // as the map's data binds it
    b.lock = &Child(*b.root, "Lock");
    b.open = &Child(*b.root, "Open");
    b.pass = &Child(*b.root, "Pass");
    b.glow = &Child(*b.root, "Glow");
    b.stars = &Child(*b.root, "Stars");
    // All three share the name "Star", so they are told apart by their pointers and not by a
    // lookup by name.
    for (int s = 0; s < 3; ++s) b.star[s] = &Child(*b.stars, "Star");
    b.number = &Child(*b.root, "Number").AddComponent<UiText>();
    b.level = &b.root->AddComponent<MainMenu_Level>();
    // The fields are filled in after AddComponent, so a caller must step the world before it reads
    // the button's state.
    b.level->levelNumber = n;
    b.level->imgLock = b.lock;
    b.level->imgOpen = b.open;
    b.level->imgPass = b.pass;
    b.level->animated = b.glow;
    b.level->TextLevel = b.number;
    b.level->StarGroup = b.stars;
    b.level->Star1 = b.star[0];
    b.level->Star2 = b.star[1];
    b.level->Star3 = b.star[2];
    return b;
  }
};

using LevelButtonTest = MenuTest;

TEST_F(LevelButtonTest, EachButtonShowsLockedOpenOrPassedFromTheHighestLevel) {
  const struct {
    int highest, level;
    bool clickable, locked, open, passed, numberShown;
  } cases[] = {
      {1, 1, true, false, true, false, true},   // the first level to play: open and animated
      {1, 2, false, true, false, false, false},  // locked, its number hidden
      {3, 2, true, false, false, true, true},    // passed
      {3, 3, true, false, true, false, true},
  };
  for (const auto& c : cases) {
    // The framework has already called SetUp once, and its own TearDown follows the one at the end
    // of the last pass, so both must bear being run twice in a row.
    SetUp();
    GlobalValue::SetLevelHighest(c.highest);
    LevelButton b = Make(c.level);
    StepWorld();
    SCOPED_TRACE("highest " + std::to_string(c.highest) + ", level " + std::to_string(c.level));
    EXPECT_EQ(b.button->IsInteractable(), c.clickable);
    EXPECT_EQ(b.lock->activeSelf(), c.locked);
    EXPECT_EQ(b.open->activeSelf(), c.open);
    EXPECT_EQ(b.glow->activeInHierarchy(), c.open) << "only the next level to play is animated";
    EXPECT_EQ(b.pass->activeSelf(), c.passed);
    EXPECT_EQ(b.number->gameObject().activeSelf(), c.numberShown);
    if (c.numberShown) {
      EXPECT_EQ(b.number->text, std::to_string(c.level));
    }
    EXPECT_FALSE(b.stars->activeSelf()) << "no scroll found, no stars";
    TearDown();
  }
}

TEST_F(LevelButtonTest, TheStarsAreTheScrollsFoundInThatLevel) {
  GlobalValue::SetLevelHighest(5);
  // SetScrollLevelAte takes only the number of the scroll; the level it counts for is the one
  // being played, so this must be set first.
  GlobalValue::levelPlaying = 4;
  GlobalValue::SetScrollLevelAte(1);
  // Scrolls count from 1 and the star array from 0: scrolls 1 and 3 light star[0] and star[2], and
  // the gap at star[1] shows that the stars are not simply filled from the left.
  GlobalValue::SetScrollLevelAte(3);
  LevelButton found = Make(4);
  LevelButton other = Make(3);
  StepWorld();
  EXPECT_TRUE(found.stars->activeSelf());
  EXPECT_TRUE(found.star[0]->activeSelf());
  EXPECT_FALSE(found.star[1]->activeSelf());
  EXPECT_TRUE(found.star[2]->activeSelf());
  EXPECT_FALSE(other.stars->activeSelf()) << "scrolls of level 4 are not level 3's";
}

TEST_F(LevelButtonTest, PressingAnOpenLevelChoosesItToPlay) {
  GlobalValue::SetLevelHighest(2);
  // Neither button has this number, so a 2 afterwards can only come from the click.
  GlobalValue::levelPlaying = -1;
  LevelButton b = Make(2);
  StepWorld();
  b.button->Click();
  EXPECT_EQ(GlobalValue::levelPlaying, 2);
  LevelButton locked = Make(3);
  StepWorld();
  locked.button->Click();
  EXPECT_EQ(GlobalValue::levelPlaying, 2) << "a locked level cannot be chosen";
}

TEST_F(MenuTest, WorldsAboveTheOneReachedAreLocked) {
  // No progress is saved here, so the world reached is what an empty store gives, which the checks
  // take to be world 1.
  for (int world : {1, 2}) {
    auto& o = scene().CreateObject("World");
    auto* button = &o.AddComponent<UiButton>();
    auto& w = o.AddComponent<MainMenu_World>();
    w.worldNumber = world;
    w.Locked = &Child(o, "Locked");
    StepWorld();
    EXPECT_EQ(w.Locked->activeSelf(), world == 2);
    EXPECT_EQ(button->IsInteractable(), world == 1);
  }
}

class MapTest : public MenuTest {
 protected:
  void Build(int highest) {
    GlobalValue::SetLevelHighest(highest);
    root = &scene().CreateObject("Map");
    // The map stays inactive until all its fields are assigned. Switching it on is what opens it
    // at the right page: the page test reads its position straight after Build, without a step.
    root->SetActive(false);
    strip = &Child(*root, "Strip");
    strip->AddComponent<UiRect>();
    for (int p = 0; p < 3; ++p) Child(*strip, "Page");
    map = &root->AddComponent<MapControllerUI>();
    map->BlockLevel = strip;
    // The strip moves this far to the left for each page, so the page with index 2 is in view at x
    // = -3200.
    map->step = 1600;
    for (int p = 0; p < 3; ++p) {
      auto& dot = Child(*root, "Dot");
      dot.AddComponent<UiRect>();
      map->Dots.push_back(&dot.AddComponent<UiImage>());
    }
    map->btnNext = &Child(*root, "Next").AddComponent<UiButton>();
    map->btnPre = &Child(*root, "Pre").AddComponent<UiButton>();
    auto& fade = Child(*root, "Fade");
    map->fade = &fade.AddComponent<UiGroup>();
    map->fade->alpha = 0;
    root->SetActive(true);
  }
  float StripX() { return strip->GetComponent<UiRect>()->anchoredPosition.x; }
  void Seconds(float s) {
    // Turns seconds into steps at 60 a second. The added half rounds to the nearest whole step, so
    // that 0.2 s gives 12 steps even if the product falls slightly short of 12.
    for (int i = 0; i < int(s * 60 + 0.5f); ++i) StepWorld();
  }
  SceneObject *root = nullptr, *strip = nullptr;
  MapControllerUI* map = nullptr;
};

TEST_F(MapTest, TheMapOpensOnThePageOfTheHighestLevel) {
  const struct {
    // Ten levels share a page, and pages count from 1 here but from 0 in currentPos: level 10
    // gives (10 - 1) / 10 = 0, the first page, and level 11 gives 1, the second. Level 35 would
    // fall on a fourth page, but Build makes three, so it is held at the third.
    int highest, page;
  } cases[] = {{1, 1}, {10, 1}, {11, 2}, {25, 3}, {35, 3}};
  for (const auto& c : cases) {
    SetUp();
    Build(c.highest);
    SCOPED_TRACE("highest level " + std::to_string(c.highest));
    EXPECT_EQ(map->currentPos, c.page - 1);
    EXPECT_FLOAT_EQ(StripX(), -1600.f * float(c.page - 1));
    EXPECT_FLOAT_EQ(map->Dots[c.page - 1]->color.g, 0.92156863f) << "the current page's dot is gold";
    EXPECT_EQ(map->Dots[c.page - 1]->gameObject().GetComponent<UiRect>()->sizeDelta.x, 38);
    int pagesOn = 0;
    // Each active flag adds 1 to the sum, so a second page left on would show up as 2.
    for (SceneObject* page : strip->children()) pagesOn += page->activeSelf();
    EXPECT_EQ(pagesOn, 1) << "only the page in view is on";
    TearDown();
  }
}

TEST_F(MapTest, PreCannotBePressedOnTheFirstPageAndAQuickSecondNextIsIgnored) {
  Build(1);
  EXPECT_FALSE(map->btnPre->IsInteractable());
  EXPECT_TRUE(map->btnNext->IsInteractable());
  map->Next();
  map->Next();  // during the fade
  // The page index moves on at the first press, while the strip follows later. The second press
  // would have made it 2.
  EXPECT_EQ(map->currentPos, 1);
  EXPECT_FLOAT_EQ(StripX(), 0) << "the strip moves behind the fade, once it is dark";
  // These 12 steps must also see the buttons accept presses again, since the Next that follows
  // them has to count.
  Seconds(0.2f);
  EXPECT_FLOAT_EQ(StripX(), -1600);
  EXPECT_TRUE(map->btnPre->IsInteractable());
  map->Next();
  Seconds(0.2f);
  EXPECT_EQ(map->currentPos, 2);
  EXPECT_FALSE(map->btnNext->IsInteractable());
  map->Next();  // on the last page: nothing
  Seconds(0.2f);
  EXPECT_EQ(map->currentPos, 2);
  EXPECT_FLOAT_EQ(StripX(), -3200);
  map->Pre();
  Seconds(0.2f);
  EXPECT_EQ(map->currentPos, 1);
  EXPECT_FLOAT_EQ(StripX(), -1600);
  // A press on the last page and a turn back have both gone by, and neither may leave the buttons
  // blocked.
  EXPECT_TRUE(map->allowPressButton);
}

// The map as the game shows it, over the game's own levels.
class GameLevelsMapTest : public MapTest {
 protected:
  void SetUp() override {
    MapTest::SetUp();
    // This has to come after the base SetUp, which empties the resource roots and the template
    // cache. When a test calls SetUp again, emplace destroys the earlier object before it makes a
    // new one.
    data.emplace();
  }
  void TearDown() override {
    // Undone in the reverse order of SetUp. A second TearDown finds the optional empty, and reset
    // then does nothing.
    data.reset();
    MapTest::TearDown();
  }
  std::optional<testing_support::UsingTheGamesData> data;
};

TEST_F(GameLevelsMapTest, OnceTheLastLevelIsBeatenTheMapStaysOnItsPageAndOffersNoLevelPastIt) {
  const int last = LevelManager::Count();
  ASSERT_GE(last, 1);
  // Taking 1 off first keeps a full page together: with 20 levels, 19 / 10 = 1 is the second page,
  // where 20 / 10 would point to a third.
  const int lastPage = (last - 1) / 10;
  const struct {
    const char* when;
    int highest;
    bool lastOpen, lastPassed;
  } cases[] = {{"the last level opened", last, true, false}, {"the last level beaten", last + 1, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.when);
    SetUp();
    LevelButton lastLevel = Make(last);
    LevelButton past = Make(last + 1);
    // Build also saves the highest level, after both buttons were made, so they must not read the
    // progress before the step that follows.
    Build(c.highest);
    StepWorld();
    EXPECT_EQ(map->currentPos, lastPage) << "the page holding the last level";
    EXPECT_TRUE(lastLevel.button->IsInteractable());
    EXPECT_EQ(lastLevel.open->activeSelf(), c.lastOpen);
    EXPECT_EQ(lastLevel.glow->activeInHierarchy(), c.lastOpen);
    EXPECT_EQ(lastLevel.pass->activeSelf(), c.lastPassed);
    EXPECT_FALSE(past.button->IsInteractable()) << "no level " << last + 1 << " to play";
    EXPECT_TRUE(past.lock->activeSelf());
    EXPECT_FALSE(past.glow->activeInHierarchy());
    EXPECT_FALSE(past.number->gameObject().activeSelf());
    TearDown();
  }
}
