#pragma once
// The coin count of the main menu, kept up with the saved coins.
#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"
#include "engine/ui/UiText.h"

class MainMenuUpdateCoins : public engine::Component {
 public:
  engine::Ref<engine::UiText> coins;
  void Update() override;
  static void Declare(engine::TypeBuilder<MainMenuUpdateCoins>& t);

 private:
  int shown_ = -1;
  bool hasShown_ = false;
};
