#pragma once
// The dart button: a touch throws a dart through the router; its label shows the darts left, and with
// none left its ring fills over `timeMakeNewDart` seconds and then a free dart is added (and saved), again
// each time the count is back at 0.
#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/TypeRegistry.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiPointer.h"
#include "engine/ui/UiText.h"
#include "ui/ShownNumber.h"

class BtnDartUI : public engine::Component, public engine::IPointerHandler {
 public:
  engine::Ref<engine::UiText> dartTxt;  ///< the darts left
  float timeMakeNewDart = 3;            ///< seconds until a free dart, with none left
  float coolDownCounter = 0;            ///< seconds left until the free dart
  engine::Ref<engine::UiImage> image;   ///< the ring; unset, the filled image on a child

  void OnBtnPress();
  void Start() override;
  void Update() override;
  void OnPointerDown(const engine::PointerEvent& e) override;
  static void Declare(engine::TypeBuilder<BtnDartUI>& t);

 private:
  ShownNumber shownDarts_;
};
