#pragma once
// The banner network: banner, interstitial, rewarded video. It starts its SDK at creation, keeps one
// interstitial and one rewarded video loaded, and tells the ads front whether a shown video earned its
// reward. Lives for the whole run; a later copy removes itself.
#include <string>

#include "ads/IAdNetworkSdk.h"
#include "ads/IAdSdkListener.h"
#include "engine/object/Component.h"
#include "engine/object/Instance.h"
#include "engine/object/TypeRegistry.h"

class AdmobController : public engine::Component,
                        public engine::HasInstance<AdmobController>,
                        public IAdSdkListener {
 public:
  bool useBanner = true;
  int bannerPosition = 1;  ///< 0 top, 1 bottom
  /// The network's identifiers per platform, from the data (the house network needs none).
  std::string androidID, androidBanner, androidInters, androidVideo;
  std::string iosID, iosBanner, iosInters, iosVideo;

  void ShowBanner(bool show);
  bool isInterstitialAdReady() const;
  /// Shows the interstitial if one is loaded; true when it showed.
  bool ForceShowInterstitialAd();
  bool isRewardedVideoAdReady() const;
  /// Shows the rewarded video if one is loaded; the listener hears AdmobController_AdResult once it
  /// ends (true when the reward was earned).
  void WatchRewardedVideoAd(RewardedPurpose purpose = RewardedPurpose::Reward);
  void RequestBanner();
  void RequestInterstitial();
  void LoadInterstitial();
  void RequestRewardedVideo();

  /// The result event: one listener (a component implementing IAdmobResultListener) at a time.
  void SetResultListener(engine::Component* listener) { resultListener_ = listener; }
  /// Uses `sdk` (a component implementing IAdNetworkSdk) instead of the one on this object.
  void UseSdk(engine::Component& sdk) { sdk_ = &sdk; }
  IAdNetworkSdk* Sdk() const;

  void Awake() override;
  void Start() override;
  void OnSdkInitialised(bool ok, const std::string& message) override;
  void OnBannerLoaded() override;
  void OnInterstitialFailedToLoad(const std::string& message) override;
  void OnInterstitialOpened() override;
  void OnInterstitialClosed() override;
  void OnRewardedFailedToLoad(const std::string& message) override;
  void OnRewardedEnded(WatchAdResult result) override;
  static void Declare(engine::TypeBuilder<AdmobController>& t);

 private:
  engine::Ref<engine::Component> sdk_, resultListener_;
  bool bannerWanted_ = false, bannerLoaded_ = false;
};
