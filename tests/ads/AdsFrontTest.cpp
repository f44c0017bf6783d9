// The ads front over a scripted network: the interstitial rhythm after wins and deaths, the rewarded
// result for each way a video ends on either network, the pacing between rewarded videos, and ads off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdmobController.h"
#include "ads/AdsManager.h"
#include "ads/AdsSettings.h"
#include "ads/IAdNetworkSdk.h"
#include "ads/IAdSdkListener.h"
#include "ads/VideoAdsNetwork.h"
#include "engine/base/Time.h"
#include "engine/object/TypeRegistry.h"
#include "support/WorldFixture.h"

using namespace engine;
using testing_support::StepWorld;

namespace ads_test {

// A network that has every ad loaded at once and ends a video when the test says so.
class ScriptedSdk : public Component, public IAdNetworkSdk {
 public:
  bool interstitialLoaded = true, rewardedLoaded = true;
  int interstitialsShown = 0;
  Ref<Component> videoListener;

  // Answers inside the call, so the caller's listener must be ready to hear before it asks.
  void Initialise(Component& l) override { Hear(l)->OnSdkInitialised(true, ""); }
  void LoadBanner(int, Component&) override {}
  void ShowBanner(bool) override {}
  void LoadInterstitial(Component&) override {}
  bool IsInterstitialLoaded() const override { return interstitialLoaded; }
  // Opening and closing are both reported before the call returns, so no interstitial is ever left
  // showing and the count alone tells the tests what happened.
  bool ShowInterstitial(Component& l) override {
    if (!interstitialLoaded) return false;
    ++interstitialsShown;
    Hear(l)->OnInterstitialOpened();
    Hear(l)->OnInterstitialClosed();
    return true;
  }
  // Loading takes no time: the flag is set and the listener told within the call, even when the
  // call comes from inside OnRewardedEnded.
  void LoadRewarded(Component& l) override {
    rewardedLoaded = true;
    Hear(l)->OnRewardedLoaded();
  }
  bool IsRewardedLoaded() const override { return rewardedLoaded; }
  RewardedPurpose shownFor = RewardedPurpose::Reward;
  // Keeps the listener until EndVideo, so a test decides both when and how the video ends. It
  // accepts each request without looking at rewardedLoaded; a test of readiness has to look at
  // what the caller asks beforehand.
  bool ShowRewarded(Component& l, RewardedPurpose purpose) override {
    videoListener = &l;
    shownFor = purpose;
    return true;
  }
  bool IsShowing() const override { return bool(videoListener); }
  void LoadNative(Component&) override {}
  // Needs a video on show, because the stored listener is dereferenced. The listener and the
  // loaded flag are cleared before the report: a listener that loads the next video while it
  // handles the end sets the flag to true again, and clearing it afterwards would wipe out that
  // load.
  void EndVideo(WatchAdResult result) {
    IAdSdkListener* l = Hear(*videoListener);
    videoListener = {};
    if (result == WatchAdResult::Finished) rewardedLoaded = false;
    l->OnRewardedEnded(result);
  }
  // The engine passes listeners as components, so this casts across to the interface. A component
  // that does not implement IAdSdkListener gives null, and the callers above use the result
  // directly.
  static IAdSdkListener* Hear(Component& c) { return dynamic_cast<IAdSdkListener*>(&c); }
  static void Declare(TypeBuilder<ScriptedSdk>&) {}
};

// Stands for whatever asked for a video: it notes each result as a pair of success and amount,
// then stops listening.
class Requester : public Component, public RewardedAdResult {
 public:
  std::vector<std::pair<bool, int>> heard;
  void AdsManager_AdResult(bool isSuccess, int rewarded) override {
    heard.emplace_back(isSuccess, rewarded);
    // Unsubscribes while the result is still being handed out, so the manager's set of listeners
    // changes in the middle of its own report.
    AdsManager::RemoveAdResultListener(*this);
  }
  static void Declare(TypeBuilder<Requester>&) {}
};

}  // namespace ads_test
using namespace ads_test;

class AdsFrontTest : public testing_support::WorldTest {
 protected:
  // Builds one manager with two networks below it, each beside its own scripted SDK, so a test can
  // tell which network was asked. Several tests call this again in a loop to give each case fresh
  // counters.
  void SetUp() override {
    WorldTest::SetUp();
    // The settings and the run switch outlive a world, so both go back to their defaults before
    // any ads component exists.
    AdsSettings::Set({});
    AdsSettings::TurnOffForRun(false);
    auto& root = scene().CreateObject("Ads");
    ads = &root.AddComponent<AdsManager>();
    auto& admobObject = scene().CreateObject("Admob", &root);
    admob = &admobObject.AddComponent<AdmobController>();
    admobSdk = &admobObject.AddComponent<ScriptedSdk>();
    auto& videoObject = scene().CreateObject("Video", &root);
    video = &videoObject.AddComponent<VideoAdsNetwork>();
    videoSdk = &videoObject.AddComponent<ScriptedSdk>();
    requester = &scene().CreateObject("Requester").AddComponent<Requester>();
    StepWorld();  // the networks start and load
  }
  void TearDown() override {
    AdsSettings::Set({});
    WorldTest::TearDown();
  }
  void Play(GameState how) {
    ads->ShowNormalAd(how);
    for (int i = 0; i < 60; ++i) StepWorld();  // past the death's delay
  }
  // Subscribes before asking, so a result that came during the request would be heard too.
  void AskForVideo() {
    AdsManager::AddAdResultListener(*requester);
    ads->ShowRewardedAds();
  }

  AdsManager* ads = nullptr;
  AdmobController* admob = nullptr;
  VideoAdsNetwork* video = nullptr;
  ScriptedSdk *admobSdk = nullptr, *videoSdk = nullptr;
  Requester* requester = nullptr;
};

// Each row is traced from zero counters. For Dead, Finish, Dead the first death counts 1, the win
// shows one interstitial and leaves that 1 alone, and the second death makes 2, which shows
// another and starts the count over: 2 shown, 0 deaths.
TEST_F(AdsFrontTest, AnInterstitialFollowsEveryWinAndEverySecondDeath) {
  const struct {
    std::vector<GameState> plays;
    int shown, deaths;
  } cases[] = {
      {{GameState::Finish}, 1, 0},
      {{GameState::Dead}, 0, 1},
      {{GameState::Dead, GameState::Dead}, 1, 0},
      {{GameState::Dead, GameState::Finish}, 1, 1},  // the win shows one; the death still counts
      {{GameState::Dead, GameState::Finish, GameState::Dead}, 2, 0},
      {{GameState::Finish, GameState::Finish, GameState::Finish}, 3, 0},
  };
  for (const auto& c : cases) {
    SetUp();
    for (GameState play : c.plays) Play(play);
    // Nothing here picks a unit, and by default the interstitials go to the video network, so its
    // SDK holds the count.
    EXPECT_EQ(videoSdk->interstitialsShown, c.shown) << "after " << c.plays.size() << " plays";
    EXPECT_EQ(ads->counter_gameOver, c.deaths);
    TearDown();
  }
}

// A win that shows nothing on the banner network leaves its count at 1, and the next win with an
// ad loaded shows one and returns the count to 0. On the video network the count is 0 even after a
// miss.
TEST_F(AdsFrontTest, AnInterstitialThatIsNotLoadedIsTriedAgainOnlyOnTheBannerNetwork) {
  ads->adGameOverUnit = AD_NETWORK::Admob;
  admobSdk->interstitialLoaded = false;
  Play(GameState::Finish);
  EXPECT_EQ(ads->counter_victory, 1) << "nothing showed: the next win tries again";
  admobSdk->interstitialLoaded = true;
  Play(GameState::Finish);
  EXPECT_EQ(admobSdk->interstitialsShown, 1);
  EXPECT_EQ(ads->counter_victory, 0);

  ads->adGameOverUnit = AD_NETWORK::VideoNetwork;
  videoSdk->interstitialLoaded = false;
  Play(GameState::Finish);
  EXPECT_EQ(ads->counter_victory, 0) << "the video network's count starts over in any case";
}

// Runs each ending through the network chosen in rewardedUnit and checks the one result that
// reaches the requester. A skipped or failed video must still be reported, or the requester would
// wait for ever.
TEST_F(AdsFrontTest, ARewardedVideoReportsHowItEndedWithTheRewardAmount) {
  const struct {
    AD_NETWORK network;
    WatchAdResult ending;
    bool success;
  } cases[] = {
      {AD_NETWORK::VideoNetwork, WatchAdResult::Finished, true},
      {AD_NETWORK::VideoNetwork, WatchAdResult::Skipped, false},
      {AD_NETWORK::VideoNetwork, WatchAdResult::Failed, false},
      {AD_NETWORK::Admob, WatchAdResult::Finished, true},
      {AD_NETWORK::Admob, WatchAdResult::Skipped, false},  // closed early: reported, never left hanging
  };
  for (const auto& c : cases) {
    SetUp();
    ads->rewardedUnit = c.network;
    ScriptedSdk* sdk = c.network == AD_NETWORK::Admob ? admobSdk : videoSdk;
    ASSERT_TRUE(ads->isRewardedAdReady());
    AskForVideo();
    ASSERT_TRUE(sdk->videoListener) << "the chosen network shows the video";
    EXPECT_TRUE(requester->heard.empty()) << "nothing is heard before the video ends";
    sdk->EndVideo(c.ending);
    ASSERT_EQ(requester->heard.size(), 1u);
    EXPECT_EQ(requester->heard[0].first, c.success);
    EXPECT_EQ(requester->heard[0].second, 5) << "the reward amount comes with every result";
    EXPECT_FALSE(ads->rewardedAdShowing);
    // A second report made by hand: the count staying at 1 shows that the requester left the list
    // during the first one.
    ads->ReportAdResult(true, 5);
    EXPECT_EQ(requester->heard.size(), 1u) << "the requester unsubscribed";
    TearDown();
  }
}

// After the skip the same video can be asked for again. After the finish the SDK drops its video,
// hears a new load request and answers at once, which is why the ready flag is true in both
// places.
TEST_F(AdsFrontTest, AFinishedVideoIsUsedUpAndTheNextOneLoads) {
  AskForVideo();
  videoSdk->EndVideo(WatchAdResult::Skipped);
  EXPECT_TRUE(video->isRewardedAdReadyTemp) << "a skipped video stays ready";
  AskForVideo();
  videoSdk->EndVideo(WatchAdResult::Finished);
  EXPECT_TRUE(video->isRewardedAdReadyTemp) << "the scripted network loads the next one at once";
  EXPECT_TRUE(video->allowWatch);
}

TEST_F(AdsFrontTest, NoVideoReadyShowsNothingAndRaisesNothing) {
  // The scripted SDK still has its video loaded; clearing the network's own flag is enough to make
  // the front say that none is ready.
  video->isRewardedAdReadyTemp = false;
  EXPECT_FALSE(ads->isRewardedAdReady());
  AskForVideo();
  EXPECT_FALSE(videoSdk->videoListener);
  EXPECT_FALSE(ads->rewardedAdShowing);
  EXPECT_TRUE(requester->heard.empty());
}

TEST_F(AdsFrontTest, ARequestThirtySecondsAfterTheLastWaitsSixtyMore) {
  // Ten seconds pass first so that "never watched" differs from "watched at time zero": with a
  // wait of 90 s the latter would still leave 80 s here.
  for (int i = 0; i < 600; ++i) StepWorld(1.0f / 60.0f);  // 10 s of play
  EXPECT_LE(ads->TimeWaitingNextWatch(), 0) << "never watched: offered at once";
  AskForVideo();
  videoSdk->EndVideo(WatchAdResult::Finished);
  Time::SetTimeScale(0);  // the pacing is real time: a pause does not stop it
  // Thirty steps of one second at time scale 0 take 30 from the 90 s between videos, which leaves
  // 60. The tolerance covers the summing of the steps.
  for (int i = 0; i < 30; ++i) StepWorld(1.0f);
  Time::SetTimeScale(1);
  EXPECT_NEAR(ads->TimeWaitingNextWatch(), 60, 1e-3);
}

TEST_F(AdsFrontTest, TheShopsFreeCoinsWaitOutThePacingAndPayOnlyAWatchedVideo) {
  // What the shop's free-coins row does: offer while a video is ready and the wait is over, and pay
  // the reported amount on success.
  int coins = 0;
  auto offered = [&] { return ads->isRewardedAdReady() && ads->TimeWaitingNextWatch() <= 0; };
  // One complete watch: ask, end the video, pay. The earlier results are cleared first because
  // each watch must bring exactly one.
  auto watch = [&](WatchAdResult ending) {
    requester->heard.clear();
    ads->ShowRewardedAds(*requester, RewardedPurpose::FreeCoins);
    EXPECT_EQ(videoSdk->shownFor, RewardedPurpose::FreeCoins) << "the video says what it pays for";
    videoSdk->EndVideo(ending);
    ASSERT_EQ(requester->heard.size(), 1u);
    if (requester->heard[0].first) coins += requester->heard[0].second;
  };
  ASSERT_TRUE(offered());
  watch(WatchAdResult::Finished);
  EXPECT_EQ(coins, 5);
  EXPECT_FALSE(offered()) << "the next one waits";
  // One second more than the wait of 90 s, so rounding cannot leave a remainder.
  for (int i = 0; i < 91; ++i) StepWorld(1.0f);
  ASSERT_TRUE(offered());
  watch(WatchAdResult::Skipped);
  EXPECT_EQ(coins, 5) << "a skipped video pays nothing";
}

TEST_F(AdsFrontTest, WithAdsOffNothingShowsAndNothingIsEverPaid) {
  // Ads can be turned off by the run switch or by the settings, and either alone must be enough.
  // Both are changed after SetUp, so the networks have already started and loaded with ads on.
  for (const bool byCommandLine : {true, false}) {
    SetUp();
    if (byCommandLine) {
      AdsSettings::TurnOffForRun(true);
    } else {
      AdsSettings off;
      off.enabled = false;
      AdsSettings::Set(off);
    }
    EXPECT_FALSE(ads->isRewardedAdReady());
    AskForVideo();
    EXPECT_FALSE(videoSdk->videoListener);
    Play(GameState::Finish);
    EXPECT_EQ(videoSdk->interstitialsShown, 0);
    // Success is passed in, yet the result the requester hears is a failure: the manager looks at
    // the settings when it reports, not just when the video is asked for.
    ads->ReportAdResult(true, 5);  // a network answering late, after ads were turned off
    ASSERT_EQ(requester->heard.size(), 1u);
    EXPECT_FALSE(requester->heard[0].first) << "no reward with ads off";
    // TearDown resets the settings; the run switch is cleared here, ahead of the next case.
    AdsSettings::TurnOffForRun(false);
    TearDown();
  }
}

INKBLADE_COMPONENT(ads_test::ScriptedSdk)
INKBLADE_COMPONENT(ads_test::Requester)
