// The in-level panels in step with the level run: pause, the second-chance offer (lives, coins, rewarded
// video, countdown), the finish panel's scrolls and the loading text.
#include <gtest/gtest.h>

#include <limits>

#include "ads/AdsManager.h"
#include "ads/VideoAdsNetwork.h"
#include "core/GameManager.h"
#include "core/GlobalValue.h"
#include "core/LevelMapType.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/object/SaveStore.h"
#include "engine/object/SceneManager.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "support/GameData.h"
#include "support/WorldFixture.h"
#include "ui/MenuManager.h"
#include "ui/Menu_AskSaveMe.h"
#include "ui/Menu_Gamefinish.h"

using namespace engine;
using testing_support::StepWorld;

// Builds a small level by hand: a game manager, a level, the panels as bare objects and a menu
// manager that refers to them. A test body begins after the start screen, with play under way, and
// moves time on with Frames.
class MenuFlowTest : public testing_support::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    SaveStore::Close();  // an in-memory store, fresh for each test
    SaveStore::DeleteAll();
    GlobalValue::Forget();
    // Set after Forget(), so that clearing the saved values cannot affect it.
    GlobalValue::levelPlaying = 2;
    Time::SetTimeScale(1);
    Log::SetQuiet(true);
    gm = &scene().CreateObject("GameManager").AddComponent<GameManager>();
    level = &scene().CreateObject("Level").AddComponent<LevelMapType>();
    auto& canvas = scene().CreateObject("Canvas");
    for (const char* name : {"GUI", "Pause", "GameOver", "GameFinish", "Loading", "Start"})
      panels[name] = &scene().CreateObject(name, &canvas);
    auto& saveMe = scene().CreateObject("SaveMe", &canvas);
    // Switched off before the component is added, so that the offer does not start with the scene.
    // A death opens it later.
    saveMe.SetActive(false);
    offer = &saveMe.AddComponent<Menu_AskSaveMe>();
    offer->btnSaveByCoin = &scene().CreateObject("ByCoin", &saveMe).AddComponent<UiButton>();
    offer->btnWatchVideoAd = &scene().CreateObject("ByVideo", &saveMe).AddComponent<UiButton>();
    offer->timerTxt = &scene().CreateObject("Timer", &saveMe).AddComponent<UiText>();
    menus = &canvas.AddComponent<MenuManager>();
    menus->GUI = panels["GUI"];
    menus->GamePause = panels["Pause"];
    menus->Gameover = panels["GameOver"];
    menus->GameFinish = panels["GameFinish"];
    menus->Loading = panels["Loading"];
    menus->Startmenu = panels["Start"];
    menus->SaveMe = &saveMe;
    // 121 frames of 1/60 s are about 2.02 s, one frame past the 2 s wait, which leaves room for
    // rounding in the summed time.
    Frames(121);  // the start screen, which starts the level run after 2 s
  }
  void TearDown() override {
    Log::SetQuiet(false);
    Time::SetTimeScale(1);
    WorldTest::TearDown();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) StepWorld(1.0f / 60.0f);
  }
  bool Shown(const char* name) { return panels[name]->activeSelf(); }
  // `offer` turns false when the panel has been destroyed, so it is tested before use. A visible
  // panel is not enough: the offer must also have stopped the time.
  bool OfferShown() { return offer && offer->gameObject().activeSelf() && Time::timeScale() == 0; }
  // Call it after SetUp, which clears the world and the ads objects with it. `secondReady` says
  // whether the second network has a rewarded video.
  void AddAds(bool secondReady) {
    auto& o = scene().CreateObject("Ads");
    ads = &o.AddComponent<AdsManager>();
    o.AddComponent<VideoAdsNetwork>().isRewardedAdReadyTemp = secondReady;
  }
  // Lives and coins are stored before the death because they decide what happens a second later: a
  // silent continue, an offer or the end.
  void Die(int lives, int coins) {
    GlobalValue::SetSaveLives(lives);
    GlobalValue::SetSavedCoins(coins);
    gm->GameOver(false);
  }

  GameManager* gm = nullptr;
  LevelMapType* level = nullptr;
  MenuManager* menus = nullptr;
  Ref<Menu_AskSaveMe> offer;  // the panel can go with the level run
  AdsManager* ads = nullptr;
  std::map<std::string, SceneObject*> panels;
};

TEST_F(MenuFlowTest, TheStartScreenGivesWayToTheHudAndPlay) {
  EXPECT_EQ(gm->State, GameState::Playing);
  EXPECT_FALSE(Shown("Start"));
  EXPECT_TRUE(Shown("GUI"));
  EXPECT_FALSE(Shown("Pause") || Shown("GameOver") || Shown("GameFinish") || Shown("Loading"));
}

// Pause() is a toggle, so the same call stops the time and starts it again. The panel and the
// heads-up display change places each time.
TEST_F(MenuFlowTest, PausingTwiceGoesBackToPlay) {
  menus->Pause();
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_TRUE(Shown("Pause"));
  EXPECT_FALSE(Shown("GUI"));
  menus->Pause();
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_FALSE(Shown("Pause"));
  EXPECT_TRUE(Shown("GUI"));
  EXPECT_FALSE(menus->IsPaused());
}

TEST_F(MenuFlowTest, ASavedLifeContinuesWithoutAnOfferAndPlayResumesLater) {
  Die(2, 150);
  // 59 frames are 0.98 s, just short of the one-second delay, and two more make 1.02 s. Checking
  // both sides pins the delay to within a frame or two.
  Frames(59);
  EXPECT_EQ(GlobalValue::SaveLives(), 2) << "the panel opens a second after the death";
  Frames(2);
  EXPECT_EQ(GlobalValue::SaveLives(), 1);
  EXPECT_EQ(Time::timeScale(), 1) << "no offer stops the game";
  EXPECT_EQ(gm->State, GameState::Waiting);
  // 85 frames are 1.42 s and six more make 1.52 s, so play must resume between the two checks. The
  // state stays Waiting until then, though the life is already spent.
  Frames(85);
  EXPECT_EQ(gm->State, GameState::Waiting);
  Frames(6);
  EXPECT_EQ(gm->State, GameState::Playing) << "play resumes 1.5 s after the continue";
}

TEST_F(MenuFlowTest, ALevelWithoutLimitContinuesWithNoLivesLeft) {
  // With this flag the continue costs nothing: the count has to stay at 0 and not drop to -1.
  level->playerNoLimitLife = true;
  Die(0, 150);
  Frames(62);
  EXPECT_EQ(GlobalValue::SaveLives(), 0);
  EXPECT_FALSE(OfferShown());
  // 92 frames are 1.53 s, enough for the 1.5 s wait after the continue.
  Frames(92);
  EXPECT_EQ(gm->State, GameState::Playing);
}

TEST_F(MenuFlowTest, CoinsAloneOfferACountdownThatEndsInGameOver) {
  Die(0, 150);
  Frames(61);
  ASSERT_TRUE(OfferShown());
  EXPECT_TRUE(offer->btnSaveByCoin->IsInteractable());
  EXPECT_FALSE(offer->btnWatchVideoAd->IsInteractable()) << "no ads front, no video";
  // The loop tests `offer` again in each round because the panel may go when the count ends. The
  // cap of 400 frames makes a countdown that never ends fail the check below instead of hanging
  // the test.
  int frames = 0;
  while (offer && offer->IsCounting() && frames < 400) Frames(1), ++frames;
  // The time scale is 0 during the offer, so the countdown must go by frames and not by scaled
  // time: 3 / 0.02 = 150.
  EXPECT_NEAR(frames, 150, 2) << "3 units at 0.02 a frame";
  EXPECT_EQ(gm->State, GameState::Dead);
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_FALSE(menus->SaveMe->activeSelf());
  // 118 frames are 1.97 s and four more make 2.03 s, on either side of the 2 s delay.
  Frames(118);
  EXPECT_FALSE(Shown("GameOver"));
  Frames(4);
  EXPECT_TRUE(Shown("GameOver")) << "the game-over panel follows 2 s later";
  EXPECT_EQ(GlobalValue::SavedCoins(), 150);
}

TEST_F(MenuFlowTest, BuyingTheContinueWithCoinsSpendsThem) {
  Die(0, 150);
  Frames(61);
  ASSERT_TRUE(OfferShown());
  // A continue costs 100 coins: 150 - 100 = 50. The purchase also sets the time going again.
  offer->SaveByCoin();
  EXPECT_EQ(GlobalValue::SavedCoins(), 50);
  EXPECT_EQ(Time::timeScale(), 1);
  // The panel may still be reachable right after the purchase, so a quick second press must be
  // harmless. The 50 coins stay as they are.
  offer->SaveByCoin();
  EXPECT_EQ(GlobalValue::SavedCoins(), 50) << "a second press buys nothing";
  Frames(92);
  EXPECT_EQ(gm->State, GameState::Playing);
}

TEST_F(MenuFlowTest, TheSecondAdNetworkDecidesWhetherADeathCanBeSaved) {
  const struct {
    bool secondReady;
    // 50 coins are below the price of 100 and there are no lives, so the video alone decides
    // between an offer and the end.
    bool offered;
  } cases[] = {{false, false}, {true, true}};
  for (const auto& c : cases) {
    // Each case needs its own death, so the level is built again. This also points gm, offer and
    // menus at the new objects, which AddAds and Die then use.
    SetUp();
    AddAds(c.secondReady);
    Die(0, 50);
    Frames(61);
    EXPECT_EQ(OfferShown(), c.offered) << "second network ready: " << c.secondReady;
    // With nothing to offer, the run is Dead as soon as the second has passed, without a
    // countdown.
    EXPECT_EQ(gm->State, c.offered ? GameState::Waiting : GameState::Dead);
    if (c.offered) {
      EXPECT_FALSE(offer->btnSaveByCoin->IsInteractable()) << "50 coins do not buy a continue";
      EXPECT_TRUE(offer->btnWatchVideoAd->IsInteractable());
    }
    TearDown();
  }
}

TEST_F(MenuFlowTest, ARewardedVideoGivesLivesThatTheContinueDoesNotSpend) {
  AddAds(true);
  Die(0, 0);
  Frames(61);
  ASSERT_TRUE(OfferShown());
  offer->WatchVideoAd();
  EXPECT_TRUE(gm->isWatchingAd);
  EXPECT_TRUE(ads->rewardedAdShowing);
  // Remembered while the video plays. The 30 frames that follow would take 0.6 off a running
  // countdown.
  const float left = offer->timerCountDown;
  Frames(30);
  EXPECT_FLOAT_EQ(offer->timerCountDown, left) << "the countdown holds while the video plays";
  // The first argument says whether the video was watched to the end. False gives no lives but
  // clears the watching flag, so the count goes on and the player can try again.
  ads->ReportAdResult(false, 0);
  EXPECT_FALSE(gm->isWatchingAd);
  Frames(5);
  EXPECT_LT(offer->timerCountDown, left) << "a skipped video leaves the offer counting";
  offer->WatchVideoAd();
  ads->ReportAdResult(true, 0);
  // The reward raises the lives from 0 to 3. A continue from a saved life would take one away, but
  // this one must leave all three, which is checked again once play has resumed.
  EXPECT_EQ(GlobalValue::SaveLives(), 3);
  EXPECT_EQ(Time::timeScale(), 1);
  Frames(95);
  EXPECT_EQ(gm->State, GameState::Playing);
  EXPECT_EQ(GlobalValue::SaveLives(), 3);
  // A late second report, after the offer has closed, must not give lives again.
  ads->ReportAdResult(true, 0);
  EXPECT_EQ(GlobalValue::SaveLives(), 3) << "the panel stopped listening";
}

TEST_F(MenuFlowTest, ARestartShowsTheLoadingScreenAndAFailedLoadTakesItAway) {
  auto& percent = scene().CreateObject("Percent", panels["Loading"]).AddComponent<UiText>();
  percent.text = "0%";  // as the scene has it
  menus->progressText = &percent;
  // Pausing first sets the time scale to 0, so the check for 1 after RestartGame() shows that the
  // restart itself resets it.
  menus->Pause();
  menus->RestartGame();
  EXPECT_EQ(Time::timeScale(), 1) << "a scene change first sets the time going again";
  EXPECT_TRUE(Shown("Loading"));
  Frames(2);
  EXPECT_TRUE(Shown("Loading")) << "held while the load runs";
  EXPECT_EQ(percent.text, MenuManager::kLoadingNoProgress) << "no progress reported, no 0%";
  // StepWorld does not handle scene loads, so the pending one is applied by hand. It fails here,
  // and the next frame lets the menus notice and hide the loading panel.
  SceneManager::ApplyPendingLoad();  // what the frame loop does first: this world has no such scene
  Frames(1);
  EXPECT_FALSE(Shown("Loading")) << "a load that failed leaves the level playable";
  EXPECT_TRUE(Log::Contains("could not be loaded"));
}

TEST(LoadingTextTest, ShowsTheProgressReportedAndNoNumberBeforeAny) {
  // Nothing at or below 0 counts as progress. NaN fails every comparison, so a plain `progress <=
  // 0` test would let it through. The percentage is cut, not rounded: 0.999 gives 99%, so 100%
  // appears only at 1 or above, and 1.2 is held there.
  const struct {
    float progress;
    std::string text;
  } cases[] = {
      {0, MenuManager::kLoadingNoProgress},
      {-0.5f, MenuManager::kLoadingNoProgress},
      {std::numeric_limits<float>::quiet_NaN(), MenuManager::kLoadingNoProgress},
      {0.004f, "0%"},
      {0.5f, "50%"},
      {0.999f, "99%"},
      {1, "100%"},
      {1.2f, "100%"},
  };
  for (const auto& c : cases) EXPECT_EQ(MenuManager::LoadingText(c.progress), c.text) << c.progress;
}

// --- the level-finished panel ---------------------------------------------------------------------

class FinishPanelTest : public testing_support::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    SaveStore::Close();
    SaveStore::DeleteAll();
    GlobalValue::Forget();
    GlobalValue::levelPlaying = 4;
    level = &scene().CreateObject("Level").AddComponent<LevelMapType>();
    panel = &scene().CreateObject("GameFinish");
    // Kept off until Open(), so that a test can set the level type and the saved scrolls before
    // the panel starts and reads them.
    panel->SetActive(false);
    finish = &panel->AddComponent<Menu_Gamefinish>();
    finish->Buttons = &scene().CreateObject("Buttons", panel);
    finish->ScrollHolder = &scene().CreateObject("Scrolls", panel);
    finish->BossHolder = &scene().CreateObject("Boss", panel);
    finish->scroll1 = &scene().CreateObject("Scroll1", panel);
    finish->scroll2 = &scene().CreateObject("Scroll2", panel);
    finish->scroll3 = &scene().CreateObject("Scroll3", panel);
  }
  void Open() {
    panel->SetActive(true);
    StepWorld();
  }
  // Rounds to whole frames: 0.52 s gives int(31.2 + 0.5) = 31 frames, or about 0.517 s.
  void Seconds(float s) {
    for (int i = 0; i < int(s * 60 + 0.5f); ++i) StepWorld(1.0f / 60.0f);
  }
  LevelMapType* level = nullptr;
  SceneObject* panel = nullptr;
  Menu_Gamefinish* finish = nullptr;
};

TEST_F(FinishPanelTest, ABossLevelShowsItsHolderAndTheButtonsAtOnce) {
  level->levelType = LEVELTYPE::BossFight;
  GlobalValue::SetScrollLevelAte(1);
  Open();
  EXPECT_TRUE(finish->BossHolder->activeSelf());
  EXPECT_FALSE(finish->ScrollHolder->activeSelf());
  EXPECT_TRUE(finish->Buttons->activeSelf());
  // Scroll 1 is saved as found, so it would have time to appear if the panel ran its scroll
  // sequence on a boss level.
  Seconds(4);
  EXPECT_FALSE(finish->scroll1->activeSelf()) << "a boss level shows no scrolls";
}

TEST_F(FinishPanelTest, TheNextLevelIsOfferedOnlyWhenThereIsOne) {
  // Must stay in scope for the whole test, and comes before Count(), which reads the levels of the
  // game's data.
  testing_support::UsingTheGamesData data;
  const int last = LevelManager::Count();
  // The first case plays level last - 1, which has to be at least 1.
  ASSERT_GE(last, 2);
  const struct {
    int playing;
    LEVELTYPE type;
    bool offered;
  } cases[] = {{last - 1, LEVELTYPE::Normal, true}, {last, LEVELTYPE::Normal, false},
               {last, LEVELTYPE::BossFight, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.playing) + " of " + std::to_string(last));
    SetUp();
    // Comes after SetUp, which puts the level back to 4.
    GlobalValue::levelPlaying = c.playing;
    level->levelType = c.type;
    // The buttons join the row before Open(), so that the panel finds them when it decides about
    // Next.
    SceneObject& replay = scene().CreateObject("Replay", finish->Buttons.get());
    SceneObject& next = scene().CreateObject("Next", finish->Buttons.get());
    replay.AddComponent<UiRect>().anchoredPosition = {-125, 0};
    next.AddComponent<UiRect>().anchoredPosition = {125, 0};
    Open();
    Seconds(3);
    EXPECT_TRUE(finish->Buttons->activeSelf());
    EXPECT_EQ(next.activeSelf(), c.offered);
    // With both buttons shown, Replay keeps its place at -125. Without Next it moves to 0.
    EXPECT_FLOAT_EQ(replay.GetComponent<UiRect>()->anchoredPosition.x, c.offered ? -125 : 0)
        << "a lone Replay stands in the middle of the row";
    TearDown();
  }
}

TEST_F(FinishPanelTest, OnlyTheFoundScrollsAppearAndMissingOnesCostNoWait) {
  GlobalValue::SetScrollLevelAte(3);
  Open();
  EXPECT_TRUE(finish->ScrollHolder->activeSelf());
  EXPECT_FALSE(finish->BossHolder->activeSelf());
  EXPECT_FALSE(finish->scroll3->activeSelf());
  // Only the wait of scroll 3 itself fits into this time. Waits for the missing scrolls 1 and 2
  // would push it past the check.
  Seconds(0.52f);
  EXPECT_TRUE(finish->scroll3->activeSelf()) << "scroll 3 shows after 0.5 s, no wait for 1 and 2";
  EXPECT_FALSE(finish->scroll1->activeSelf());
  EXPECT_FALSE(finish->scroll2->activeSelf());
}
