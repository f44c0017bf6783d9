// A native-ad panel filled by the house network: its headline and text arrive after the load delay and
// swap the "loading" part for the "loaded" one; an unfilled request is logged and leaves the panel as
// it was.
#include <gtest/gtest.h>

#include "ads/AdmobController.h"
#include "ads/AdsSettings.h"
#include "ads/HouseAdsNetwork.h"
#include "ads/NativeAdHandler.h"
#include "engine/base/Log.h"
#include "engine/ui/UiText.h"
#include "support/WorldFixture.h"

using namespace engine;
using testing_support::StepWorld;

TEST(NativeAdHandlerTest, ThePanelShowsTheAdOnceItLoads) {
  const struct {
    float fill;
    bool loaded;
  } cases[] = {{1, true}, {0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fill);
    World::Get().Reset();
    Log::Clear();
    Log::SetQuiet(true);
    AdsSettings settings;
    settings.fill = c.fill;
    settings.loadDelay = 0.5f;
    AdsSettings::Set(settings);
    Scene& scene = World::Get().active();
    auto& network = scene.CreateObject("Admob");
    network.AddComponent<AdmobController>();
    network.AddComponent<HouseAdsNetwork>();
    auto& panel = scene.CreateObject("NativePanel");
    auto& handler = panel.AddComponent<NativeAdHandler>();
    handler.AdHeadline = &scene.CreateObject("Headline", &panel).AddComponent<UiText>();
    handler.AdDescription = &scene.CreateObject("Description", &panel).AddComponent<UiText>();
    auto& loaded = scene.CreateObject("Loaded", &panel);
    loaded.SetActive(false);
    handler.AdLoaded = &loaded;
    handler.AdLoading = &scene.CreateObject("Loading", &panel);
    for (int i = 0; i < 45; ++i) StepWorld();
    EXPECT_EQ(handler.nativeAdLoaded, c.loaded);
    EXPECT_EQ(loaded.activeSelf(), c.loaded);
    EXPECT_EQ(handler.AdLoading->activeSelf(), !c.loaded);
    EXPECT_EQ(handler.AdHeadline->text.empty(), !c.loaded);
    EXPECT_EQ(Log::Contains("Native ad failed to load: no fill"), !c.loaded);
    Log::SetQuiet(false);
  }
  AdsSettings::Set({});
  World::Get().Reset();
}
