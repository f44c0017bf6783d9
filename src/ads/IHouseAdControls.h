#pragma once
// What the house-ads panel's buttons ask of the network whose ad it shows.

class IHouseAdControls {
 public:
  virtual ~IHouseAdControls() = default;
  /// The close button of an interstitial (once it shows).
  virtual void CloseAd() = 0;
  /// The skip button of a rewarded video: it ends now and earns nothing.
  virtual void SkipAd() = 0;
};
