/*
 * Drives one ad SDK component through initialise, load, show and reload, with this component as
 * the listener for its answers. Awake settles which copy stays and picks the interstitial
 * placement, Start initialises the SDK, and a successful start loads both kinds of ad. Two flags
 * gate a rewarded video: one says a video is loaded, the other that none is showing. When a video
 * ends the second flag is freed, a finished one is replaced by a new load, and the single result
 * listener is told last.
 */
#include "ads/VideoAdsNetwork.h"

#include "ads/AdNetworkResults.h"
#include "ads/PersistentAdObject.h"
#include "engine/base/Log.h"

using namespace engine;

void VideoAdsNetwork::Declare(TypeBuilder<VideoAdsNetwork>& t) {
  t.Field("androidGameId", &VideoAdsNetwork::androidGameId);
  t.Field("iOSGameId", &VideoAdsNetwork::iOSGameId);
  t.Field("isTestMode", &VideoAdsNetwork::isTestMode);
  t.Field("_adUnitId", &VideoAdsNetwork::_adUnitId);
  t.Field("_androidAdUnitIdNormal", &VideoAdsNetwork::_androidAdUnitIdNormal);
  t.Field("_iOsAdUnitIdNormal", &VideoAdsNetwork::_iOsAdUnitIdNormal);
  t.Field("isRewardedAdReadyTemp", &VideoAdsNetwork::isRewardedAdReadyTemp);
}

// A component given to UseSdk wins if it implements the interface; otherwise one on the same
// object is taken. The result can be null, so callers test it.
IAdNetworkSdk* VideoAdsNetwork::Sdk() const {
  if (auto* sdk = dynamic_cast<IAdNetworkSdk*>(sdk_.get())) return sdk;
  return gameObject().GetComponent<IAdNetworkSdk>();
}

void VideoAdsNetwork::Awake() {
  if (!KeepFirstInstance(*this)) return;
#if defined(__APPLE__)
  _adUnitIdNormal = _iOsAdUnitIdNormal;
#else
  _adUnitIdNormal = _androidAdUnitIdNormal;
#endif
}

void VideoAdsNetwork::Start() {
  // Awake asks for a later copy's destruction, but should its Start still run, this keeps it from
  // initialising the SDK a second time.
  if (Instance.get() != this) return;
  if (IAdNetworkSdk* sdk = Sdk()) sdk->Initialise(*this);
}

void VideoAdsNetwork::OnSdkInitialised(bool ok, const std::string& message) {
  if (!ok) {
    Log::Warning("video network did not start: " + message);
    return;
  }
  LoadAd();
}

void VideoAdsNetwork::LoadAd() {
  IAdNetworkSdk* sdk = Sdk();
  if (!sdk) return;
  sdk->LoadRewarded(*this);
  sdk->LoadInterstitial(*this);
}

void VideoAdsNetwork::OnRewardedLoaded() {
  isRewardedAdReadyTemp = true;
}

void VideoAdsNetwork::OnRewardedFailedToLoad(const std::string& message) {
  Log::Warning("video network: placement '" + _adUnitId + "' did not load: " + message);
}

void VideoAdsNetwork::OnInterstitialFailedToLoad(const std::string& message) {
  Log::Warning("video network: placement '" + _adUnitIdNormal + "' did not load: " + message);
}

void VideoAdsNetwork::ShowNormalAd() {
  IAdNetworkSdk* sdk = Sdk();
  if (sdk && !sdk->IsShowing()) sdk->ShowInterstitial(*this);
}

bool VideoAdsNetwork::ForceShowNormalAd() {
  ShowNormalAd();
  return true;
}

void VideoAdsNetwork::OnInterstitialClosed() {
  if (IAdNetworkSdk* sdk = Sdk()) sdk->LoadInterstitial(*this);
}

bool VideoAdsNetwork::ShowRewardedAd(RewardedPurpose purpose) {
  if (!allowWatch || !isRewardedAdReadyTemp) return false;
  IAdNetworkSdk* sdk = Sdk();
  // allowWatch follows rewarded videos only, so the SDK itself is asked whether it is showing
  // something.
  if (sdk && sdk->IsShowing()) return false;
  // Set before the call, so an SDK that reports the end from inside ShowRewarded leaves the flag
  // at true and not stuck at false.
  allowWatch = false;
  if (sdk) sdk->ShowRewarded(*this, purpose);
  return true;
}

void VideoAdsNetwork::OnRewardedEnded(WatchAdResult result) {
  allowWatch = true;
  if (result == WatchAdResult::Finished) {
    // Cleared before the next load is asked for: an SDK that answers at once sets it again, and
    // clearing it afterwards would lose that video.
    isRewardedAdReadyTemp = false;
    if (IAdNetworkSdk* sdk = Sdk()) sdk->LoadRewarded(*this);
  }
  if (auto* hears = dynamic_cast<IVideoAdResultListener*>(resultListener_.get()))
    hears->VideoAdsNetwork_AdResult(result);
}

INKBLADE_COMPONENT(VideoAdsNetwork)
