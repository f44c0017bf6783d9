/*
 * The save store holds the truth about an upgrade, its level and its power, both found through
 * NameOf. The level counts the steps bought, so it is also the index of the next step in
 * itemUpgrade. Refresh reads the save, keeps that level and its price in nextUpgradeLevel and
 * coinPrice, and redraws the row. Upgrade relies on those two members, so it refreshes before
 * buying and again afterwards to show the result.
 */
#include "menu/UpgradeItemUI.h"

#include <algorithm>
#include <cmath>

#include "core/GlobalValue.h"
#include "core/SoundManager.h"
#include "engine/object/Object.h"
#include "engine/object/SaveStore.h"
#include "menu/Purchase.h"

using namespace engine;

namespace {
// A recharge upgrade takes seconds off a cooldown, often less than one (the dash recharges in 1.5 s):
// shown to a hundredth, without trailing zeros ("0.25", "0.5", "2").
std::string SecondsShown(float seconds) {
  // std::to_string writes six decimals, so 0.25 arrives as "0.250000" and is cut to "0.25". The
  // point stops the trimming, which protects the zeros of whole numbers: 10 becomes "10." and then
  // "10".
  std::string shown = std::to_string(std::round(seconds * 100) / 100);
  shown.erase(shown.find_last_not_of('0') + 1);
  if (shown.back() == '.') shown.pop_back();
  return shown;
}

// These names are also the save keys that NameOf returns, so renaming an entry cuts players off
// from the progress saved under the old name.
const bool kDeclared = DeclareEnum<UPGRADE_ITEM_TYPE>({{"sword", UPGRADE_ITEM_TYPE::sword},
                                                       {"dart", UPGRADE_ITEM_TYPE::dart},
                                                       {"hidingRecharge", UPGRADE_ITEM_TYPE::hidingRecharge},
                                                       {"skillRecharge", UPGRADE_ITEM_TYPE::skillRecharge},
                                                       {"doggeRecharge", UPGRADE_ITEM_TYPE::doggeRecharge}});
}  // namespace

namespace engine {
// Either key may be left out and then keeps its default, price 100 or power 1. An unknown key is
// an error, so a misspelt one is reported instead of ignored. After a failure, out may already
// hold part of the step.
bool FieldCodec<UpgradeValue>::Read(const nlohmann::json& v, UpgradeValue& out, std::string& error) {
  if (!v.is_object()) return error = "expected {price, power}, found " + detail::JsonKindName(v), false;
  out = UpgradeValue{};
  for (const auto& [key, value] : v.items()) {
    if (key == "price") {
      // The type is tested before the value is read, and the range is tested as long long before
      // narrowing: 3000000000 is refused rather than wrapped. 250.0 is refused too, as JSON stores
      // it as a floating-point number.
      if (!value.is_number_integer() || value.get<long long>() < 0 || value.get<long long>() > INT32_MAX)
        return error = "price: expected a whole number of coins from 0, found " + value.dump(), false;
      out.price = value.get<int>();
    } else if (key == "power") {
      if (!detail::ReadFloat(value, out.power, error)) return error = "power: " + error, false;
    } else {
      return error = "unknown key '" + key + "'", false;
    }
  }
  return true;
}
nlohmann::json FieldCodec<UpgradeValue>::Write(const UpgradeValue& step) {
  return {{"price", step.price}, {"power", step.power}};
}
}  // namespace engine

const std::string& UpgradeItemUI::NameOf(UPGRADE_ITEM_TYPE type) {
  for (const auto& [name, value] : EnumNames<UPGRADE_ITEM_TYPE>::entries)
    if (value == type) return name;
  // A type without an entry yields an empty string; it is static because the function returns a
  // reference.
  static const std::string none;
  return none;
}

void UpgradeItemUI::Declare(TypeBuilder<UpgradeItemUI>& t) {
  (void)kDeclared;
  t.Field("upgradeType", &UpgradeItemUI::upgradeType);
  t.Field("itemName", &UpgradeItemUI::itemName);
  t.Field("itemUpgrade", &UpgradeItemUI::itemUpgrade);
  t.Field("upgradeDots", &UpgradeItemUI::upgradeDots);
  t.Field("dotImageOn", &UpgradeItemUI::dotImageOn);
  t.Field("dotImageOff", &UpgradeItemUI::dotImageOff);
  t.Field("nameTxt", &UpgradeItemUI::nameTxt);
  t.Field("extraTxt", &UpgradeItemUI::extraTxt);
  t.Field("coinTxt", &UpgradeItemUI::coinTxt);
  t.Field("upgradeButton", &UpgradeItemUI::upgradeButton);
  t.Op("Upgrade", &UpgradeItemUI::Upgrade);
}

void UpgradeItemUI::Start() {
  maxUpgrade = static_cast<int>(itemUpgrade.size());
  if (nameTxt) nameTxt->SetText(itemName);
  started_ = true;
  Refresh();
}

void UpgradeItemUI::OnEnable() {
  // Until Start has run, maxUpgrade is still 0, and a refresh would read "MAX" and hide the
  // button.
  if (started_) Refresh();  // the progress may have been erased or changed while the shop was shut
}

void UpgradeItemUI::Refresh() {
  const std::string& name = NameOf(upgradeType);
  const bool lessens = upgradeType == UPGRADE_ITEM_TYPE::hidingRecharge ||
                       upgradeType == UPGRADE_ITEM_TYPE::skillRecharge ||
                       upgradeType == UPGRADE_ITEM_TYPE::doggeRecharge;
  if (extraTxt) {
    const float power = GlobalValue::UpgradeItemPower(name);
    // Recharge powers are shown as seconds taken off, such as "-0.25"; the others drop their
    // fraction, so 12.8 reads "+12".
    extraTxt->SetText(lessens ? "-" + SecondsShown(power) : "+" + std::to_string(static_cast<int>(power)));
  }
  // A missing or negative saved level counts as 0, since it is about to index itemUpgrade. One
  // that is too high is caught by the comparison with maxUpgrade.
  nextUpgradeLevel = std::max(SaveStore::GetInt(name, 0), 0);
  const bool more = nextUpgradeLevel < maxUpgrade;
  if (more) {
    coinPrice = itemUpgrade[static_cast<size_t>(nextUpgradeLevel)].price;
    if (coinTxt) coinTxt->SetText(std::to_string(coinPrice));
  } else if (coinTxt) {
    coinTxt->SetText("MAX");
  }
  if (upgradeButton) {
    upgradeButton->SetInteractable(more);
    upgradeButton->gameObject().SetActive(more);
  }
  // With three steps, a saved level of 1 lights one dot, and a level of 3 or more lights all
  // three.
  Dots(more ? nextUpgradeLevel : maxUpgrade);
}

void UpgradeItemUI::Dots(int number) {
  for (size_t i = 0; i < upgradeDots.size(); ++i) {
    UiImage* dot = upgradeDots[i].get();
    if (!dot) continue;
    const int index = static_cast<int>(i);
    // A row may have more dots than the upgrade has steps: with five dots and three steps the last
    // two are hidden.
    dot->gameObject().SetActive(index < maxUpgrade);
    if (index < maxUpgrade) dot->sprite = index < number ? dotImageOn : dotImageOff;
  }
}

void UpgradeItemUI::Upgrade() {
  Refresh();  // the level and price as saved now
  if (nextUpgradeLevel >= maxUpgrade) return;
  const std::string& name = NameOf(upgradeType);
  const std::string powerKey = GlobalValue::UpgradeItemPowerKey(name);
  const UpgradeValue& step = itemUpgrade[static_cast<size_t>(nextUpgradeLevel)];
  // The power and the level travel in one call with the price, so they are bought as a pair. With
  // steps of power 5 and 8, buying at level 1 saves power 8 and level 2. A refusal returns without
  // the upgrade sound.
  if (!menu::Purchase(coinPrice, {{powerKey, step.power}, {name, nextUpgradeLevel + 1}})) return;
  if (SoundManager::Instance) SoundManager::PlaySfx(SoundManager::Instance->soundUpgrade);
  Refresh();
}

INKBLADE_COMPONENT(UpgradeItemUI)
