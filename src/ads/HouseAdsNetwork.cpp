/*
 * Plays the part of an ad network with timers. A load call starts a wait in that ad's slot; Update
 * runs it down, decides whether the request is filled and tells the listener. A show call takes a
 * loaded slot, stops the game and lets Update count down. Running out, closing and skipping all
 * end in EndShowing, which restarts the game, hides the panel and reports. Timing uses unscaled
 * time, since the time scale is 0 while an ad is up.
 */
#include "ads/HouseAdsNetwork.h"

#include <algorithm>
#include <cmath>

#include "ads/AdsSettings.h"
#include "ads/HouseAdPanel.h"
#include "ads/IAdSdkListener.h"
#include "engine/base/Time.h"

using namespace engine;

namespace {
// Null when the reference is empty or the component is no SDK listener, so callers test the
// result.
IAdSdkListener* Hears(const Ref<Component>& listener) {
  return dynamic_cast<IAdSdkListener*>(listener.get());
}

// The native panel's content: the game's own shop.
NativeAdContent ShopAd() {
  return {"ui_coin:coin_0", "INKBLADE SHOP", "Darts, lives and god charms for your coins."};
}
}  // namespace

void HouseAdsNetwork::Declare(TypeBuilder<HouseAdsNetwork>&) {}

// Adds the share up and takes a call each time the sum reaches 1. From 0 with a share of 0.25, the
// fourth call is taken and the sum returns to 0. The small tolerance covers float sums that land
// just short of 1.
bool HouseAdsNetwork::Take(float share, float& carried) {
  carried += share;
  if (carried < 1 - 1e-4f) return false;
  carried -= 1;
  return true;
}

// The listener is called before this returns, so it must be ready for the answer when it asks.
void HouseAdsNetwork::Initialise(Component& listener) {
  IAdSdkListener* hears = dynamic_cast<IAdSdkListener*>(&listener);
  if (!hears) return;
  if (AdsSettings::AdsOn())
    hears->OnSdkInitialised(true, "");
  else
    hears->OnSdkInitialised(false, "ads are off");
}

// A new request discards a loaded ad, restarts the wait and replaces the listener. With ads off it
// is dropped without any report.
void HouseAdsNetwork::Request(Slot& slot, Component& listener) {
  if (!AdsSettings::AdsOn()) return;
  slot.listener = &listener;
  slot.loaded = false;
  slot.loadLeft = AdsSettings::Current().loadDelay;
}

void HouseAdsNetwork::LoadBanner(int, Component& listener) {
  Request(banner_, listener);
}
void HouseAdsNetwork::LoadInterstitial(Component& listener) {
  Request(interstitial_, listener);
}
void HouseAdsNetwork::LoadRewarded(Component& listener) {
  Request(rewarded_, listener);
}
void HouseAdsNetwork::LoadNative(Component& listener) {
  Request(native_, listener);
}

void HouseAdsNetwork::ShowBanner(bool show) {
  // Asking before the banner has loaded hides it, and nothing remembers the wish; the caller has
  // to ask again once it arrives.
  if (HouseAdPanel::Instance)
    HouseAdPanel::Instance->ShowBanner(show && banner_.loaded && AdsSettings::AdsOn());
}

void HouseAdsNetwork::ArriveIfDue(Slot& slot, float dt, void (*report)(Slot&, bool filled)) {
  // Negative means idle, while 0 is still a pending request, so a load delay of 0 arrives at the
  // next Update.
  if (slot.loadLeft < 0) return;
  slot.loadLeft -= dt;
  if (slot.loadLeft > 0) return;
  // Set idle before the report, because a listener may request again from inside it and that new
  // wait must survive.
  slot.loadLeft = -1;
  // All four slots share one carry. With a fill of 0.5, a banner arriving first gets nothing and
  // the interstitial after it is filled.
  slot.loaded = Take(AdsSettings::Current().fill, fillCarry_);
  report(slot, slot.loaded);
}

void HouseAdsNetwork::Update() {
  const float dt = Time::unscaledDeltaTime();
  // An unfilled banner is silent, as the listener has no event for it.
  ArriveIfDue(banner_, dt, [](Slot& s, bool filled) {
    if (auto* l = Hears(s.listener); l && filled) l->OnBannerLoaded();
  });
  ArriveIfDue(interstitial_, dt, [](Slot& s, bool filled) {
    if (auto* l = Hears(s.listener))
      filled ? l->OnInterstitialLoaded() : l->OnInterstitialFailedToLoad("no fill");
  });
  ArriveIfDue(rewarded_, dt, [](Slot& s, bool filled) {
    if (auto* l = Hears(s.listener)) filled ? l->OnRewardedLoaded() : l->OnRewardedFailedToLoad("no fill");
  });
  ArriveIfDue(native_, dt, [](Slot& s, bool filled) {
    if (auto* l = Hears(s.listener))
      filled ? l->OnNativeLoaded(ShopAd()) : l->OnNativeFailedToLoad("no fill");
  });
  if (showing_ != HouseAdKind::None) UpdateShowing(dt);
}

// Callers make sure nothing is showing first. A nested start would save a time scale of 0 and
// leave the game stopped after the ad.
void HouseAdsNetwork::StartShowing(HouseAdKind kind, RewardedPurpose purpose, float seconds,
                                   Component& listener) {
  showing_ = kind;
  showListener_ = &listener;
  left_ = seconds;
  endAt_ = 0;
  shownSecond_ = -1;
  closeOffered_ = false;
  pausedTimeScale_ = Time::timeScale();
  Time::SetTimeScale(0);  // the game waits behind the ad
  if (HouseAdPanel::Instance) HouseAdPanel::Instance->Show(kind, purpose, *this);
  // A step of 0 puts the first countdown on the panel without waiting for Update.
  UpdateShowing(0);
}

bool HouseAdsNetwork::ShowInterstitial(Component& listener) {
  // The panel is asked as well, since another owner may be using it.
  if (!interstitial_.loaded || IsShowing() || (HouseAdPanel::Instance && HouseAdPanel::Instance->IsShowing()))
    return false;
  // An interstitial is spent on opening, whereas a rewarded video is spent only when watched to
  // the end.
  interstitial_.loaded = false;
  StartShowing(HouseAdKind::Interstitial, RewardedPurpose::Reward, AdsSettings::Current().interstitialSeconds,
               listener);
  if (auto* l = Hears(showListener_)) l->OnInterstitialOpened();
  return true;
}

bool HouseAdsNetwork::ShowRewarded(Component& listener, RewardedPurpose purpose) {
  if (!rewarded_.loaded || IsShowing() || (HouseAdPanel::Instance && HouseAdPanel::Instance->IsShowing()))
    return false;
  const AdsSettings& s = AdsSettings::Current();
  if (Take(s.failure, failureCarry_)) {
    // The video cannot play: the listener hears so at once, the game never stopped.
    if (auto* l = Hears(Ref<Component>(&listener))) l->OnRewardedEnded(WatchAdResult::Failed);
    // True because the result has been delivered. The slot stays loaded, so the video can be
    // offered again.
    return true;
  }
  const bool skips = Take(s.skip, skipCarry_);
  planned_ = skips ? WatchAdResult::Skipped : WatchAdResult::Finished;
  StartShowing(HouseAdKind::Rewarded, purpose, s.videoSeconds, listener);
  // Must follow StartShowing, which sets endAt_ to 0. A 5 second video planned as skipped ends
  // with 2.5 seconds left.
  if (skips) endAt_ = s.videoSeconds / 2;
  if (auto* l = Hears(showListener_)) l->OnRewardedOpened();
  return true;
}

void HouseAdsNetwork::UpdateShowing(float dt) {
  left_ = std::max(0.f, left_ - dt);
  const AdsSettings& s = AdsSettings::Current();
  // With 4 seconds in all and a close delay of 1, closing is allowed once 3 or fewer are left.
  const bool canClose =
      showing_ == HouseAdKind::Interstitial && s.interstitialSeconds - left_ >= s.closeAfter;
  const int second = int(std::ceil(left_));
  // The panel is told only when the whole second or the close offer changes, not every frame.
  if (HouseAdPanel::Instance && (second != shownSecond_ || canClose != closeOffered_))
    HouseAdPanel::Instance->ShowCountdown(left_, canClose);
  shownSecond_ = second;
  closeOffered_ = canClose;
  if (left_ > endAt_) return;
  EndShowing(showing_ == HouseAdKind::Rewarded ? planned_ : WatchAdResult::Finished);
}

void HouseAdsNetwork::CloseAd() {
  const AdsSettings& s = AdsSettings::Current();
  // Repeats the time test, so a call that does not come from the visible button cannot close the
  // ad early.
  if (showing_ == HouseAdKind::Interstitial && s.interstitialSeconds - left_ >= s.closeAfter)
    EndShowing(WatchAdResult::Finished);
}

void HouseAdsNetwork::SkipAd() {
  if (showing_ == HouseAdKind::Rewarded) EndShowing(WatchAdResult::Skipped);
}

// State, time scale and panel are all put back before the listener hears, so it can start another
// ad from its callback.
void HouseAdsNetwork::EndShowing(WatchAdResult result) {
  const HouseAdKind was = showing_;
  showing_ = HouseAdKind::None;
  Time::SetTimeScale(pausedTimeScale_);
  if (HouseAdPanel::Instance) HouseAdPanel::Instance->Hide();
  // Copied because the member is cleared before the call; clearing it afterwards would wipe the
  // listener of an ad started in the callback.
  const Ref<Component> listener = showListener_;
  showListener_ = {};
  // A video watched to the end is used up; one skipped stays loaded for the next offer.
  if (was == HouseAdKind::Rewarded && result == WatchAdResult::Finished) rewarded_.loaded = false;
  auto* l = Hears(listener);
  if (!l) return;
  if (was == HouseAdKind::Interstitial)
    l->OnInterstitialClosed();
  else
    l->OnRewardedEnded(result);
}

void HouseAdsNetwork::OnDestroy() {
  // Without this, destroying the network in the middle of an ad would leave the game stopped. No
  // result is reported.
  if (showing_ != HouseAdKind::None) Time::SetTimeScale(pausedTimeScale_);
}

INKBLADE_COMPONENT(HouseAdsNetwork)
