#pragma once
// The shop's four fixed purchases, one of each per click: a life, a dart, a power dart and a god-mode
// charge, priced by the defaults holder when there is one.
#include "engine/audio/AudioClip.h"
#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/TypeRegistry.h"
#include "engine/ui/UiText.h"
#include "ui/ShownNumber.h"

class MainMenuShopItems : public engine::Component {
 public:
  int livePrice = 10, bulletPrice = 20, powerBulletPrice = 30, godPrice = 50;
  const engine::AudioClip* boughtSound = nullptr;
  float boughtSoundVolume = 0.5f;
  engine::Ref<engine::UiText> livePriceTxt, bulletPriceTxt, powerBulletPriceTxt, godPriceTxt;
  engine::Ref<engine::UiText> bulletTxt, powerBulletTxt, godItemTxt;
  engine::ObjectRef normalBtn;

  void BuyLive();
  void BuyBullet();
  void BuyPowerBullet();
  void BuyGodItem();

  void Awake() override;
  void Start() override;
  void Update() override;
  static void Declare(engine::TypeBuilder<MainMenuShopItems>& t);

 private:
  /// One more of the stock saved under `key` (read as `stock`) for `price` coins.
  void BuyOne(int price, const std::string& key, int stock);
  ShownNumber shownBullets_, shownPowerBullets_, shownGod_;
  bool shownUnlimited_ = false;
};
