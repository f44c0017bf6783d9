/*
 * Stands between the game and the ad SDK component that Sdk() finds, passing itself as the
 * listener so results come back through the On... methods. Start initialises the SDK, and a
 * successful OnSdkInitialised sends the first requests for a banner, an interstitial and a
 * rewarded video. After that, the end of one ad asks for the next. With no SDK found, requests do
 * nothing and the ready checks answer false.
 */
#include "ads/AdmobController.h"

#include "ads/AdNetworkResults.h"
#include "ads/PersistentAdObject.h"
#include "core/GameManager.h"
#include "engine/base/Log.h"

using namespace engine;

void AdmobController::Declare(TypeBuilder<AdmobController>& t) {
  t.Field("useBanner", &AdmobController::useBanner);
  t.Field("bannerPosition", &AdmobController::bannerPosition).Min(0).Max(1);
  t.Field("androidID", &AdmobController::androidID);
  t.Field("androidBanner", &AdmobController::androidBanner);
  t.Field("androidInters", &AdmobController::androidInters);
  t.Field("androidVideo", &AdmobController::androidVideo);
  t.Field("iosID", &AdmobController::iosID);
  t.Field("iosBanner", &AdmobController::iosBanner);
  t.Field("iosInters", &AdmobController::iosInters);
  t.Field("iosVideo", &AdmobController::iosVideo);
}

// Looked up afresh on each call. A component given to UseSdk wins, but if it is unset or doesn't
// implement the interface, the cast gives null and the one on this object is used.
IAdNetworkSdk* AdmobController::Sdk() const {
  if (auto* sdk = dynamic_cast<IAdNetworkSdk*>(sdk_.get())) return sdk;
  return gameObject().GetComponent<IAdNetworkSdk>();
}

void AdmobController::Awake() {
  KeepFirstInstance(*this);
}

void AdmobController::Start() {
  // A later copy is not the kept instance, so it must not initialise an SDK a second time.
  if (Instance.get() != this) return;
  if (IAdNetworkSdk* sdk = Sdk()) sdk->Initialise(*this);
}

void AdmobController::OnSdkInitialised(bool ok, const std::string& message) {
  if (!ok) {
    Log::Warning("banner network did not start: " + message);
    return;
  }
  RequestBanner();
  RequestInterstitial();
  RequestRewardedVideo();
}

void AdmobController::RequestBanner() {
  if (!useBanner) return;
  if (IAdNetworkSdk* sdk = Sdk()) sdk->LoadBanner(bannerPosition, *this);
}

void AdmobController::OnBannerLoaded() {
  bannerLoaded_ = true;
  // Applies the wish stored before loading finished: ShowBanner(true) called early only sets
  // bannerWanted_, and the banner appears here.
  if (IAdNetworkSdk* sdk = Sdk()) sdk->ShowBanner(bannerWanted_);
}

void AdmobController::ShowBanner(bool show) {
  bannerWanted_ = show && useBanner;
  if (!bannerLoaded_) return;
  if (IAdNetworkSdk* sdk = Sdk()) sdk->ShowBanner(bannerWanted_);
}

void AdmobController::RequestInterstitial() {
  LoadInterstitial();
}

void AdmobController::LoadInterstitial() {
  if (IAdNetworkSdk* sdk = Sdk()) sdk->LoadInterstitial(*this);
}

void AdmobController::OnInterstitialFailedToLoad(const std::string& message) {
  Log::Warning("banner network: interstitial did not load: " + message);
}

bool AdmobController::isInterstitialAdReady() const {
  const IAdNetworkSdk* sdk = Sdk();
  return sdk && sdk->IsInterstitialLoaded();
}

bool AdmobController::ForceShowInterstitialAd() {
  IAdNetworkSdk* sdk = Sdk();
  // The SDK is asked to show only when an ad is loaded, and its own answer is what the caller
  // gets.
  return sdk && sdk->IsInterstitialLoaded() && sdk->ShowInterstitial(*this);
}

void AdmobController::OnInterstitialOpened() {
  if (GameManager::Instance) GameManager::Instance->isWatchingAd = true;
}

void AdmobController::OnInterstitialClosed() {
  if (GameManager::Instance) GameManager::Instance->isWatchingAd = false;
  // The shown interstitial is used up, so the next is requested at once.
  LoadInterstitial();
}

void AdmobController::RequestRewardedVideo() {
  if (IAdNetworkSdk* sdk = Sdk()) sdk->LoadRewarded(*this);
}

void AdmobController::OnRewardedFailedToLoad(const std::string& message) {
  Log::Warning("banner network: rewarded video did not load: " + message);
}

bool AdmobController::isRewardedVideoAdReady() const {
  const IAdNetworkSdk* sdk = Sdk();
  return sdk && sdk->IsRewardedLoaded();
}

void AdmobController::WatchRewardedVideoAd(RewardedPurpose purpose) {
  IAdNetworkSdk* sdk = Sdk();
  if (sdk && sdk->IsRewardedLoaded()) sdk->ShowRewarded(*this, purpose);
}

void AdmobController::OnRewardedEnded(WatchAdResult result) {
  // A video closed early is reported too: a requester waiting for a result that never comes would hold
  // its offer (and the game) forever.
  if (auto* hears = dynamic_cast<IAdmobResultListener*>(resultListener_.get()))
    hears->AdmobController_AdResult(result == WatchAdResult::Finished);
  RequestRewardedVideo();
  // Gives an interstitial that failed earlier another try, since its failure handler only logs.
  LoadInterstitial();
}

INKBLADE_COMPONENT(AdmobController)
