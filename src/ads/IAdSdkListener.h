#pragma once
// What an ad network SDK tells its controller. Every event has an empty default, so a controller
// overrides only those of the ads it uses.
#include <string>

#include "ads/NativeAdContent.h"
#include "ads/WatchAdResult.h"

class IAdSdkListener {
 public:
  virtual ~IAdSdkListener() = default;
  virtual void OnSdkInitialised(bool ok, const std::string& message) { (void)ok, (void)message; }
  virtual void OnBannerLoaded() {}
  virtual void OnInterstitialLoaded() {}
  virtual void OnInterstitialFailedToLoad(const std::string& message) { (void)message; }
  virtual void OnInterstitialOpened() {}
  virtual void OnInterstitialClosed() {}
  virtual void OnRewardedLoaded() {}
  virtual void OnRewardedFailedToLoad(const std::string& message) { (void)message; }
  virtual void OnRewardedOpened() {}
  /// The video ended: watched (Finished), left early (Skipped) or not played (Failed).
  virtual void OnRewardedEnded(WatchAdResult result) { (void)result; }
  virtual void OnNativeLoaded(const NativeAdContent& ad) { (void)ad; }
  virtual void OnNativeFailedToLoad(const std::string& message) { (void)message; }
};
