/*
 * Decides what happens when the player needs another chance. Enabling the panel either continues
 * at once or opens an offer that freezes the game and counts down in Update. Coins, a successful
 * video and a saved life all end in Continue, which restores time and resumes the run; a countdown
 * that runs out ends in game over instead. The counting_ flag marks the offer as open and guards
 * both purchases, so it must be cleared on each way out.
 */
#include "ui/Menu_AskSaveMe.h"

#include <algorithm>

#include "ads/AdsManager.h"
#include "ads/AdsSettings.h"
#include "core/GameManager.h"
#include "core/GlobalValue.h"
#include "core/LevelMapType.h"
#include "core/SoundManager.h"
#include "engine/base/Time.h"
#include "engine/object/World.h"
#include "ui/MenuManager.h"

using namespace engine;

void Menu_AskSaveMe::Declare(TypeBuilder<Menu_AskSaveMe>& t) {
  t.Field("timerTxt", &Menu_AskSaveMe::timerTxt);
  t.Field("rewardedLiveTxt", &Menu_AskSaveMe::rewardedLiveTxt);
  t.Field("timerImage", &Menu_AskSaveMe::timerImage);
  t.Field("rewardedLive", &Menu_AskSaveMe::rewardedLive).Min(0);
  // ShowCountdown divides by this value, so the minimum keeps it above zero.
  t.Field("timer", &Menu_AskSaveMe::timer).Min(0.01);
  t.Field("btnSaveByCoin", &Menu_AskSaveMe::btnSaveByCoin);
  t.Field("btnWatchVideoAd", &Menu_AskSaveMe::btnWatchVideoAd);
  // A step of zero would leave the countdown standing for ever.
  t.Field("timeStep", &Menu_AskSaveMe::timeStep).Min(0.0001);
  t.Op("SaveByCoin", &Menu_AskSaveMe::SaveByCoin);
  t.Op("WatchVideoAd", &Menu_AskSaveMe::WatchVideoAd);
  t.Op("Continue", &Menu_AskSaveMe::Continue);
}

void Menu_AskSaveMe::OnEnable() {
  const bool noLimit = LevelMapType::Instance && LevelMapType::Instance->playerNoLimitLife;
  // A level without a life limit continues without touching the saved lives; otherwise the
  // continue is paid for with one of them.
  if (GlobalValue::SaveLives() > 0 || noLimit) {
    if (LevelMapType::Instance && !noLimit) GlobalValue::SetSaveLives(GlobalValue::SaveLives() - 1);
    Continue();
    return;
  }
  OpenOffer();
}

void Menu_AskSaveMe::OpenOffer() {
  Time::SetTimeScale(0);
  const bool byCoin =
      GameManager::Instance && GlobalValue::SavedCoins() >= GameManager::Instance->continueCoinCost;
  const bool byVideo = AdsManager::Instance && AdsManager::Instance->isRewardedAdReady();
  if (btnSaveByCoin) btnSaveByCoin->SetInteractable(byCoin);
  if (btnWatchVideoAd) {
    btnWatchVideoAd->SetInteractable(byVideo);
    btnWatchVideoAd->gameObject().SetActive(AdsSettings::AdsOn());  // with ads off there is no such offer
  }
  // With neither coins nor a video available the countdown starts at 0, so the next counting
  // update ends the run. Otherwise the defaults of 3 and 0.02 give about 150 updates.
  timerCountDown = byCoin || byVideo ? timer : 0;
  if (rewardedLiveTxt) rewardedLiveTxt->SetText("+" + std::to_string(rewardedLive));
  // No real second is -1, so the text is written even if the last offer ended on the same number.
  shownSecond_ = -1;
  ShowCountdown();
  counting_ = true;
}

void Menu_AskSaveMe::OnDisable() {
  counting_ = false;
  StopListening();
}

void Menu_AskSaveMe::ShowCountdown() {
  if (timerImage) timerImage->SetFillAmount(std::clamp(timerCountDown / timer, 0.f, 1.f));
  // The fraction is cut off: 2.98 shows "2", and the final second shows "0".
  const int second = std::max(0, int(timerCountDown));
  if (timerTxt && second != shownSecond_) timerTxt->SetText(std::to_string(second));
  shownSecond_ = second;
}

void Menu_AskSaveMe::Update() {
  // The countdown holds while a video plays, so watching cannot use up the offer.
  if (!counting_ || !GameManager::Instance || GameManager::Instance->isWatchingAd) return;
  timerCountDown -= timeStep;
  ShowCountdown();
  if (timerCountDown > 0) return;
  // Cleared first, so the buttons no longer respond while the run is being ended.
  counting_ = false;
  if (AdsManager::Instance) AdsManager::Instance->ShowAdmobBanner(true);
  GameManager::Instance->GameOver(true);
  Time::SetTimeScale(1);
  if (MenuManager::Instance) MenuManager::Instance->OpenSaveMe(false);
  // Spent for this level run: the panel never counts down again.
  engine::World::Get().Destroy(*this);
}

void Menu_AskSaveMe::SaveByCoin() {
  // Continue clears counting_, so a second press after a purchase is not charged again.
  if (!counting_ || !GameManager::Instance) return;
  const int cost = GameManager::Instance->continueCoinCost;
  if (GlobalValue::SavedCoins() < cost) return;  // a button left enabled must not buy on credit
  SoundManager::Click();
  GlobalValue::SetSavedCoins(GlobalValue::SavedCoins() - cost);
  Continue();
}

void Menu_AskSaveMe::WatchVideoAd() {
  if (!counting_ || !GameManager::Instance || !AdsManager::Instance) return;
  // Without a video ready nothing would answer, and the offer would wait for ever.
  if (GameManager::Instance->isWatchingAd || !AdsManager::Instance->isRewardedAdReady()) return;
  // Set before the video is requested: should the result arrive during that call, the callback can
  // still clear it.
  GameManager::Instance->isWatchingAd = true;
  SoundManager::Click();
  AdsManager::Instance->ShowRewardedAds(*this, RewardedPurpose::SecondChance);
  AdsManager::Instance->ResetCounter();
}

void Menu_AskSaveMe::AdsManager_AdResult(bool isSuccess, int rewarded) {
  (void)rewarded;
  // Cleared for success and failure alike; otherwise the countdown would stay on hold after a
  // failed video.
  if (GameManager::Instance) GameManager::Instance->isWatchingAd = false;
  StopListening();
  if (!isSuccess) return;  // the offer stays open and its countdown runs on
  // Continue itself takes no life, so the whole reward, 3 by default, remains saved.
  GlobalValue::SetSaveLives(GlobalValue::SaveLives() + rewardedLive);
  Continue();
}

void Menu_AskSaveMe::StopListening() {
  AdsManager::RemoveAdResultListener(*this);
}

void Menu_AskSaveMe::Continue() {
  counting_ = false;
  Time::SetTimeScale(1);
  if (GameManager::Instance) GameManager::Instance->Continue();
}

INKBLADE_COMPONENT(Menu_AskSaveMe)
