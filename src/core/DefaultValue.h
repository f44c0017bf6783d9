#pragma once
// First-run values and shop prices. Its presence also tells the game scene that the game was entered
// through the main menu.
#include "engine/object/Component.h"
#include "engine/object/Instance.h"
#include "engine/object/TypeRegistry.h"

class DefaultValue : public engine::Component, public engine::HasInstance<DefaultValue> {
 public:
  int defaultLives = 3;
  int defaultCoin = 100;
  bool defaultBulletMax = false;
  int defaultBullet = 0;
  int defaultPowerBullet = 0;
  int defaultGodItem = 0;
  int livePrice = 10, bulletPrice = 20, powerBulletPrice = 30, godPrice = 50;
  int char2Price = 200, char3Price = 300;

  void Awake() override { Instance = this; }
  void Start() override;
  static void Declare(engine::TypeBuilder<DefaultValue>& t);
};
