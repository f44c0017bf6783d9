#pragma once
// The ads front. Levels run without it: every caller checks Instance first.
#include "core/GameState.h"
#include "engine/object/Component.h"
#include "engine/object/Instance.h"
#include "engine/object/TypeRegistry.h"

class AdsManager : public engine::Component, public engine::HasInstance<AdsManager> {
 public:
  /// May show an interstitial for the given moment of the level run.
  void ShowNormalAd(GameState state) { (void)state; }
  void Awake() override { Instance = this; }
};

/// The second ad network's rewarded video readiness.
class VideoAdsNetwork : public engine::Component, public engine::HasInstance<VideoAdsNetwork> {
 public:
  bool isRewardedAdReadyTemp = false;
  void Awake() override { Instance = this; }
};
