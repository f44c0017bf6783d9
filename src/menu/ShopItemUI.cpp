/*
 * Update repaints the row every frame from the saved values, so a purchase or a reward needs no
 * refresh call. For darts and lives, Buy works out the new total first and hands it to
 * menu::Purchase together with the price. A video row pays later instead: Buy passes the row to
 * AdsManager, and AdsManager_AdResult adds the coins.
 */
#include "menu/ShopItemUI.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ads/AdsManager.h"
#include "core/GlobalValue.h"
#include "core/SoundManager.h"
#include "engine/object/Object.h"
#include "menu/Purchase.h"
#include "menu/SceneLoading.h"

using namespace engine;

namespace {
const bool kDeclared = DeclareEnum<ITEM_TYPE>({{"buyDart", ITEM_TYPE::buyDart}, {"iap1", ITEM_TYPE::iap1},
                                               {"iap2", ITEM_TYPE::iap2}, {"iap3", ITEM_TYPE::iap3},
                                               {"watchVideo", ITEM_TYPE::watchVideo},
                                               {"buyLive", ITEM_TYPE::buyLive}});
// Negative, so neither can be mistaken for a wait in whole seconds. Both also differ from the -100
// that shownWait_ starts with, so the first state is written whichever it is.
constexpr int kWaitCleared = -1, kWaitNoAds = -2;
}  // namespace

void ShopItemUI::Declare(TypeBuilder<ShopItemUI>& t) {
  (void)kDeclared;
  t.Field("itemType", &ShopItemUI::itemType);
  t.Field("rewarded", &ShopItemUI::rewarded).Min(0);
  // The maximum is the largest float below 2^31, which keeps the casts of price to int in Update
  // and Buy within range.
  t.Field("price", &ShopItemUI::price).Min(0).Max(2147483520.0);
  t.Field("watchVideocontainer", &ShopItemUI::watchVideocontainer);
  t.Field("soundRewarded", &ShopItemUI::soundRewarded);
  t.Field("priceTxt", &ShopItemUI::priceTxt);
  t.Field("rewardedTxt", &ShopItemUI::rewardedTxt);
  t.Field("rewardTimeCountDownTxt", &ShopItemUI::rewardTimeCountDownTxt);
  t.Op("Buy", &ShopItemUI::Buy);
}

// 125 gives "2:05". Minutes do not roll over into hours, so 3600 gives "60:00"; even the largest
// int needs only 11 characters and the terminator.
void ShopItemUI::FormatWait(int wholeSeconds, char (&out)[16]) {
  std::snprintf(out, sizeof out, "%d:%02d", wholeSeconds / 60, wholeSeconds % 60);
}

void ShopItemUI::Update() {
  const int cost = static_cast<int>(price);
  switch (itemType) {
    case ITEM_TYPE::buyDart:
      shownPrice_.Show(priceTxt.get(), cost);
      shownRewarded_.Show(rewardedTxt.get(), GlobalValue::Bullets());
      break;
    case ITEM_TYPE::buyLive:
      shownPrice_.Show(priceTxt.get(), cost);
      shownRewarded_.Show(rewardedTxt.get(), GlobalValue::SaveLives());
      break;
    case ITEM_TYPE::watchVideo:
      ShowVideo();
      break;
    case ITEM_TYPE::iap1:
    case ITEM_TYPE::iap2:
    case ITEM_TYPE::iap3:
      shownPrice_.Show(priceTxt.get(), cost, "$");
      shownRewarded_.Show(rewardedTxt.get(), rewarded, "+");
      break;
  }
}

void ShopItemUI::ShowVideo() {
  if (priceTxt && priceTxt->text != "FREE") priceTxt->SetText("FREE");
  shownRewarded_.Show(rewardedTxt.get(), rewarded, "+");
  AdsManager* ads = AdsManager::Instance.get();
  const bool ready = ads && ads->isRewardedAdReady();
  menu::Show(watchVideocontainer, ready);
  const float wait = ads ? ads->TimeWaitingNextWatch() : 0;
  // A running wait outranks a ready ad: the container is hidden again and the time is shown. A
  // wait of 0.4 floors to 0 and reads "0:00"; the text is cleared only once the wait is over and
  // an ad is ready.
  if (wait > 0) {
    menu::Show(watchVideocontainer, false);
    ShowWait(static_cast<int>(std::floor(wait)));
  } else {
    ShowWait(ready ? kWaitCleared : kWaitNoAds);
  }
}

void ShopItemUI::ShowWait(int state) {
  // The text is rebuilt only when the state changes, so a countdown costs one update a second
  // instead of one a frame.
  if (!rewardTimeCountDownTxt || state == shownWait_) return;
  shownWait_ = state;
  if (state == kWaitCleared) return rewardTimeCountDownTxt->SetText("");
  if (state == kWaitNoAds) return rewardTimeCountDownTxt->SetText("No Ads");
  char text[16];
  FormatWait(state, text);
  rewardTimeCountDownTxt->SetText(text);
}

void ShopItemUI::Buy() {
  SoundManager::Click();
  const int cost = static_cast<int>(price);
  bool bought = false;
  switch (itemType) {
    case ITEM_TYPE::buyDart: {
      int darts = 0;
      // Read as stored: a saved count above the usual reading keeps what it holds.
      if (!menu::AddWithin(GlobalValue::Bullets(), rewarded, darts)) return menu::RefusePurchase();
      bought = menu::Purchase(cost, {{GlobalValue::BulletsKey, darts}});
      break;
    }
    case ITEM_TYPE::buyLive: {
      int lives = 0;
      // The limit is tested against the lives held now: with 99 the purchase goes on, with 100 it
      // is refused before the price matters.
      if (GlobalValue::SaveLives() >= kMaxLives || !menu::AddWithin(GlobalValue::SaveLives(), rewarded, lives))
        return menu::RefusePurchase();
      bought = menu::Purchase(cost, {{GlobalValue::LivesKey, lives}});
      break;
    }
    case ITEM_TYPE::watchVideo:
      if (AdsManager::Instance && AdsManager::Instance->isRewardedAdReady())
        AdsManager::Instance->ShowRewardedAds(*this, RewardedPurpose::FreeCoins);
      // Returns instead of breaking, since nothing has been earned yet; the reward sound belongs
      // to the ad result.
      return;
    case ITEM_TYPE::iap1:
    case ITEM_TYPE::iap2:
    case ITEM_TYPE::iap3:
      return;
  }
  if (bought) SoundManager::PlaySfx(soundRewarded);
}

void ShopItemUI::AdsManager_AdResult(bool isSuccess, int amount) {
  // Done before the success check, so a failed video also ends the row's listening.
  AdsManager::RemoveAdResultListener(*this);
  if (!isSuccess) return;
  int coins = 0;
  // A negative amount counts as 0. If AddWithin rejects the sum, the balance is set to the largest
  // int, so the player still gets as much of the reward as can be stored.
  if (!menu::AddWithin(GlobalValue::SavedCoins(), std::max(amount, 0), coins)) coins = 2147483647;
  GlobalValue::SetSavedCoins(coins);
  SoundManager::PlaySfx(soundRewarded);
}

INKBLADE_COMPONENT(ShopItemUI)
