// The ads in the end state of a headless run: whether they run, the interstitial counts, the rewarded
// pacing and what the house-ads panel shows.
#include <nlohmann/json.hpp>

#include "ads/AdsManager.h"
#include "ads/AdsSettings.h"
#include "ads/HouseAdPanel.h"
#include "ads/VideoAdsNetwork.h"
#include "engine/app/StateDump.h"

namespace {

nlohmann::json AdsState() {
  nlohmann::json out = {{"on", AdsSettings::AdsOn()}};
  if (const AdsManager* ads = AdsManager::Instance.get()) {
    out["counter_gameOver"] = ads->counter_gameOver;
    out["counter_victory"] = ads->counter_victory;
    out["rewardedReady"] = ads->isRewardedAdReady();
    out["timeWaitingNextWatch"] = ads->TimeWaitingNextWatch();
  }
  if (const HouseAdPanel* panel = HouseAdPanel::Instance.get()) {
    out["showing"] = panel->IsShowing();
    out["creative"] = panel->CreativeShown();
  }
  return out;
}

[[maybe_unused]] const bool kRegistered = [] {
  engine::StateDump::AddProvider("ads", AdsState);
  return true;
}();

}  // namespace
