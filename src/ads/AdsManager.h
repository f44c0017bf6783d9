#pragma once
// The ads front. Levels run without it: every caller checks Instance first. The real networks come
// later; until then the readiness flags are set by data or tests, and a shown rewarded video waits for
// ReportAdResult (what a network calls when the video ends).
#include <vector>

#include "core/GameState.h"
#include "engine/object/Component.h"
#include "engine/object/Instance.h"
#include "engine/object/TypeRegistry.h"

/// Hears how a rewarded video ended.
class IAdResultListener {
 public:
  virtual ~IAdResultListener() = default;
  virtual void AdsManager_AdResult(bool isSuccess, int rewarded) = 0;
};

class AdsManager : public engine::Component, public engine::HasInstance<AdsManager> {
 public:
  bool rewardedAdReady = false;    ///< a rewarded video is loaded and can be shown
  bool bannerShown = false;        ///< the banner is on screen
  bool rewardedAdShowing = false;  ///< a rewarded video plays and its result is awaited
  int counter_gameOver = 0;        ///< deaths since the last interstitial

  /// May show an interstitial for the given moment of the level run.
  void ShowNormalAd(GameState state) { (void)state; }
  void ShowAdmobBanner(bool show) { bannerShown = show; }
  bool isRewardedAdReady() const { return rewardedAdReady; }
  void ShowRewardedAds() { rewardedAdShowing = true; }

  /// The result event: listeners are held as references, so one that is gone is skipped.
  void AddAdResultListener(engine::Component& listener);
  void RemoveAdResultListener(const engine::Component& listener);
  /// The network's answer for the video shown: every listener hears it.
  void ReportAdResult(bool isSuccess, int rewarded);

  void Awake() override { Instance = this; }
  static void Declare(engine::TypeBuilder<AdsManager>& t);

 private:
  std::vector<engine::Ref<engine::Component>> resultListeners_;
};

/// The second ad network's rewarded video readiness.
class VideoAdsNetwork : public engine::Component, public engine::HasInstance<VideoAdsNetwork> {
 public:
  bool isRewardedAdReadyTemp = false;
  void Awake() override { Instance = this; }
  static void Declare(engine::TypeBuilder<VideoAdsNetwork>& t);
};
