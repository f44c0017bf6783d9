#include "core/GlobalValue.h"

#include <algorithm>

#include "core/DefaultValue.h"
#include "engine/object/SaveStore.h"

using engine::SaveStore;

int GlobalValue::SavedCoins() {
  int fallback = DefaultValue::Instance ? DefaultValue::Instance->defaultCoin : 99999;
  return SaveStore::GetInt(Coins, fallback);
}
void GlobalValue::SetSavedCoins(int value) {
  SaveStore::SetInt(Coins, value);
}

int GlobalValue::SaveLives() {
  return SaveStore::GetInt("SaveLives", 6);
}
void GlobalValue::SetSaveLives(int value) {
  SaveStore::SetInt("SaveLives", std::max(value, 0));
}

int GlobalValue::Bullets() {
  return std::clamp(SaveStore::GetInt("Bullets", 3), 0, 1);
}
void GlobalValue::SetBullets(int value) {
  SaveStore::SetInt("Bullets", value);
}

int GlobalValue::powerBullet() {
  return SaveStore::GetInt("powerBullet", 0);
}
void GlobalValue::SetPowerBullet(int value) {
  SaveStore::SetInt("powerBullet", value);
}

int GlobalValue::storeGod() {
  return SaveStore::GetInt("storeGod", 0);
}
void GlobalValue::SetStoreGod(int value) {
  SaveStore::SetInt("storeGod", value);
}

int GlobalValue::Scroll() {
  return SaveStore::GetInt("Scroll", 0);
}
void GlobalValue::SetScroll(int value) {
  SaveStore::SetInt("Scroll", value);
}

int GlobalValue::LevelHighest() {
  return SaveStore::GetInt("LevelHighest", 1);
}
void GlobalValue::SetLevelHighest(int value) {
  SaveStore::SetInt("LevelHighest", value);
}

int GlobalValue::Attempt() {
  return SaveStore::GetInt("Attempt", 0);
}
void GlobalValue::SetAttempt(int value) {
  SaveStore::SetInt("Attempt", value);
}

bool GlobalValue::GetFlag(const std::string& key) {
  return SaveStore::GetInt(key, 0) == 1;
}
void GlobalValue::SetFlag(const std::string& key, bool value) {
  SaveStore::SetInt(key, value ? 1 : 0);
}

bool GlobalValue::isSetDefaultValue() {
  return GetFlag("isSetDefaultValue");
}
void GlobalValue::SetIsSetDefaultValue(bool value) {
  SetFlag("isSetDefaultValue", value);
}
bool GlobalValue::isOpenRateButton() {
  return GetFlag("isOpenRateButton");
}
void GlobalValue::SetIsOpenRateButton(bool value) {
  SetFlag("isOpenRateButton", value);
}

void GlobalValue::SetScrollLevelAte(int scrollID) {
  SetFlag("AteScroll" + std::to_string(levelPlaying) + std::to_string(scrollID), true);
}
bool GlobalValue::IsScrollLevelAte(int scrollID) {
  return IsScrollLevelAte(levelPlaying, scrollID);
}
bool GlobalValue::IsScrollLevelAte(int level, int scrollID) {
  return GetFlag("AteScroll" + std::to_string(level) + std::to_string(scrollID));
}

void GlobalValue::UpgradeItemPower(const std::string& name, float value) {
  SaveStore::SetFloat(name + "UpgradeItemPower", value);
}
float GlobalValue::UpgradeItemPower(const std::string& name) {
  return SaveStore::GetFloat(name + "UpgradeItemPower", 0.f);
}

void GlobalValue::ApplyFirstRunDefaults() {
  if (isSetDefaultValue()) return;
  SetIsSetDefaultValue(true);
  DefaultValue* d = DefaultValue::Instance.get();
  if (!d) return;
  SetBullets(d->defaultBulletMax ? 2147483647 : d->defaultBullet);
  SetPowerBullet(d->defaultPowerBullet);
  SetStoreGod(d->defaultGodItem);
  SetSaveLives(d->defaultLives);
}
