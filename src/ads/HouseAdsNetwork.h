#pragma once
// The ad network that ships: house ads made of the game's own art, shown on the house-ads panel. It
// needs no identifiers and never goes on the network. How often a request fills, how long loading
// takes and how often a video fails or ends skipped come from settings/ads.json, so every outcome of
// a rewarded offer can be played. A full-screen ad stops the game (time scale 0) and counts down in
// real time; the banner leaves the game running.
#include "ads/HouseAdKind.h"
#include "ads/IAdNetworkSdk.h"
#include "ads/IHouseAdControls.h"
#include "ads/WatchAdResult.h"
#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"

class HouseAdsNetwork : public engine::Component, public IAdNetworkSdk, public IHouseAdControls {
 public:
  void Initialise(engine::Component& listener) override;
  void LoadBanner(int position, engine::Component& listener) override;
  void ShowBanner(bool show) override;
  void LoadInterstitial(engine::Component& listener) override;
  bool IsInterstitialLoaded() const override { return interstitial_.loaded; }
  bool ShowInterstitial(engine::Component& listener) override;
  void LoadRewarded(engine::Component& listener) override;
  bool IsRewardedLoaded() const override { return rewarded_.loaded; }
  bool ShowRewarded(engine::Component& listener, RewardedPurpose purpose) override;
  bool IsShowing() const override { return showing_ != HouseAdKind::None; }
  void LoadNative(engine::Component& listener) override;

  void CloseAd() override;
  void SkipAd() override;
  /// Real seconds left of the ad on screen.
  float SecondsLeft() const { return left_; }
  HouseAdKind Showing() const { return showing_; }

  void Update() override;
  void OnDestroy() override;
  static void Declare(engine::TypeBuilder<HouseAdsNetwork>& t);

 private:
  struct Slot {
    float loadLeft = -1;  ///< real seconds until a requested ad arrives; below 0: none requested
    bool loaded = false;
    engine::Ref<engine::Component> listener;
  };
  void Request(Slot& slot, engine::Component& listener);
  void ArriveIfDue(Slot& slot, float dt, void (*report)(Slot&, bool filled));
  void StartShowing(HouseAdKind kind, RewardedPurpose purpose, float seconds, engine::Component& listener);
  void UpdateShowing(float dt);
  void EndShowing(WatchAdResult result);
  /// True for `share` of the calls, spread evenly (0.5: every second call), so runs repeat exactly.
  static bool Take(float share, float& carried);

  Slot banner_, interstitial_, rewarded_, native_;
  HouseAdKind showing_ = HouseAdKind::None;
  WatchAdResult planned_ = WatchAdResult::Finished;
  float left_ = 0, endAt_ = 0;  ///< seconds left; the video ends (skipped) when left_ reaches endAt_
  float pausedTimeScale_ = 1;
  engine::Ref<engine::Component> showListener_;
  float fillCarry_ = 0, failureCarry_ = 0, skipCarry_ = 0;
  int shownSecond_ = -1;
  bool closeOffered_ = false;
};
