// The house-ads network and its panel: fill and load delay in real time, a video that plays to the end,
// one skipped by the player or by the settings, one that fails, an interstitial's close button, the
// game held while a full-screen ad shows, and the pictures shown in turn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdsSettings.h"
#include "ads/HouseAdPanel.h"
#include "ads/HouseAdsNetwork.h"
#include "ads/IAdSdkListener.h"
#include "engine/base/Time.h"
#include "engine/object/TypeRegistry.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"
#include "support/WorldFixture.h"

using namespace engine;
using testing_support::StepWorld;

namespace ads_test {
// Writes each call down as a short text, so a test can compare the order of events. Load failures
// carry the network's own message after the kind: "no fill" for a video becomes "video no fill".
class HouseListener : public Component, public IAdSdkListener {
 public:
  std::vector<std::string> events;
  void OnInterstitialLoaded() override { events.push_back("interstitial loaded"); }
  void OnInterstitialFailedToLoad(const std::string& m) override { events.push_back("interstitial " + m); }
  void OnInterstitialOpened() override { events.push_back("opened"); }
  void OnInterstitialClosed() override { events.push_back("closed"); }
  void OnRewardedLoaded() override { events.push_back("video loaded"); }
  void OnRewardedFailedToLoad(const std::string& m) override { events.push_back("video " + m); }
  void OnRewardedEnded(WatchAdResult r) override {
    events.push_back(r == WatchAdResult::Finished  ? "finished"
                     : r == WatchAdResult::Skipped ? "skipped"
                                                   : "failed");
  }
  // Gives an empty text before the first event, so a check made too early fails by comparison and
  // does not read past the list.
  std::string Last() const { return events.empty() ? "" : events.back(); }
  static void Declare(TypeBuilder<HouseListener>&) {}
};
}  // namespace ads_test
using ads_test::HouseListener;

class HouseAdsNetworkTest : public testing_support::WorldTest {
 protected:
  // Uses short times that the tests count on: 1 s to load, 4 s of video, 3 s of interstitial and 1
  // s until it may be closed. The panel is put together by hand with just the parts the network
  // drives.
  void SetUp() override {
    WorldTest::SetUp();
    // Starts from the defaults each time, since EachWayAVideoEndsIsReported calls SetUp again
    // after changing the member.
    settings = AdsSettings{};
    settings.loadDelay = 1;
    settings.videoSeconds = 4;
    settings.interstitialSeconds = 3;
    settings.closeAfter = 1;
    AdsSettings::Set(settings);
    network = &scene().CreateObject("Network").AddComponent<HouseAdsNetwork>();
    listener = &scene().CreateObject("Listener").AddComponent<HouseListener>();
    auto& panelObject = scene().CreateObject("HouseAd");
    panel = &panelObject.AddComponent<HouseAdPanel>();
    auto& full = scene().CreateObject("Full", &panelObject);
    // Off from the start, as no ad is showing yet.
    full.SetActive(false);
    panel->full = &full;
    auto& creatives = scene().CreateObject("Creatives", &full);
    // ThePicturesShowInTurn expects this order.
    for (const char* name : {"Worlds", "Foes", "Shop"}) scene().CreateObject(name, &creatives);
    panel->creatives = &creatives;
    panel->countdownTxt = &scene().CreateObject("Seconds", &full).AddComponent<UiText>();
    panel->kindTxt = &scene().CreateObject("Kind", &full).AddComponent<UiText>();
    panel->closeButton = &scene().CreateObject("Close", &full).AddComponent<UiButton>();
    panel->skipButton = &scene().CreateObject("Skip", &full).AddComponent<UiButton>();
    // The first step comes once every field of the panel is set, so nothing starts half wired.
    StepWorld();
  }
  void TearDown() override {
    AdsSettings::Set({});
    // A test can end with an ad still holding the time at 0.
    Time::SetTimeScale(1);
    WorldTest::TearDown();
  }
  void Seconds(float s) {
    for (int i = 0; i < int(s * 60 + 0.5f); ++i) StepWorld(1.0f / 60.0f);
  }
  void Use(const AdsSettings& s) { AdsSettings::Set(s); }
  // Waits 63 frames, just over the load delay of 1 s, and needs a fill that grants the request.
  void LoadVideo() {
    network->LoadRewarded(*listener);
    Seconds(1.05f);
    ASSERT_TRUE(network->IsRewardedLoaded());
  }
  // Reads the part's own switch and not whether it can be seen, so the answer does not depend on
  // Full being on.
  bool Shows(const char* part) {
    return panel->gameObject().FindPath(std::string("Full/") + part)->activeSelf();
  }

  AdsSettings settings;
  HouseAdsNetwork* network = nullptr;
  HouseListener* listener = nullptr;
  HouseAdPanel* panel = nullptr;
};

// With a fill of 0.5 the answers take strict turns, starting with a refusal. They are not drawn at
// random, so the test can name the whole sequence.
TEST_F(HouseAdsNetworkTest, AdsArriveAfterTheLoadDelayInRealTimeAsOftenAsTheFillSays) {
  settings.fill = 0.5f;
  Use(settings);
  Time::SetTimeScale(0);  // loading goes on while the game is paused
  network->LoadRewarded(*listener);
  // At 0.9 s nothing may have been heard; the next 0.2 s pass the delay of 1 s and bring the first
  // answer.
  Seconds(0.9f);
  EXPECT_FALSE(network->IsRewardedLoaded());
  EXPECT_TRUE(listener->events.empty());
  Seconds(0.2f);
  std::vector<std::string> answers{listener->Last()};
  for (int i = 0; i < 3; ++i) {
    network->LoadRewarded(*listener);
    Seconds(1.1f);
    answers.push_back(listener->Last());
  }
  EXPECT_EQ(answers,
            (std::vector<std::string>{"video no fill", "video loaded", "video no fill", "video loaded"}));
}

// The countdown rounds up: after 1.5 of the 4 s there are 2.5 left and it says 3. Another 2.6 s
// make 4.1, past the end. Steps of the world go on at time scale 0, so the video must count real
// time.
TEST_F(HouseAdsNetworkTest, AVideoWatchedToTheEndHoldsTheGameAndCountsDownInRealTime) {
  LoadVideo();
  ASSERT_TRUE(network->ShowRewarded(*listener, RewardedPurpose::Reward));
  EXPECT_EQ(Time::timeScale(), 0) << "the game waits behind the ad";
  EXPECT_TRUE(panel->gameObject().FindChild("Full")->activeSelf());
  EXPECT_TRUE(Shows("Skip"));
  EXPECT_FALSE(Shows("Close")) << "a rewarded video has no close button, only the skip";
  EXPECT_EQ(panel->countdownTxt->text, "4");
  EXPECT_FALSE(network->ShowRewarded(*listener, RewardedPurpose::Reward)) << "one ad at a time";
  Seconds(1.5f);
  EXPECT_EQ(panel->countdownTxt->text, "3");
  Seconds(2.6f);
  EXPECT_EQ(listener->Last(), "finished");
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_FALSE(panel->gameObject().FindChild("Full")->activeSelf());
  EXPECT_FALSE(network->IsRewardedLoaded()) << "a watched video is used up";
}

// The waits follow from the 4 s video: the settings skip at 2 s, so 2.1 s is enough, while a
// failure is heard before ShowRewarded returns and needs no wait. Even then ShowRewarded returns
// true.
TEST_F(HouseAdsNetworkTest, EachWayAVideoEndsIsReported) {
  const struct {
    const char* name;
    float failure, skip;
    bool playerSkips;
    const char* heard;
    float afterSeconds;
  } cases[] = {
      {"the player skips", 0, 0, true, "skipped", 0.5f},
      {"the settings skip", 0, 1, false, "skipped", 2.1f},  // half-way through
      {"the video fails", 1, 0, false, "failed", 0},
  };
  for (const auto& c : cases) {
    SetUp();
    SCOPED_TRACE(c.name);
    // Changed after SetUp, which would reset them, and before the video is loaded.
    settings.failure = c.failure;
    settings.skip = c.skip;
    Use(settings);
    LoadVideo();
    ASSERT_TRUE(network->ShowRewarded(*listener, RewardedPurpose::Reward));
    Seconds(c.afterSeconds);
    if (c.playerSkips) panel->Skip();
    EXPECT_EQ(listener->Last(), c.heard);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_TRUE(network->IsRewardedLoaded()) << "a video not watched stays loaded";
    TearDown();
  }
}

TEST_F(HouseAdsNetworkTest, AnInterstitialOffersItsCloseButtonAfterAMomentAndEndsByItself) {
  // Half speed, so that a scale simply set to 1 at the end would be noticed. It also shows that
  // loading takes its 1 s in real time.
  Time::SetTimeScale(0.5f);
  network->LoadInterstitial(*listener);
  Seconds(1.1f);
  ASSERT_TRUE(network->ShowInterstitial(*listener));
  EXPECT_EQ(listener->Last(), "opened");
  EXPECT_FALSE(Shows("Close"));
  EXPECT_FALSE(Shows("Skip"));
  // Calls the panel directly, past the hidden button, so the panel itself has to refuse until 1 s
  // has gone by.
  panel->Close();
  EXPECT_TRUE(network->IsShowing()) << "too early to close";
  Seconds(1.1f);
  EXPECT_TRUE(Shows("Close"));
  panel->Close();
  EXPECT_EQ(listener->Last(), "closed");
  EXPECT_EQ(Time::timeScale(), 0.5f) << "the time scale the game had comes back";
  EXPECT_FALSE(network->IsInterstitialLoaded());

  // The closed interstitial was used up, so another has to be loaded. This one is left alone: 3.1
  // s pass its 3 s.
  network->LoadInterstitial(*listener);
  Seconds(1.1f);
  ASSERT_TRUE(network->ShowInterstitial(*listener));
  Seconds(3.1f);
  EXPECT_EQ(listener->Last(), "closed") << "nobody pressed close: it ends after its time";
}

// Four videos for three pictures, so the last must come round to the first. Skipping ends each one
// at once and lets the next be shown.
TEST_F(HouseAdsNetworkTest, ThePicturesShowInTurn) {
  std::vector<std::string> shown;
  for (int i = 0; i < 4; ++i) {
    LoadVideo();
    network->ShowRewarded(*listener, RewardedPurpose::Reward);
    shown.push_back(panel->CreativeShown());
    panel->Skip();
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"Worlds", "Foes", "Shop", "Worlds"}));
}

// Each purpose has its own line; the plain reward names nothing, and an interstitial, which pays
// nothing, is called an ad.
TEST_F(HouseAdsNetworkTest, TheAdSaysWhatItPaysFor) {
  const struct {
    RewardedPurpose purpose;
    const char* says;
  } cases[] = {{RewardedPurpose::SecondChance, "REWARD: A SECOND CHANCE"},
               {RewardedPurpose::FreeCoins, "REWARD: FREE COINS"},
               {RewardedPurpose::SkipLevel, "REWARD: ON TO THE NEXT LEVEL"},
               {RewardedPurpose::Reward, "REWARD"}};
  for (const auto& c : cases) {
    LoadVideo();
    ASSERT_TRUE(network->ShowRewarded(*listener, c.purpose));
    EXPECT_EQ(panel->kindTxt->text, c.says);
    // Ends this video, as the network refuses a new one while another shows.
    panel->Skip();
  }
  network->LoadInterstitial(*listener);
  Seconds(1.1f);
  ASSERT_TRUE(network->ShowInterstitial(*listener));
  EXPECT_EQ(panel->kindTxt->text, "AD");
}

TEST_F(HouseAdsNetworkTest, WithAdsOffNothingLoads) {
  settings.enabled = false;
  Use(settings);
  network->LoadRewarded(*listener);
  network->LoadInterstitial(*listener);
  // Twice the load delay, so an ad that was merely slow would have arrived by now.
  Seconds(2);
  EXPECT_FALSE(network->IsRewardedLoaded() || network->IsInterstitialLoaded());
  EXPECT_FALSE(network->ShowRewarded(*listener, RewardedPurpose::Reward));
}

INKBLADE_COMPONENT(ads_test::HouseListener)
