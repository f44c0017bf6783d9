/*
 * Copies the ads front's readiness onto the button at every Update. WatchAd hands this component
 * to the front as the listener, and the answer comes back through AdsManager_AdResult, which stops
 * listening and, after a full watch, unlocks and opens the next level. Both the offer and the
 * press depend on a level numbered levelPlaying + 1 existing.
 */
#include "ads/WatchAdToFinishLevel.h"

#include "ads/AdsManager.h"
#include "core/GameManager.h"
#include "core/GlobalValue.h"
#include "core/LevelMapType.h"
#include "engine/object/SceneObject.h"
#include "ui/MenuManager.h"

using namespace engine;

void WatchAdToFinishLevel::Declare(TypeBuilder<WatchAdToFinishLevel>& t) {
  t.Field("buttonVideo", &WatchAdToFinishLevel::buttonVideo);
  t.Op("WatchAd", &WatchAdToFinishLevel::WatchAd);
}

void WatchAdToFinishLevel::ShowButton(bool show) {
  // Update calls this over and over, so SetActive runs only on a change: ten updates in a row
  // without a video hide the button once.
  if (show == shown_) return;
  shown_ = show;
  if (buttonVideo) buttonVideo->SetActive(show);
}

void WatchAdToFinishLevel::OnEnable() {
  shown_ = true;
  // This branch has to return: the Update below would bring the button back if a video were ready.
  if (!LevelManager::Exists(GlobalValue::levelPlaying + 1)) {
    ShowButton(false);
    SetEnabled(false);  // the last level: there is nothing to skip to
    return;
  }
  Update();
}

void WatchAdToFinishLevel::OnDisable() {
  AdsManager::RemoveAdResultListener(*this);
}

void WatchAdToFinishLevel::Update() {
  ShowButton(AdsManager::Instance && AdsManager::Instance->isRewardedAdReady());
}

void WatchAdToFinishLevel::WatchAd() {
  if (!AdsManager::Instance || !AdsManager::Instance->isRewardedAdReady()) return;
  if (!LevelManager::Exists(GlobalValue::levelPlaying + 1)) return;
  AdsManager::Instance->ShowRewardedAds(*this, RewardedPurpose::SkipLevel);
}

void WatchAdToFinishLevel::AdsManager_AdResult(bool isSuccess, int rewarded) {
  (void)rewarded;
  AdsManager::RemoveAdResultListener(*this);
  // Tested before the unlock, so without a menu to open the next level the progress is left as it
  // was.
  if (!isSuccess || !MenuManager::Instance) return;
  // Skipping opens the next level as a finish does; scrolls and stars stay for levels played to the end.
  if (GameManager::Instance) GameManager::Instance->UnlockLevel();
  MenuManager::Instance->NextLevel();
}

INKBLADE_COMPONENT(WatchAdToFinishLevel)
