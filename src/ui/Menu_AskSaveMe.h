#pragma once
// The second-chance panel: a saved life continues at once; otherwise coins or a rewarded video buy a
// continue before the countdown runs out.
#include "ads/RewardedAdResult.h"
#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

class Menu_AskSaveMe : public engine::Component, public RewardedAdResult {
 public:
  engine::Ref<engine::UiText> timerTxt, rewardedLiveTxt;
  engine::Ref<engine::UiImage> timerImage;  ///< shown by its fill amount
  int rewardedLive = 3;
  float timer = 3;
  float timerCountDown = 0;
  engine::Ref<engine::UiButton> btnSaveByCoin, btnWatchVideoAd;
  /// The countdown's step per frame: the game stands still (time scale 0) while the offer is open.
  float timeStep = 0.02f;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void SaveByCoin();
  void WatchVideoAd();
  void Continue();
  void AdsManager_AdResult(bool isSuccess, int rewarded) override;
  /// The offer is open and counting (not while a video plays).
  bool IsCounting() const { return counting_; }
  static void Declare(engine::TypeBuilder<Menu_AskSaveMe>& t);

 private:
  void OpenOffer();
  void ShowCountdown();
  void StopListening();
  bool counting_ = false;
  int shownSecond_ = -1;
};
