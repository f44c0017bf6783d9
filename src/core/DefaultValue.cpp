/*
 * Opens the first-run values and shop prices to outside data under their field names, and keeps
 * their object alive from the menu into the levels.
 */
#include "core/DefaultValue.h"

#include "engine/object/Object.h"

void DefaultValue::Start() {
  // Without this the object would go with its scene, and code that tests Instance would no longer
  // find these values.
  engine::DontDestroyOnLoad(gameObject());
}

void DefaultValue::Declare(engine::TypeBuilder<DefaultValue>& t) {
  t.Field("defaultLives", &DefaultValue::defaultLives);
  t.Field("defaultCoin", &DefaultValue::defaultCoin);
  t.Field("defaultBulletMax", &DefaultValue::defaultBulletMax);
  t.Field("defaultBullet", &DefaultValue::defaultBullet);
  t.Field("defaultPowerBullet", &DefaultValue::defaultPowerBullet);
  t.Field("defaultGodItem", &DefaultValue::defaultGodItem);
  t.Field("livePrice", &DefaultValue::livePrice);
  t.Field("bulletPrice", &DefaultValue::bulletPrice);
  t.Field("powerBulletPrice", &DefaultValue::powerBulletPrice);
  t.Field("godPrice", &DefaultValue::godPrice);
  t.Field("char2Price", &DefaultValue::char2Price);
  t.Field("char3Price", &DefaultValue::char3Price);
}

INKBLADE_COMPONENT(DefaultValue)
