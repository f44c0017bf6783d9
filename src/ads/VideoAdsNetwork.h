#pragma once
// The video network: rewarded videos and interstitials. A rewarded video goes loaded -> showing ->
// result -> loading the next one; every shown video ends with one WatchAdResult for the ads front.
// Lives for the whole run; a later copy removes itself.
#include <string>

#include "ads/IAdNetworkSdk.h"
#include "ads/IAdSdkListener.h"
#include "engine/object/Component.h"
#include "engine/object/Instance.h"
#include "engine/object/TypeRegistry.h"

class VideoAdsNetwork : public engine::Component,
                        public engine::HasInstance<VideoAdsNetwork>,
                        public IAdSdkListener {
 public:
  /// The network's identifiers, from the data (the house network needs none).
  std::string androidGameId, iOSGameId;
  bool isTestMode = false;
  std::string _adUnitId = "Rewarded";
  std::string _androidAdUnitIdNormal = "Interstitial_Android", _iOsAdUnitIdNormal = "Interstitial_iOS";
  std::string _adUnitIdNormal;         ///< the interstitial placement of this platform
  bool isRewardedAdReadyTemp = false;  ///< a rewarded video is loaded
  bool allowWatch = true;              ///< no rewarded video is showing

  void LoadAd();
  void ShowNormalAd();
  /// Shows an interstitial; true (the counter starts over whether or not one could show).
  bool ForceShowNormalAd();
  bool isRewardedAdReady() const { return isRewardedAdReadyTemp; }
  /// Shows the loaded rewarded video unless one is showing; false when nothing could show.
  bool ShowRewardedAd(RewardedPurpose purpose = RewardedPurpose::Reward);
  bool ShowRewardVideo(RewardedPurpose purpose = RewardedPurpose::Reward) { return ShowRewardedAd(purpose); }

  /// The result event: one listener (a component implementing IVideoAdResultListener) at a time.
  void SetResultListener(engine::Component* listener) { resultListener_ = listener; }
  void UseSdk(engine::Component& sdk) { sdk_ = &sdk; }
  IAdNetworkSdk* Sdk() const;

  void Awake() override;
  void Start() override;
  void OnSdkInitialised(bool ok, const std::string& message) override;
  void OnRewardedLoaded() override;
  void OnRewardedFailedToLoad(const std::string& message) override;
  void OnInterstitialFailedToLoad(const std::string& message) override;
  void OnInterstitialClosed() override;
  void OnRewardedEnded(WatchAdResult result) override;
  static void Declare(engine::TypeBuilder<VideoAdsNetwork>& t);

 private:
  engine::Ref<engine::Component> sdk_, resultListener_;
};
