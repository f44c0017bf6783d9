#include "ads/AdsManager.h"

#include <algorithm>

using namespace engine;

void AdsManager::Declare(TypeBuilder<AdsManager>& t) {
  t.Field("rewardedAdReady", &AdsManager::rewardedAdReady);
  t.Field("counter_gameOver", &AdsManager::counter_gameOver);
}

void AdsManager::AddAdResultListener(Component& listener) {
  RemoveAdResultListener(listener);
  resultListeners_.emplace_back(&listener);
}

void AdsManager::RemoveAdResultListener(const Component& listener) {
  std::erase_if(resultListeners_, [&](const Ref<Component>& r) { return !r || r.get() == &listener; });
}

void AdsManager::ReportAdResult(bool isSuccess, int rewarded) {
  rewardedAdShowing = false;
  // A copy: a listener unregisters itself while it hears the result.
  const auto listeners = resultListeners_;
  for (const auto& listener : listeners)
    if (auto* hears = dynamic_cast<IAdResultListener*>(listener.get()))
      hears->AdsManager_AdResult(isSuccess, rewarded);
}

void VideoAdsNetwork::Declare(TypeBuilder<VideoAdsNetwork>& t) {
  t.Field("isRewardedAdReadyTemp", &VideoAdsNetwork::isRewardedAdReadyTemp);
}

INKBLADE_COMPONENT(AdsManager)
INKBLADE_COMPONENT(VideoAdsNetwork)
