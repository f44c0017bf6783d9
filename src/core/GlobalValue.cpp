/*
 * Reads and writes saved progress, with an in-memory copy in front of the store for the fixed
 * integer values. Their getters go through Read and their setters through Write, both working on
 * one slot of the shared Memory, while flags and upgrade powers go straight to the store. Buy and
 * DeleteAll change the store around those slots, so they must call Forget or later reads would
 * return stale values.
 */
#include "core/GlobalValue.h"

#include <algorithm>
#include <vector>

#include "core/DefaultValue.h"
#include "engine/object/SaveStore.h"

using engine::SaveStore;

// The values read often (the HUD shows some every frame) are kept in memory after their first read; the
// store stays the durable copy. A write goes to the store and then forgets the kept value, so the next
// read takes what the store really holds (a write the store refused leaves the old value there and here).
namespace {

// A missing key is remembered too, as known but not present, so the store is not asked again on
// each read.
struct Kept {
  bool known = false;
  bool present = false;
  int value = 0;
};

struct KeptValues {
  Kept coins, lives, bullets, powerBullet, storeGod, scroll, levelHighest, attempt;
};

KeptValues& Memory() {
  static KeptValues memory;
  return memory;
}

// The fallback itself is never kept, only the fact that the key is missing. SavedCoins relies on
// this: its fallback changes once a DefaultValue exists, and the next read follows it.
int Read(Kept& kept, const std::string& key, int fallback) {
  if (!kept.known) {
    kept.present = SaveStore::HasKey(key);
    if (kept.present) kept.value = SaveStore::GetInt(key, fallback);
    kept.known = true;
  }
  return kept.present ? kept.value : fallback;
}

void Write(Kept& kept, const std::string& key, int value) {
  SaveStore::SetInt(key, value);
  kept.known = false;
}

const std::string &kSaveLives = GlobalValue::LivesKey, &kBullets = GlobalValue::BulletsKey,
                  &kPowerBullet = GlobalValue::PowerBulletKey, &kStoreGod = GlobalValue::StoreGodKey;
const std::string kScroll = "Scroll", kLevelHighest = "LevelHighest",
                  kAttempt = "Attempt";

}  // namespace

void GlobalValue::Forget() {
  Memory() = {};
}

void GlobalValue::DeleteAll() {
  SaveStore::DeleteAll();
  Forget();
}

int GlobalValue::SavedCoins() {
  int fallback = DefaultValue::Instance ? DefaultValue::Instance->defaultCoin : 99999;
  return Read(Memory().coins, Coins, fallback);
}
void GlobalValue::SetSavedCoins(int value) {
  Write(Memory().coins, Coins, value);
}

int GlobalValue::SaveLives() {
  return Read(Memory().lives, kSaveLives, 6);
}
void GlobalValue::SetSaveLives(int value) {
  Write(Memory().lives, kSaveLives, std::max(value, 0));
}

int GlobalValue::Bullets() {
  // Only a lower bound is applied: a stored -2 reads as 0, while a large count reads as stored.
  return std::max(Read(Memory().bullets, kBullets, 3), 0);
}
void GlobalValue::SetBullets(int value) {
  Write(Memory().bullets, kBullets, value);
}

int GlobalValue::powerBullet() {
  return Read(Memory().powerBullet, kPowerBullet, 0);
}
void GlobalValue::SetPowerBullet(int value) {
  Write(Memory().powerBullet, kPowerBullet, value);
}

int GlobalValue::storeGod() {
  return Read(Memory().storeGod, kStoreGod, 0);
}
void GlobalValue::SetStoreGod(int value) {
  Write(Memory().storeGod, kStoreGod, value);
}

int GlobalValue::Scroll() {
  return Read(Memory().scroll, kScroll, 0);
}
void GlobalValue::SetScroll(int value) {
  Write(Memory().scroll, kScroll, value);
}

int GlobalValue::LevelHighest() {
  return Read(Memory().levelHighest, kLevelHighest, 1);
}
void GlobalValue::SetLevelHighest(int value) {
  Write(Memory().levelHighest, kLevelHighest, value);
}

int GlobalValue::Attempt() {
  return Read(Memory().attempt, kAttempt, 0);
}
void GlobalValue::SetAttempt(int value) {
  Write(Memory().attempt, kAttempt, value);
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
  // Scroll 3 of level 12 has the key AteScroll123. Keys stay distinct because the ID is a single
  // digit: the last digit is the scroll and what precedes it the level.
  SetFlag("AteScroll" + std::to_string(levelPlaying) + std::to_string(scrollID), true);
}
bool GlobalValue::IsScrollLevelAte(int scrollID) {
  return IsScrollLevelAte(levelPlaying, scrollID);
}
bool GlobalValue::IsScrollLevelAte(int level, int scrollID) {
  return GetFlag("AteScroll" + std::to_string(level) + std::to_string(scrollID));
}

void GlobalValue::UpgradeItemPower(const std::string& name, float value) {
  SaveStore::SetFloat(UpgradeItemPowerKey(name), value);
}
float GlobalValue::UpgradeItemPower(const std::string& name) {
  return SaveStore::GetFloat(UpgradeItemPowerKey(name), 0.f);
}

bool GlobalValue::Buy(int price, std::initializer_list<Grant> grants) {
  const int coins = SavedCoins();
  // A negative price would add coins, so it is refused; a price equal to the coins held passes and
  // leaves 0.
  if (price < 0 || coins < price) return false;
  // The new balance joins the grants in one batch: 100 coins and a price of 30 store 70. With no
  // coins saved yet, the fallback balance is what gets reduced and stored.
  std::vector<Grant> writes{{Coins, coins - price}};
  writes.insert(writes.end(), grants);
  const bool saved = SaveStore::SetAll(writes);
  Forget();  // what the store now holds, whichever way the commit went
  return saved;
}

void GlobalValue::ApplyFirstRunDefaults() {
  if (isSetDefaultValue()) return;
  SetIsSetDefaultValue(true);
  DefaultValue* d = DefaultValue::Instance.get();
  if (!d) return;
  // The large number is the greatest 32-bit int. Coins are not written here, since SavedCoins
  // falls back to defaultCoin by itself.
  SetBullets(d->defaultBulletMax ? 2147483647 : d->defaultBullet);
  SetPowerBullet(d->defaultPowerBullet);
  SetStoreGod(d->defaultGodItem);
  SetSaveLives(d->defaultLives);
}
