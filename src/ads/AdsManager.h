#pragma once
// The one front the game asks for ads. It picks the network for each kind of ad, counts deaths and wins
// between interstitials, keeps the time between rewarded videos, and tells whoever asked for a rewarded
// video how it ended through one result event. Levels run without it: every caller checks Instance.
// With ads off (settings or --no-ads) nothing shows, no rewarded video is ever ready, and no result is
// ever a success.
#include <vector>

#include "ads/AD_NETWORK.h"
#include "ads/AdNetworkResults.h"
#include "ads/RewardedAdResult.h"
#include "ads/RewardedPurpose.h"
#include "core/GameState.h"
#include "engine/object/Component.h"
#include "engine/object/Coroutine.h"
#include "engine/object/Instance.h"
#include "engine/object/TypeRegistry.h"

class AdsManager : public engine::Component,
                   public engine::HasInstance<AdsManager>,
                   public IAdmobResultListener,
                   public IVideoAdResultListener {
 public:
  using AD_NETWORK = ::AD_NETWORK;
  using RewardedAdResult = ::RewardedAdResult;

  AD_NETWORK rewardedUnit = AD_NETWORK::VideoNetwork;
  int getRewarded = 5;
  float timePerWatch = 90;     ///< real seconds between two rewarded videos
  float lastTimeWatch = -999;  ///< real time of the last rewarded request
  AD_NETWORK adGameOverUnit = AD_NETWORK::VideoNetwork;
  int showAdGameOverCounter = 2;
  int counter_gameOver = 0;
  int showAdVictoryCounter = 1;
  int counter_victory = 0;
  bool rewardedAdShowing = false;  ///< a rewarded video was shown and its result is awaited

  /// Shows or hides the banner network's banner.
  void ShowAdmobBanner(bool show);
  /// Counts one finished play (Dead or Finish) and shows an interstitial when the count is reached.
  void ShowNormalAd(GameState state);
  /// Starts the death count over (a second chance was bought with a video).
  void ResetCounter() { counter_gameOver = 0; }
  bool isRewardedAdReady() const;
  /// Seconds until a rewarded video may be offered again (0 or less: now).
  float TimeWaitingNextWatch() const;
  /// Shows a rewarded video; its end arrives once through the result event. Nothing shows (and no
  /// result comes) when none is ready.
  void ShowRewardedAds(RewardedPurpose purpose = RewardedPurpose::Reward);
  /// Subscribes `requester` (a component implementing RewardedAdResult) to the result event and shows
  /// a video that says what it pays for: how the second chance, the shop's free coins and the level
  /// skip ask. Nothing shows, and nothing is heard, when no video is ready.
  void ShowRewardedAds(engine::Component& requester, RewardedPurpose purpose);

  /// The result event. A listener is a component implementing RewardedAdResult; it subscribes just
  /// before ShowRewardedAds and unsubscribes when it hears the result.
  static void AddAdResultListener(engine::Component& listener);
  static void RemoveAdResultListener(const engine::Component& listener);
  /// Raises the result event: every listener hears it.
  void ReportAdResult(bool isSuccess, int rewarded);

  void AdmobController_AdResult(bool isWatched) override;
  void VideoAdsNetwork_AdResult(WatchAdResult result) override;

  void Awake() override;
  static void Declare(engine::TypeBuilder<AdsManager>& t);

 private:
  engine::Task NormalAdSequence(GameState state);
  bool ShowInterstitialOn(AD_NETWORK network);
  static inline std::vector<engine::Ref<engine::Component>> resultListeners_;
};
