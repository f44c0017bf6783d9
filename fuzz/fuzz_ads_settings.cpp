// The ads settings file: read from the data folders as the game starts, and when ads stay on, the house
// network loads and shows a rewarded video and an interstitial by those settings, in real time.
#include "Harness.h"
#include "ads/AdsSettings.h"
#include "ads/HouseAdsNetwork.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/object/World.h"
#include "support/WorldFixture.h"

namespace {
void Seconds(float seconds, float step) {
  for (int frame = 0; frame * step < seconds && frame < 400; ++frame) testing_support::StepWorld(step);
}
}  // namespace

int fuzz::FuzzAdsSettings(const std::uint8_t* data, std::size_t size) {
  fuzz::StartEngineOnce();
  fuzz::WriteScratch("settings/ads.json", {reinterpret_cast<const char*>(data), size});
  AdsSettings::Load();
  if (AdsSettings::AdsOn()) {
    auto& object = engine::World::Get().active().CreateObject("Ads");
    auto& network = object.AddComponent<HouseAdsNetwork>();
    network.Initialise(network);
    network.LoadRewarded(network);
    network.LoadInterstitial(network);
    Seconds(AdsSettings::Current().loadDelay + 0.1f, 0.25f);
    network.ShowRewarded(network, RewardedPurpose::SkipLevel);
    Seconds(AdsSettings::Current().videoSeconds + 0.1f, 0.25f);
    network.ShowInterstitial(network);
    Seconds(AdsSettings::Current().closeAfter, 0.25f);
    network.CloseAd();
    engine::World::Get().Reset();
  }
  AdsSettings::Set({});
  engine::Time::SetTimeScale(1);
  engine::Log::Clear();
  return 0;
}

INKBLADE_FUZZ_ENTRY(fuzz::FuzzAdsSettings)
