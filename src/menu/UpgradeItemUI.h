#pragma once
// One permanent upgrade of the shop: the price of its next step, a row of level dots and the upgrade
// button (hidden once every step is bought, the price then reading "MAX"). A step's power replaces the
// saved power, so it is the whole effect after that step; the sword and dart attacks and the recharge
// times read it under the type's name.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/FieldCodec.h"
#include "engine/object/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

enum class UPGRADE_ITEM_TYPE : int32_t {
  sword = 0,
  dart = 1,
  hidingRecharge = 2,
  skillRecharge = 3,
  doggeRecharge = 4,
};

/// One upgrade step.
struct UpgradeValue {
  int price = 100;
  float power = 1;
};

namespace engine {
template <>
struct FieldCodec<UpgradeValue> {
  static std::string Kind() { return "upgrade step"; }
  static bool Read(const nlohmann::json& v, UpgradeValue& out, std::string& error);
  static nlohmann::json Write(const UpgradeValue& step);
};
}  // namespace engine

class UpgradeItemUI : public engine::Component {
 public:
  UPGRADE_ITEM_TYPE upgradeType = UPGRADE_ITEM_TYPE::sword;
  std::string itemName = "ITEM NAME";
  int maxUpgrade = 0;
  std::vector<UpgradeValue> itemUpgrade;
  std::vector<engine::Ref<engine::UiImage>> upgradeDots;
  const engine::Sprite* dotImageOn = nullptr;
  const engine::Sprite* dotImageOff = nullptr;
  engine::Ref<engine::UiText> nameTxt, extraTxt, coinTxt;
  int coinPrice = 1;
  engine::Ref<engine::UiButton> upgradeButton;
  int nextUpgradeLevel = 0;

  /// Buys the next step, or refuses (panel and sound) when the coins do not suffice.
  void Upgrade();
  /// Shows the saved level and power.
  void Refresh();
  /// The saved key of an upgrade's level (its power's key adds "UpgradeItemPower").
  static const std::string& NameOf(UPGRADE_ITEM_TYPE type);

  void Start() override;
  void OnEnable() override;
  static void Declare(engine::TypeBuilder<UpgradeItemUI>& t);

 private:
  void Dots(int number);
  bool started_ = false;
};
