// The character chooser (prices, buying with coins, picking) and the story sequence.
#include <gtest/gtest.h>

#include "core/DefaultValue.h"
#include "core/GlobalValue.h"
#include "core/LevelMapType.h"
#include "engine/object/SaveStore.h"
#include "engine/object/Template.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiText.h"
#include "menu/MainMenu_ChracterChoose.h"
#include "menu/StoryComic.h"
#include "support/WorldFixture.h"
#include "ui/BlackScreenUI.h"
#include "ui/NotEnoughCoins.h"

using namespace engine;
using testing_support::StepWorld;

namespace {
// Gives each test a fresh scene with an empty save, a price holder, a character holder and a coins
// panel. The tests add their own cards and step the world once before reading prices or labels,
// because the cards fill those in while the world runs.
class ChooserTest : public testing_support::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // Saved coins, flags and picks are reached through static calls and outlive a test's scene.
    // Left in place, the Character2 flag from the buying test would make the second character
    // already owned in the test that expects it to be locked.
    SaveStore::Close();
    SaveStore::DeleteAll();
    GlobalValue::Forget();
    Log::SetQuiet(true);
    auto& kept = scene().CreateObject("Kept");
    // Differs on purpose from the 999 that Card sets, so the price a card ends up with shows which
    // of the two sources won.
    kept.AddComponent<DefaultValue>().char2Price = 200;
    holder = &kept.AddComponent<CharacterHolder>();
    auto& coins = scene().CreateObject("NotEnoughCoins");
    notEnough = &coins.AddComponent<NotEnoughCoins>();
    notEnough->Panel = &scene().CreateObject("Panel", &coins);
    second.path = "Characters/Second";
  }
  void TearDown() override {
    // The quiet setting belongs to the whole process, so it has to be undone here or later tests
    // would run with a silent log.
    Log::SetQuiet(false);
    WorldTest::TearDown();
  }
  // Builds a card wired to its own child objects. The card keeps the plain pointer to the
  // template, so the template must live as long as the card, which is why the tests pass the
  // fixture's members.
  MainMenu_ChracterChoose& Card(int id, bool unlockDefault, const ObjectTemplate* character) {
    auto& o = scene().CreateObject("Card" + std::to_string(id));
    auto& card = o.AddComponent<MainMenu_ChracterChoose>();
    card.characterID = id;
    card.price = 999;  // the defaults holder's price wins for character 2
    card.unlockDefault = unlockDefault;
    card.character = character;
    card.UnlockButton = &scene().CreateObject("Unlock", &o);
    card.pricetxt = &scene().CreateObject("Price", &o).AddComponent<UiText>();
    card.state = &scene().CreateObject("State", &o).AddComponent<UiText>();
    return card;
  }
  CharacterHolder* holder = nullptr;
  NotEnoughCoins* notEnough = nullptr;
  // Held by the fixture so that their addresses stay the same for the whole test; the picks are
  // compared by address.
  ObjectTemplate first, second;
};
}  // namespace

TEST_F(ChooserTest, BuyingTheSecondCharacterSpendsItsPriceAndLetsItBePicked) {
  GlobalValue::SetSavedCoins(250);
  auto& one = Card(1, true, &first);
  auto& two = Card(2, false, &second);
  StepWorld();
  EXPECT_EQ(two.price, 200);
  EXPECT_EQ(two.pricetxt->text, "200");
  EXPECT_TRUE(two.UnlockButton->activeSelf());
  EXPECT_EQ(one.state->text, "Picked") << "character 1 is the one picked at first";

  // 250 coins less the price of 200 leaves 50. Buying stores the flag and hides the button but
  // leaves the pick with character 1.
  two.Unlock();
  EXPECT_EQ(GlobalValue::SavedCoins(), 50);
  EXPECT_FALSE(two.UnlockButton->activeSelf());
  EXPECT_TRUE(GlobalValue::GetFlag("Character2"));
  EXPECT_EQ(two.state->text, "Choose") << "bought is not yet picked";

  two.Pick();
  EXPECT_EQ(GlobalValue::SavedCoins(), 50) << "picking a bought character costs nothing";
  EXPECT_EQ(two.state->text, "Picked");
  EXPECT_EQ(one.state->text, "Choose");
  EXPECT_EQ(holder->CharacterPicked, &second);
  // The save holds the template's identity number and not its address, so a later lookup has to
  // match that number against the holder's list.
  EXPECT_EQ(SaveStore::GetInt(GlobalValue::ChoosenCharacterInstanceID, 0), second.identity());
  // Characters is still empty here, so the lookup finds no match and clears the pick that Pick had
  // set directly. Once both templates are listed, the same saved number leads back to the second
  // one.
  holder->GetPickedCharacter();
  EXPECT_EQ(holder->CharacterPicked, nullptr) << "not listed in the holder, so the level keeps its own";
  holder->Characters = {&first, &second};
  holder->GetPickedCharacter();
  EXPECT_EQ(holder->CharacterPicked, &second) << "the saved pick is found again next time";
}

// 150 coins against a price of 200: the purchase is refused, so coins, button and pick must all
// stay as they were.
TEST_F(ChooserTest, TooFewCoinsShowTheNotEnoughCoinsPanelAndChangeNothing) {
  GlobalValue::SetSavedCoins(150);
  auto& two = Card(2, false, &second);
  StepWorld();
  // Stops the test if the panel is already open, since the check after the press would then prove
  // nothing.
  ASSERT_FALSE(notEnough->Panel->activeSelf());
  two.Pick();  // picking a locked card tries to buy it
  EXPECT_TRUE(notEnough->Panel->activeSelf());
  EXPECT_EQ(GlobalValue::SavedCoins(), 150);
  EXPECT_TRUE(two.UnlockButton->activeSelf());
  EXPECT_EQ(holder->CharacterPicked, nullptr);
  // The fallback of 1 also comes back when no choice was saved, so this holds whether the key is
  // absent or names character 1.
  EXPECT_EQ(SaveStore::GetInt(GlobalValue::ChoosenCharacterID, 1), 1);
}

namespace {
// Builds a story object with its caption, typed text, black fade and loading object. The pages are
// left empty, and a test that wants some sets them before its first step.
class StoryTest : public testing_support::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    Log::SetQuiet(true);
    auto& o = scene().CreateObject("Story");
    caption = &scene().CreateObject("Caption", &o);
    loading = &scene().CreateObject("Loading", &o);
    auto& black = scene().CreateObject("Black", &o);
    fade = &black.AddComponent<UiGroup>();
    // Starts fully clear, so any alpha seen later comes from the fade at the story's end.
    fade->alpha = 0;
    black.AddComponent<BlackScreenUI>();
    comic = &o.AddComponent<StoryComic>();
    comic->textObj = caption;
    auto& text = scene().CreateObject("Text", caption);
    label = &text.AddComponent<UiText>();
    comic->textTyper = &text.AddComponent<TextTyper>();
    comic->LoadingObj = loading;
    comic->delay = 1;
  }
  void TearDown() override {
    Log::SetQuiet(false);
    WorldTest::TearDown();
  }
  // Turns seconds into whole steps at 60 to the second. Adding 0.5 rounds to the nearest step, so
  // a float product just under a whole number, as 1.05 * 60 may be, still gives 63 and not 62.
  void Seconds(float s) {
    for (int i = 0; i < int(s * 60 + 0.5f); ++i) StepWorld();
  }
  SceneObject *caption = nullptr, *loading = nullptr;
  UiText* label = nullptr;
  UiGroup* fade = nullptr;
  StoryComic* comic = nullptr;
};
}  // namespace

TEST(StoryPageTest, ABadPageNamesTheField) {
  // The error is only the expected beginning of the message. Among the pages, 1e39 is a valid JSON
  // number but lies beyond the largest float, about 3.4e38, so it must be refused and not become
  // infinity.
  struct Case {
    const char* page;
    const char* error;
  } cases[] = {
      {R"(["a page"])", "expected a story page"},
      {R"({"sceneLengthTime": 2})", "a story page needs a \"message\""},
      {R"({"message": "hi", "length": 2})", "unknown key 'length'"},
      {R"({"message": 5})", "message: "},
      {R"({"message": "hi", "sceneLengthTime": "long"})", "sceneLengthTime: "},
      {R"({"message": "hi", "sceneLengthTime": 1e39})", "sceneLengthTime: "},
      {R"({"message": "hi", "sceneLengthTime": -1})", "sceneLengthTime: a page shows for 0 seconds or more, got -1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    SceneData page;
    std::string error;
    EXPECT_FALSE(FieldCodec<SceneData>::Read(nlohmann::json::parse(c.page), page, error));
    // Searching backwards from position 0 can match only at the very start, so this is a "begins
    // with" test that leaves the rest of the wording free.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
  // Zero is the lowest length allowed, the other side of the limit that the -1 case checks.
  SceneData page;
  std::string error;
  EXPECT_TRUE(FieldCodec<SceneData>::Read(nlohmann::json::parse(R"({"message": "hi", "sceneLengthTime": 0})"), page,
                                          error))
      << error;
}

// With a delay of 1 s, pages of 2 s and 3 s and a fade of about 2 s, the first page runs from 1 to
// 3 s, the second to 6 s, and loading starts just after 8 s. The checks fall at 0.5, 1.1, 2.1,
// 3.1, 8.0 and 8.2 s.
TEST_F(StoryTest, PagesShowTheirCaptionsInTurnThenTheStoryMovesOn) {
  comic->sceneDatas = {{"First page", 2, false, {}, nullptr}, {"Second page", 3, false, {}, nullptr}};
  Seconds(0.5f);
  EXPECT_FALSE(caption->activeSelf()) << "the caption waits for the delay";
  Seconds(0.6f);
  EXPECT_TRUE(caption->activeSelf());
  EXPECT_EQ(comic->textTyper->message, "First page");
  // At 1.1 s the page has been up for about a tenth of a second, early enough to catch the typing
  // half done.
  EXPECT_LT(label->text.size(), std::string("First page").size()) << "the caption is typed in, not shown at once";
  Seconds(1);
  EXPECT_EQ(label->text, "First page");
  Seconds(1);
  EXPECT_EQ(comic->textTyper->message, "Second page");
  Seconds(3 + 1.9f);
  EXPECT_FALSE(loading->activeSelf()) << "the screen fades to black first";
  EXPECT_GT(fade->alpha, 0.5f);
  Seconds(0.2f);
  EXPECT_TRUE(loading->activeSelf());
}

TEST_F(StoryTest, AStoryWithNoPagesWaitsFadesAndMovesOn) {
  Seconds(1.05f);
  EXPECT_TRUE(caption->activeSelf());
  EXPECT_FALSE(loading->activeSelf());
  // The clock goes from 2.95 s to 3.15 s across the next two checks, on either side of the 1 s
  // delay plus the 2 s fade.
  Seconds(1.9f);
  EXPECT_FALSE(loading->activeSelf());
  Seconds(0.2f);
  EXPECT_TRUE(loading->activeSelf());
  EXPECT_EQ(comic->PageShown(), 0);
}

TEST_F(StoryTest, SkipMovesOnAtOnceAndOnlyOnce) {
  comic->sceneDatas = {{"Only page", 10, false, {}, nullptr}};
  Seconds(1.5f);
  comic->Skip();
  // Checked with no step in between, so the skip itself must show the loading object without
  // waiting for the fade.
  EXPECT_TRUE(loading->activeSelf());
  comic->Skip();  // a second press starts no second load
  // Outlasts the page's own 10 s, so a sequence still running would have reached its end by now.
  Seconds(12);
  EXPECT_EQ(label->text, "Only page") << "the pages stop at the skip";
}
