// Ads in the running game, level 1 headless: a death with no lives taken back by a rewarded video, the
// skip-level offer (never on the last level), and the house-ads panel on the three screen shapes.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "ads/AdsManager.h"
#include "ads/AdsSettings.h"
#include "ads/HouseAdPanel.h"
#include "core/GameLaunch.h"
#include "core/GameManager.h"
#include "core/GlobalValue.h"
#include "core/LevelMapType.h"
#include "dialogue/DialogManager.h"
#include "engine/app/Application.h"
#include "engine/base/Time.h"
#include "engine/object/Object.h"
#include "engine/render/Graphics.h"
#include "engine/render/WorldRenderer.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiText.h"
#include "player/Player.h"
#include "support/RunGame.h"

using namespace engine;

namespace {
// One frame of play. The same step goes to fixedDt and to each RunFrame, so seconds can be counted
// in frames.
constexpr float kStep = 1.0f / 60.0f;

// Rounds to the nearest frame, as the division may come out just under a whole number: 2.2 s is
// 132 frames and 3.5 s is 210.
void Seconds(float s) {
  for (int i = 0; i < int(s / kStep + 0.5f); ++i) Application::RunFrame(kStep);
}

// A data folder with a second level (a copy of the first), so level 1 has a next one.
std::filesystem::path WithSecondLevel(const std::string& name) {
  // The copy below is made without permission to overwrite and throws if its target exists, so
  // each caller needs a name of its own.
  const auto dir = testing_support::TempDir(name + "-data");
  const std::filesystem::path assets = INKBLADE_ASSETS;
  std::filesystem::create_directories(dir / "LevelMap" / "Final Level");
  std::filesystem::copy_file(assets / "LevelMap" / "Final Level" / "Level Map 1.tmj",
                             dir / "LevelMap" / "Final Level" / "Level Map 2.tmj");
  std::filesystem::create_directory_symlink(assets / "tilesets", dir / "tilesets");
  return dir;
}

// Launches the game without a window and plays up to the first moment of control. False means that
// a launch step refused or that the game is not in play after the start screen. The order is
// fixed: options are prepared, the application starts, and then the level does.
bool StartLevel(const std::string& name, int level, int width = 1280, int height = 720,
                const std::filesystem::path& dataDir = {}) {
  LaunchOptions options;
  if (!dataDir.empty()) options.dataDirs.push_back(dataDir);
  options.headless = true;
  options.fixedDt = kStep;
  options.seed = 1;
  options.level = level;
  options.screenWidth = width;
  options.screenHeight = height;
  // Each name has its own save folder, so lives, coins and progress from one test do not reach
  // another.
  options.saveDir = testing_support::TempDir(name) / "save";
  GameLaunch::Prepare(options);
  if (!Application::Init(options, INKBLADE_ASSETS, "inkblade") || !GameLaunch::StartPlaying(options))
    return false;
  Seconds(2.2f);  // the start screen; the house network has its videos loaded by now
  // A level without a talk, or one whose talk is not running, goes straight on.
  if (DialogManager* talk = DialogManager::Instance.get(); talk && talk->isWorking) {
    talk->Skip();  // level 1's opening talk, as its Skip button does
    Application::RunFrame(kStep);
  }
  return GameManager::Instance && GameManager::Instance->State == GameState::Playing;
}

// Gives null both when there is no canvas and when the path leads nowhere, so a test can wait for
// a panel that does not exist yet.
SceneObject* Ui(const std::string& path) {
  SceneObject* canvas = Find("Canvas");
  return canvas ? canvas->FindPath(path) : nullptr;
}

// Plays until the panel at `path` shows, for at most five seconds.
bool UntilShown(const std::string& path) {
  // Looks before it steps: a panel that already shows costs no frame.
  for (int i = 0; i < 300; ++i) {
    if (SceneObject* panel = Ui(path); panel && panel->activeInHierarchy()) return true;
    Application::RunFrame(kStep);
  }
  return false;
}

// Clicks the button in code but first insists that it is visible, since a player could not press a
// hidden one. A failed assertion leaves this helper, not the test that called it.
void Press(SceneObject* button) {
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->activeInHierarchy()) << button->Path();
  button->GetComponent<UiButton>()->Click();
}

// Lives and coins are emptied before the blow, so the death already finds none. Coins matter
// because they can buy a continue as well as a video can.
void DieWithNoLivesLeft() {
  GlobalValue::SetSaveLives(0);
  GlobalValue::SetSavedCoins(0);
  Player* player = GameManager::Instance->Player.get();
  player->TakeDamage(1000, {0, 0}, nullptr, player->gameObject().position());
}

// Closes the game when the test's scope ends, also when an assertion returns early, so it is
// declared before StartLevel. The time scale is put back because a test may end while an ad or a
// panel holds it at 0.
struct Shutdown {
  ~Shutdown() {
    Time::SetTimeScale(1);
    Application::Shutdown();
  }
};
}  // namespace

// Follows one second chance from death to play and on to the next death. The death count is
// already back at 0 when the button is pressed, before the video has ended.
TEST(AdsInLevelTest, ARewardedSecondChanceContinuesWithThreeLives) {
  Shutdown atEnd;
  ASSERT_TRUE(StartLevel("second-chance", 1));
  ASSERT_TRUE(AdsManager::Instance && AdsManager::Instance->isRewardedAdReady());
  DieWithNoLivesLeft();
  ASSERT_TRUE(UntilShown("SaveMe"));
  ASSERT_EQ(GameManager::Instance->State, GameState::Waiting) << "the second-chance offer is open";
  Press(Ui("SaveMe/Card/ByVideo"));
  EXPECT_EQ(AdsManager::Instance->counter_gameOver, 0) << "a second chance forgives the death";
  ASSERT_TRUE(HouseAdPanel::Instance->IsShowing());
  EXPECT_EQ(Time::timeScale(), 0);
  Seconds(2);
  // The world is drawn first and the interface over it; the screenshot takes what both have left.
  WorldRenderer::Render();
  UiRenderer::Render();
  const auto picture = testing_support::TempDir("second-chance-picture") / "video.png";
  EXPECT_TRUE(Graphics::SaveScreenshot(picture));
  std::printf("the video in %s\n", picture.c_str());
  EXPECT_EQ(GameManager::Instance->State, GameState::Waiting) << "the offer waits for the video";
  // With the 2 s above this makes 5.5 s, past the end of the house video. The next 2 s give the
  // game time to leave the offer and play again.
  Seconds(3.5f);  // the video ends
  EXPECT_FALSE(HouseAdPanel::Instance->IsShowing());
  Seconds(2);
  EXPECT_EQ(GameManager::Instance->State, GameState::Playing);
  EXPECT_EQ(GlobalValue::SaveLives(), 3);
  EXPECT_FALSE(HouseAdPanel::Instance->IsShowing()) << "no interstitial after a first death";
  // Had the first death still counted, this one would make 2, the number that brings an
  // interstitial.
  DieWithNoLivesLeft();
  ASSERT_TRUE(UntilShown("SaveMe"));
  EXPECT_EQ(AdsManager::Instance->counter_gameOver, 1) << "the forgiven death no longer counts";
}

TEST(AdsInLevelTest, ASkippedVideoBuysNothingAndTheOfferRunsOut) {
  Shutdown atEnd;
  ASSERT_TRUE(StartLevel("skipped-video", 1));
  DieWithNoLivesLeft();
  ASSERT_TRUE(UntilShown("SaveMe"));
  Press(Ui("SaveMe/Card/ByVideo"));
  Seconds(1);
  // A missing skip button is passed on as null, so Press reports a failure instead of the test
  // crashing here.
  Press(HouseAdPanel::Instance->skipButton ? &HouseAdPanel::Instance->skipButton->gameObject() : nullptr);
  EXPECT_FALSE(HouseAdPanel::Instance->IsShowing());
  EXPECT_EQ(GlobalValue::SaveLives(), 0) << "a skipped video earns nothing";
  // The offer is still open after the skip; once its time has run out the game settles on Dead.
  Seconds(5);
  EXPECT_EQ(GameManager::Instance->State, GameState::Dead);
}

// Level 1 is played in both cases. With 1 as the highest level the skip raises it to 2; with 4 it
// stays 4, because going on to level 2 must not take progress back.
TEST(AdsInLevelTest, TheSkipLevelOfferGoesOnToTheNextLevelButNeverOnTheLast) {
  // Skipping opens the next level in the saved progress as a finish does: only from the highest level.
  const struct { int levelHighest, expected; } cases[] = {{1, 2}, {4, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE("LevelHighest " + std::to_string(c.levelHighest));
    const std::string name = "skip-level-" + std::to_string(c.levelHighest);
    // Declared inside the loop, so one case's game is closed before the next one starts with other
    // data and another save folder.
    Shutdown atEnd;
    ASSERT_TRUE(StartLevel(name, 1, 1280, 720, WithSecondLevel(name)));
    // Written after the start, when the game is already using this case's save folder.
    GlobalValue::SetLevelHighest(c.levelHighest);
    DieWithNoLivesLeft();
    GameManager::Instance->GameOver(true);  // no second chance: the game-over panel
    ASSERT_TRUE(UntilShown("GameOver"));
    Press(Ui("GameOver/Card/SkipLevel"));
    Seconds(5.5f);
    EXPECT_EQ(GlobalValue::levelPlaying, 2) << "the video was watched: on to level 2";
    EXPECT_EQ(GlobalValue::LevelHighest(), c.expected);
    // Drops the values held in memory, which makes the read below go to the store.
    GlobalValue::Forget();
    EXPECT_EQ(GlobalValue::LevelHighest(), c.expected) << "the store holds it, not only memory";
  }
  const int last = LevelManager::Count();
  Shutdown atEnd;
  ASSERT_TRUE(StartLevel("last-level", last));
  GameManager::Instance->GameOver(true);
  ASSERT_TRUE(UntilShown("GameOver"));
  // Asks for the button's own switch: the panel around it is showing, so it must be the button
  // that is turned off.
  EXPECT_FALSE(Ui("GameOver/Card/SkipLevel")->activeSelf()) << "level " << last << " is the last";
}

TEST(AdsInLevelTest, WithNoAdsTheOffersPaidByVideoAreHidden) {
  Shutdown atEnd;
  ASSERT_TRUE(StartLevel("no-ads", 1));
  // Turned off after the level has started, so the offer has to ask about ads when it opens.
  AdsSettings::TurnOffForRun(true);
  DieWithNoLivesLeft();
  // Comes after the death because DieWithNoLivesLeft empties the coins.
  GlobalValue::SetSavedCoins(100);  // coins still buy the continue
  ASSERT_TRUE(UntilShown("SaveMe"));
  ASSERT_EQ(GameManager::Instance->State, GameState::Waiting);
  EXPECT_FALSE(Ui("SaveMe/Card/ByVideo")->activeSelf());
  AdsSettings::TurnOffForRun(false);
}

// The screen size is a launch option, so each shape starts the game anew. No ad is played: the
// test switches the parts of the panel on by hand, draws each combination and measures what stands
// on the screen.
TEST(AdsInLevelTest, TheAdPanelFitsEveryScreenShape) {
  const struct {
    const char* name;
    int width, height;
  } screens[] = {{"desktop-16x9", 1280, 720}, {"tablet-4x3", 960, 720}, {"phone-19.5x9", 1560, 720}};
  const auto dir = testing_support::TempDir("house-ads");
  for (const auto& screen : screens) {
    SCOPED_TRACE(screen.name);
    Shutdown atEnd;
    ASSERT_TRUE(StartLevel(std::string("house-ads-") + screen.name, 1, screen.width, screen.height));
    HouseAdPanel& panel = *HouseAdPanel::Instance;
    const Rect whole{{0, 0}, {float(screen.width), float(screen.height)}};
    for (const char* part : {"Banner", "Full"}) {
      panel.gameObject().FindChild("Banner")->SetActive(std::string(part) == "Banner");
      panel.gameObject().FindChild("Full")->SetActive(std::string(part) == "Full");
      for (SceneObject* creative : panel.creatives->children()) {
        // Leaves exactly one picture on, as two at once would cover each other in the screenshot.
        for (SceneObject* other : panel.creatives->children()) other->SetActive(other == creative);
        panel.closeButton->gameObject().SetActive(false);  // a rewarded video: its skip button shows
        Application::RunFrame(kStep);
        WorldRenderer::Render();
        UiRenderer::Render();
        EXPECT_TRUE(Graphics::SaveScreenshot(
            dir / (std::string(screen.name) + "-" + part + "-" + creative->name + ".png")));
        for (UiRect* r : panel.gameObject().GetComponentsInChildren<UiRect>()) {
          // One pixel of slack on each side allows for rounding in the layout.
          const Rect at = r->ScreenRect();
          EXPECT_TRUE(at.min.x >= -1 && at.min.y >= -1 && at.max.x <= whole.max.x + 1 &&
                      at.max.y <= whole.max.y + 1)
              << r->gameObject().Path() << " leaves the screen";
          // A text may be larger than its box without moving the box, so its drawn size is checked
          // as well. Too much height means that a line has wrapped.
          if (auto* label = r->gameObject().GetComponent<UiText>(); label && !label->text.empty()) {
            EXPECT_LE(label->RenderedSize().x, at.max.x - at.min.x + 1) << r->gameObject().Path();
            EXPECT_LE(label->RenderedSize().y, at.max.y - at.min.y + 1) << r->gameObject().Path() << " wraps";
          }
        }
        // The banner is taken once, with the first picture; the full-screen part goes through them
        // all.
        if (std::string(part) == "Banner") break;
      }
    }
  }
  std::printf("house-ad pictures in %s\n", dir.c_str());
}
