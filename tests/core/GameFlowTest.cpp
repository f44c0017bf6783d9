// The level run's state table: start, finish, death with and without a second chance, the continue,
// and what each broadcasts.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/DefaultValue.h"
#include "core/GameManager.h"
#include "core/GameMode.h"
#include "core/GlobalValue.h"
#include "core/SoundManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/object/SaveStore.h"
#include "engine/object/TypeRegistry.h"
#include "support/WorldFixture.h"

using namespace engine;
using testing_support::StepWorld;

namespace {
// Shared by every probe and test in this file, so SetUp empties it. The names are kept in the
// order of the calls, which lets a test check the last broadcast, count one, or compare the whole
// list.
std::vector<std::string> g_heard;

// Stands in the scene as an ordinary listener component and turns each broadcast into its name.
class ListenerProbe : public Component, public IListener {
 public:
  void IPlay() override { g_heard.push_back("IPlay"); }
  void ISuccess() override { g_heard.push_back("ISuccess"); }
  void IGameOver() override { g_heard.push_back("IGameOver"); }
  void IOnRespawn() override { g_heard.push_back("IOnRespawn"); }
};
}  // namespace

INKBLADE_COMPONENT(ListenerProbe)

class GameFlowTest : public testing_support::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    SaveStore::Close();  // an in-memory store, fresh for each test
    SaveStore::DeleteAll();
    GlobalValue::Forget();
    g_heard.clear();
    // Static, so it would otherwise keep the value from the previous test. Level 3 is what the
    // finish test below relies on.
    GlobalValue::levelPlaying = 3;
    auto& o = scene().CreateObject("GameManager");
    gm = &o.AddComponent<GameManager>();
    scene().CreateObject("Listener").AddComponent<ListenerProbe>();
    // One step before any test acts; the run is still in Menu afterwards, and each test starts it
    // itself.
    StepWorld();
    Log::SetQuiet(true);
  }
  void TearDown() override {
    // Quiet is a global switch of the log, so it is put back before the next test.
    Log::SetQuiet(false);
    WorldTest::TearDown();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) StepWorld(1.0f / 60.0f);
  }
  GameManager* gm = nullptr;
};

TEST_F(GameFlowTest, StartBroadcastsPlay) {
  EXPECT_EQ(gm->State, GameState::Menu);
  gm->StartGame();
  EXPECT_EQ(gm->State, GameState::Playing);
  EXPECT_EQ(g_heard, (std::vector<std::string>{"IPlay"}));
}

TEST_F(GameFlowTest, SecondFinishDoesNothing) {
  // The level being played, 3, is also the highest one reached, which is the condition for a
  // finish to unlock level 4.
  GlobalValue::SetLevelHighest(3);
  gm->StartGame();
  gm->GameFinish(1);
  gm->GameFinish(0);
  // 70 frames are about 1.17 s, time for what a finish does with a delay; a second finish would
  // show up as a second ISuccess.
  Frames(70);
  EXPECT_EQ(gm->State, GameState::Finish);
  EXPECT_EQ(std::count(g_heard.begin(), g_heard.end(), "ISuccess"), 1);
  EXPECT_EQ(GlobalValue::LevelHighest(), 4) << "FinishGame ran once";
}

TEST_F(GameFlowTest, UnlockOnlyFromTheHighestLevel) {
  struct Case {
    int playing, highest, expected;
  };
  // Only playing the highest level moves it on, from 3 to 4. Replaying level 2 with 4 reached
  // changes nothing, and neither does a level number of -1.
  for (Case c : {Case{3, 3, 4}, Case{2, 4, 4}, Case{-1, 1, 1}}) {
    GlobalValue::levelPlaying = c.playing;
    GlobalValue::SetLevelHighest(c.highest);
    gm->UnlockLevel();
    EXPECT_EQ(GlobalValue::LevelHighest(), c.expected) << "level " << c.playing << " of " << c.highest;
  }
}

TEST_F(GameFlowTest, DeathWithoutSecondChanceGoesStraightToDead) {
  GlobalValue::SetSavedCoins(10);  // below the continue price
  GlobalValue::SetSaveLives(5);    // lives do not buy the offer
  gm->StartGame();
  gm->GameOver(false);
  EXPECT_EQ(gm->State, GameState::Dead);
  EXPECT_EQ(GlobalValue::Attempt(), 1);
  EXPECT_EQ(g_heard.back(), "IGameOver");
  // Once dead, neither an ordinary report nor the one that ends an offer counts another attempt.
  gm->GameOver(false);
  gm->GameOver(true);
  EXPECT_EQ(GlobalValue::Attempt(), 1) << "nothing happens once dead";
}

TEST_F(GameFlowTest, SecondChanceOfferAndItsEnd) {
  // Enough coins for the continue, unlike the 10 in the test before, so the same GameOver(false)
  // now leads to Waiting.
  GlobalValue::SetSavedCoins(500);
  gm->StartGame();
  gm->GameOver(false);
  EXPECT_EQ(gm->State, GameState::Waiting);
  EXPECT_EQ(GlobalValue::Attempt(), 1);
  gm->GameOver(false);  // a second death report while the offer is open
  EXPECT_EQ(gm->State, GameState::Waiting);
  EXPECT_EQ(GlobalValue::Attempt(), 1);
  // The flag says that the offer is over: true takes Waiting on to Dead, while false leaves the
  // open offer alone. The attempt was counted when the offer opened, so it stays at 1.
  gm->GameOver(true);  // the offer timed out
  EXPECT_EQ(gm->State, GameState::Dead);
  EXPECT_EQ(GlobalValue::Attempt(), 1) << "the attempt is not counted again";
  EXPECT_EQ(g_heard.back(), "IGameOver");
}

TEST_F(GameFlowTest, ContinueRespawnsAndPlaysAfterOneAndAHalfSeconds) {
  GlobalValue::SetSavedCoins(500);
  gm->StartGame();
  gm->GameOver(false);
  gm->Continue();
  EXPECT_EQ(g_heard.back(), "IOnRespawn");
  // The wait of 1.5 s is bracketed at 60 frames a second: 80 frames are 1.33 s, still Waiting, and
  // 92 frames are 1.53 s, already Playing.
  Frames(80);
  EXPECT_EQ(gm->State, GameState::Waiting);
  Frames(12);
  EXPECT_EQ(gm->State, GameState::Playing);
}

TEST_F(GameFlowTest, UnlimitedDartsAreNotAdded) {
  GlobalValue::SetBullets(2);
  gm->AddBullet(5);
  EXPECT_EQ(GlobalValue::Bullets(), 7) << "a bundle adds to the darts already carried";
  auto& d = scene().CreateObject("Defaults").AddComponent<DefaultValue>();
  // From here on darts are unlimited, so adding a bundle must leave the saved number alone and
  // only log a message.
  d.defaultBulletMax = true;
  GlobalValue::SetBullets(0);
  gm->AddBullet(5);
  // The store is read directly, with -1 for a missing key, so a result of 0 shows that the zero is
  // really saved and the 5 were not added.
  EXPECT_EQ(SaveStore::GetInt("Bullets", -1), 0);
  EXPECT_TRUE(Log::Contains("NO LIMIT BULLET"));
}

TEST_F(GameFlowTest, LevelMusicByBandOfTenLevels) {
  auto& sound = scene().CreateObject("Sound").AddComponent<SoundManager>();
  gm->soundManager = &sound;
  AudioClip a{"a", std::vector<int16_t>(100, 1), 44100, true};
  AudioClip b{"b", std::vector<int16_t>(100, 1), 44100, true};
  AudioClip c{"c", std::vector<int16_t>(100, 1), 44100, true};
  struct Case {
    int level;
    std::vector<const AudioClip*> clips;
    const AudioClip* expected;
  };
  // The clip's index is the level divided by ten, held within the list: 25 gives 2, the third
  // clip, or the last when there are only two. 9 gives 0, 10 gives 1, and -1 falls back to the
  // first.
  for (const auto& k : {Case{25, {&a, &b, &c}, &c}, Case{25, {&a, &b}, &b}, Case{-1, {&a, &b}, &a},
                        Case{9, {&a, &b}, &a}, Case{10, {&a, &b}, &b}}) {
    GlobalValue::levelPlaying = k.level;
    gm->backgroundMusics = k.clips;
    // The clip is chosen anew at each start, so one manager can serve all the cases.
    gm->StartGame();
    EXPECT_EQ(sound.musicsGame, k.expected) << "level " << k.level;
  }
  // The clips are local to this test, so nothing may go on playing them after it returns.
  AudioMixer::StopAll();
}

TEST_F(GameFlowTest, DeveloperShortcutsWorkOnlyWhenTurnedOn) {
  const int coins = GlobalValue::SavedCoins();
  auto pressCtrlG = [&] {
    // Input is cleared before and after the press, so no key stays held from one try to the next.
    Input::Reset();
    Input::InjectKey(SDL_SCANCODE_LCTRL, true);
    Input::InjectKey(SDL_SCANCODE_G, true);
    Frames(1);
    Input::Reset();
  };
  GameManager::developerShortcuts = false;
  pressCtrlG();
  EXPECT_EQ(GlobalValue::SavedCoins(), coins) << "Ctrl+G is no cheat in normal play";
  GameManager::developerShortcuts = true;
  pressCtrlG();
  // The switch is static and would stay on for the tests that follow.
  GameManager::developerShortcuts = false;
  EXPECT_EQ(GlobalValue::SavedCoins(), coins + 999999) << "with --dev it adds the coins";
}

TEST_F(GameFlowTest, TheStoreLinkRewardsOnlyAPageThatOpened) {
  auto& mode = scene().CreateObject("GameMode").AddComponent<GameMode>();
  // A reward that would be noticed: had the refused link been paid, the coins would be 200 higher.
  mode.rateRewarded = 200;
  int coins = GlobalValue::SavedCoins();
  mode.androidLink = "file:///etc/passwd";  // refused: not a web address
  mode.OpenStoreLink();
  EXPECT_EQ(GlobalValue::SavedCoins(), coins);
  // The rate button must not be marked as used either, so a refused link leaves no trace in the
  // saved values checked here.
  EXPECT_FALSE(GlobalValue::isOpenRateButton());
}
