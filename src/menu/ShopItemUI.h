#pragma once
// One row of the shop: darts or a life for coins, or free coins for watching a video (with the time
// left until the next one may be watched). The in-app rows only show their price and amount.
#include <cstdint>

#include "ads/RewardedAdResult.h"
#include "engine/audio/AudioClip.h"
#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/TypeRegistry.h"
#include "engine/ui/UiText.h"
#include "ui/ShownNumber.h"

enum class ITEM_TYPE : int32_t { buyDart = 0, iap1 = 1, iap2 = 2, iap3 = 3, watchVideo = 4, buyLive = 5 };

class ShopItemUI : public engine::Component, public RewardedAdResult {
 public:
  /// Lives are not sold past this many.
  static constexpr int kMaxLives = 100;

  ITEM_TYPE itemType = ITEM_TYPE::buyDart;
  int rewarded = 100;
  float price = 100;
  engine::ObjectRef watchVideocontainer;
  const engine::AudioClip* soundRewarded = nullptr;
  engine::Ref<engine::UiText> priceTxt, rewardedTxt, rewardTimeCountDownTxt;

  void Buy();
  void AdsManager_AdResult(bool isSuccess, int rewarded) override;
  void Update() override;
  static void Declare(engine::TypeBuilder<ShopItemUI>& t);
  /// "m:ss" of a waiting time in seconds (whole seconds, 59.9 reads "0:59").
  static void FormatWait(int wholeSeconds, char (&out)[16]);

 private:
  void ShowVideo();
  void ShowWait(int state);
  ShownNumber shownPrice_, shownRewarded_;
  int shownWait_ = -100;  // whole seconds, or one of the states below
};
