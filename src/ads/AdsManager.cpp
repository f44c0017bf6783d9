/*
 * Chooses when an ad may show and which of two networks shows it. A finished play runs through a
 * coroutine that raises a win or death counter and asks for an interstitial once the threshold is
 * met. A rewarded request makes this object the network's result listener. The network answers
 * through one of the two AdResult overrides, which withdraw it and hand the outcome to
 * ReportAdResult for the static listener list.
 */
#include "ads/AdsManager.h"

#include <algorithm>

#include "ads/AdmobController.h"
#include "ads/AdsSettings.h"
#include "ads/PersistentAdObject.h"
#include "ads/VideoAdsNetwork.h"
#include "engine/base/Time.h"

using namespace engine;

[[maybe_unused]] static const bool kAdEnums =
    DeclareEnum<AD_NETWORK>({{"VideoNetwork", AD_NETWORK::VideoNetwork}, {"Admob", AD_NETWORK::Admob}});

void AdsManager::Declare(TypeBuilder<AdsManager>& t) {
  t.Field("rewardedUnit", &AdsManager::rewardedUnit);
  t.Field("getRewarded", &AdsManager::getRewarded).Min(0);
  t.Field("timePerWatch", &AdsManager::timePerWatch).Min(0);
  t.Field("adGameOverUnit", &AdsManager::adGameOverUnit);
  // The floor of 1 matters after ResetCounter: a count of 0 must stay below the threshold for the
  // ad to be forgiven.
  t.Field("showAdGameOverCounter", &AdsManager::showAdGameOverCounter).Min(1);
  t.Field("counter_gameOver", &AdsManager::counter_gameOver).Min(0);
  t.Field("showAdVictoryCounter", &AdsManager::showAdVictoryCounter).Min(1);
  t.Field("counter_victory", &AdsManager::counter_victory).Min(0);
}

void AdsManager::Awake() {
  if (!KeepFirstInstance(*this)) return;
  // The pacing of rewarded videos is a setting of the ads (settings/ads.json).
  timePerWatch = AdsSettings::Current().timePerWatch;
}

void AdsManager::ShowAdmobBanner(bool show) {
  // With ads off even a request to show becomes a hide.
  if (AdmobController::Instance) AdmobController::Instance->ShowBanner(show && AdsSettings::AdsOn());
}

void AdsManager::ShowNormalAd(GameState state) {
  if (!AdsSettings::AdsOn()) return;
  StartCoroutine(NormalAdSequence(state));
}

// With a death threshold of 2, the first death makes 1 and stops; the second makes 2, shows an ad
// and returns the count to 0.
Task AdsManager::NormalAdSequence(GameState state) {
  const bool won = state == GameState::Finish;
  if (!won && state != GameState::Dead) co_return;
  // The play counts at once, so a second chance bought in the meantime (ResetCounter) forgives it.
  ++(won ? counter_victory : counter_gameOver);
  if (!won) co_await WaitForSeconds(0.8f);
  // Compared only after the wait, so a reset during those 0.8 seconds is seen.
  int& counter = won ? counter_victory : counter_gameOver;
  if (counter < (won ? showAdVictoryCounter : showAdGameOverCounter)) co_return;
  if (ShowInterstitialOn(adGameOverUnit)) counter = 0;
}

// True means the count may start over, not that an ad showed: a missing video network gives true,
// a missing Admob controller false, which keeps the count for the next play.
bool AdsManager::ShowInterstitialOn(AD_NETWORK network) {
  if (network == AD_NETWORK::Admob)
    return AdmobController::Instance && AdmobController::Instance->ForceShowInterstitialAd();
  // The video network's count starts over whether or not its placement could show.
  return !VideoAdsNetwork::Instance || VideoAdsNetwork::Instance->ForceShowNormalAd();
}

// Covers loading only. Neither this nor ShowRewardedAds checks the pacing, so callers ask
// TimeWaitingNextWatch themselves.
bool AdsManager::isRewardedAdReady() const {
  if (!AdsSettings::AdsOn()) return false;
  if (rewardedUnit == AD_NETWORK::Admob)
    return AdmobController::Instance && AdmobController::Instance->isRewardedVideoAdReady();
  return VideoAdsNetwork::Instance && VideoAdsNetwork::Instance->isRewardedAdReady();
}

// With 90 seconds between videos, a request at 100 and the clock at 130, this gives 90 - 30 = 60.
float AdsManager::TimeWaitingNextWatch() const {
  return timePerWatch - (float(Time::unscaledTime()) - lastTimeWatch);
}

void AdsManager::ShowRewardedAds(Component& requester, RewardedPurpose purpose) {
  // Checked before subscribing, so no listener is left waiting for a video that never starts.
  if (!isRewardedAdReady()) return;
  AddAdResultListener(requester);
  ShowRewardedAds(purpose);
}

void AdsManager::ShowRewardedAds(RewardedPurpose purpose) {
  if (!isRewardedAdReady()) return;
  lastTimeWatch = float(Time::unscaledTime());
  rewardedAdShowing = true;
  if (rewardedUnit == AD_NETWORK::Admob) {
    AdmobController::Instance->SetResultListener(this);
    AdmobController::Instance->WatchRewardedVideoAd(purpose);
    return;
  }
  VideoAdsNetwork::Instance->SetResultListener(this);
  if (!VideoAdsNetwork::Instance->ShowRewardedAd(purpose))
    VideoAdsNetwork::Instance->SetResultListener(nullptr);
}

void AdsManager::AdmobController_AdResult(bool isWatched) {
  // Withdrawn before reporting, because a listener may start another video and register this
  // object again.
  if (AdmobController::Instance) AdmobController::Instance->SetResultListener(nullptr);
  ReportAdResult(isWatched, getRewarded);
}

void AdsManager::VideoAdsNetwork_AdResult(WatchAdResult result) {
  if (VideoAdsNetwork::Instance) VideoAdsNetwork::Instance->SetResultListener(nullptr);
  ReportAdResult(result == WatchAdResult::Finished, getRewarded);
}

void AdsManager::AddAdResultListener(Component& listener) {
  // Removing first keeps a listener from hearing one result twice.
  RemoveAdResultListener(listener);
  resultListeners_.emplace_back(&listener);
}

void AdsManager::RemoveAdResultListener(const Component& listener) {
  std::erase_if(resultListeners_, [&](const Ref<Component>& r) { return !r || r.get() == &listener; });
}

void AdsManager::ReportAdResult(bool isSuccess, int rewarded) {
  // Cleared before the listeners run, so one that starts a new video keeps its flag. They receive
  // the amount even on failure and must test the success argument.
  rewardedAdShowing = false;
  // With ads off no video can have earned anything.
  const bool earned = isSuccess && AdsSettings::AdsOn();
  // A copy: a listener unregisters itself while it hears the result.
  const auto listeners = resultListeners_;
  for (const auto& listener : listeners)
    if (auto* hears = dynamic_cast<RewardedAdResult*>(listener.get()))
      hears->AdsManager_AdResult(earned, rewarded);
}

INKBLADE_COMPONENT(AdsManager)
