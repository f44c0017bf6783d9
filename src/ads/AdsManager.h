#pragma once
// The ads front. Levels run without it: every caller checks Instance first.
#include "core/GameState.h"
#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"

class AdsManager : public engine::Component {
 public:
  static inline AdsManager* Instance = nullptr;
  /// May show an interstitial for the given moment of the level run.
  void ShowNormalAd(GameState state) { (void)state; }
  void Awake() override { Instance = this; }
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }
};

/// The second ad network's rewarded video readiness.
class VideoAdsNetwork : public engine::Component {
 public:
  static inline VideoAdsNetwork* Instance = nullptr;
  bool isRewardedAdReadyTemp = false;
  void Awake() override { Instance = this; }
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }
};
