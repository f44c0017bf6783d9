#pragma once
// Hears how a rewarded video asked for through AdsManager ended. Listeners are components, held by the
// front as references, so one that is gone is skipped.

class RewardedAdResult {
 public:
  virtual ~RewardedAdResult() = default;
  /// `isSuccess`: watched to the end; `rewarded`: the front's reward amount, reported in every case.
  virtual void AdsManager_AdResult(bool isSuccess, int rewarded) = 0;
};
