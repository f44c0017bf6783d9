#pragma once
// The calls a controller makes into its ad network's SDK. The listener is a component implementing
// IAdSdkListener; the SDK keeps it as a reference and reports to it later.
#include "ads/RewardedPurpose.h"
#include "engine/object/Component.h"

class IAdNetworkSdk {
 public:
  virtual ~IAdNetworkSdk() = default;
  /// Reports OnSdkInitialised, at once or later.
  virtual void Initialise(engine::Component& listener) = 0;
  /// Loads a banner for `position` (0 top, 1 bottom); OnBannerLoaded when it can show.
  virtual void LoadBanner(int position, engine::Component& listener) = 0;
  virtual void ShowBanner(bool show) = 0;
  virtual void LoadInterstitial(engine::Component& listener) = 0;
  virtual bool IsInterstitialLoaded() const = 0;
  /// Shows the loaded interstitial: false (and nothing shown) when none is loaded.
  virtual bool ShowInterstitial(engine::Component& listener) = 0;
  virtual void LoadRewarded(engine::Component& listener) = 0;
  virtual bool IsRewardedLoaded() const = 0;
  /// Shows the loaded video, telling what it pays for: false when none is loaded; otherwise
  /// OnRewardedEnded follows once.
  virtual bool ShowRewarded(engine::Component& listener, RewardedPurpose purpose) = 0;
  virtual bool IsShowing() const = 0;
  virtual void LoadNative(engine::Component& listener) = 0;
};
