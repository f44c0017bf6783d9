#pragma once
// The "skip this level" offer: a rewarded video that, watched to the end, goes on to the next level,
// opened in the saved progress as a finish would open it.
// The button shows only while a video is ready, and never on the last level.
#include "ads/RewardedAdResult.h"
#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/TypeRegistry.h"

class WatchAdToFinishLevel : public engine::Component, public RewardedAdResult {
 public:
  engine::ObjectRef buttonVideo;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void WatchAd();
  void AdsManager_AdResult(bool isSuccess, int rewarded) override;
  static void Declare(engine::TypeBuilder<WatchAdToFinishLevel>& t);

 private:
  void ShowButton(bool show);
  bool shown_ = true;
};
