/*
 * Sells single units of four stocks for saved coins and keeps the price and stock labels current.
 * Awake takes the prices from the defaults holder and Start writes them out once, so a price
 * changed later would not reach its label. Update compares the stocks with what is shown on each
 * frame, which is why the buying methods never touch a label. They go through BuyOne, which leaves
 * the coins and the saving to menu::Purchase.
 */
#include "menu/MainMenuShopItems.h"

#include <string>

#include "core/DefaultValue.h"
#include "core/GlobalValue.h"
#include "core/SoundManager.h"
#include "engine/base/Log.h"
#include "menu/Purchase.h"
#include "menu/SceneLoading.h"

using namespace engine;

namespace {
// False when there is no defaults holder, so darts are then counted and sold like the other
// stocks.
bool UnlimitedDarts() {
  return DefaultValue::Instance && DefaultValue::Instance->defaultBulletMax;
}
}  // namespace

void MainMenuShopItems::Declare(TypeBuilder<MainMenuShopItems>& t) {
  t.Field("livePrice", &MainMenuShopItems::livePrice).Min(0);
  t.Field("bulletPrice", &MainMenuShopItems::bulletPrice).Min(0);
  t.Field("powerBulletPrice", &MainMenuShopItems::powerBulletPrice).Min(0);
  t.Field("godPrice", &MainMenuShopItems::godPrice).Min(0);
  t.Field("boughtSound", &MainMenuShopItems::boughtSound);
  t.Field("boughtSoundVolume", &MainMenuShopItems::boughtSoundVolume).Min(0).Max(1);
  t.Field("livePriceTxt", &MainMenuShopItems::livePriceTxt);
  t.Field("bulletPriceTxt", &MainMenuShopItems::bulletPriceTxt);
  t.Field("powerBulletPriceTxt", &MainMenuShopItems::powerBulletPriceTxt);
  t.Field("godPriceTxt", &MainMenuShopItems::godPriceTxt);
  t.Field("bulletTxt", &MainMenuShopItems::bulletTxt);
  t.Field("powerBulletTxt", &MainMenuShopItems::powerBulletTxt);
  t.Field("godItemTxt", &MainMenuShopItems::godItemTxt);
  t.Field("normalBtn", &MainMenuShopItems::normalBtn);
  t.Op("BuyLive", &MainMenuShopItems::BuyLive);
  t.Op("BuyBullet", &MainMenuShopItems::BuyBullet);
  t.Op("BuyPowerBullet", &MainMenuShopItems::BuyPowerBullet);
  t.Op("BuyGodItem", &MainMenuShopItems::BuyGodItem);
}

// With no holder at this point, the prices set in the scene data stay and normalBtn is left as the
// scene has it.
void MainMenuShopItems::Awake() {
  if (!DefaultValue::Instance) return;
  const DefaultValue& d = *DefaultValue::Instance;
  livePrice = d.livePrice;
  bulletPrice = d.bulletPrice;
  powerBulletPrice = d.powerBulletPrice;
  godPrice = d.godPrice;
  menu::Show(normalBtn, !d.defaultBulletMax);
}

void MainMenuShopItems::Start() {
  const std::pair<UiText*, int> prices[] = {{livePriceTxt.get(), livePrice},
                                            {bulletPriceTxt.get(), bulletPrice},
                                            {powerBulletPriceTxt.get(), powerBulletPrice},
                                            {godPriceTxt.get(), godPrice}};
  for (const auto& [label, price] : prices)
    if (label) label->SetText(std::to_string(price));
}

void MainMenuShopItems::Update() {
  if (UnlimitedDarts()) {
    if (bulletTxt && !shownUnlimited_) bulletTxt->SetText("MAX");
    shownUnlimited_ = true;
    // The label now reads "MAX", so the last number shown no longer matches it; forgetting it lets
    // the count be written afresh if the limit returns, even when the stock has not changed.
    shownBullets_.Forget();
  } else {
    shownUnlimited_ = false;
    shownBullets_.Show(bulletTxt.get(), GlobalValue::Bullets(), "Remain: ");
  }
  shownPowerBullets_.Show(powerBulletTxt.get(), GlobalValue::powerBullet(), "Remain: ");
  shownGod_.Show(godItemTxt.get(), GlobalValue::storeGod(), "Remain: ");
}

// The grant carries the new total and not the increase: with a stock of 4, `more` becomes 5 and 5
// is stored under `key`. A stock already at the int maximum is refused before any coins are
// touched, and the sound plays only when Purchase reports success.
void MainMenuShopItems::BuyOne(int price, const std::string& key, int stock) {
  int more = 0;
  if (!menu::AddWithin(stock, 1, more)) return menu::RefusePurchase();
  if (menu::Purchase(price, {{key, more}})) SoundManager::PlaySfx(boughtSound, boughtSoundVolume);
}

void MainMenuShopItems::BuyLive() {
  BuyOne(livePrice, GlobalValue::LivesKey, GlobalValue::SaveLives());
}

void MainMenuShopItems::BuyBullet() {
  if (!UnlimitedDarts()) return BuyOne(bulletPrice, GlobalValue::BulletsKey, GlobalValue::Bullets());
  // Unlimited darts: nothing to add, and nothing is charged for it.
  Log::Info("No Limit Bullet");
}

void MainMenuShopItems::BuyPowerBullet() {
  BuyOne(powerBulletPrice, GlobalValue::PowerBulletKey, GlobalValue::powerBullet());
}

void MainMenuShopItems::BuyGodItem() {
  BuyOne(godPrice, GlobalValue::StoreGodKey, GlobalValue::storeGod());
}

INKBLADE_COMPONENT(MainMenuShopItems)
