/*
 * Throws on a press and, while no darts are left, counts down to a free one. Start fills the
 * counter, Update runs it and refreshes label and ring every frame, and a press goes to
 * ControllerInput's RangeAttack if there is an instance.
 */
#include "input/BtnDartUI.h"

#include "core/GlobalValue.h"
#include "engine/base/Time.h"
#include "engine/object/SceneObject.h"
#include "input/ControllerInput.h"
#include "input/CoolDownRing.h"

void BtnDartUI::Start() {
  if (!image) image = FindCoolDownRing(gameObject());
  coolDownCounter = timeMakeNewDart;
}

void BtnDartUI::Update() {
  const int darts = GlobalValue::Bullets();
  shownDarts_.Show(dartTxt.get(), darts);
  if (darts > 0) {
    ShowCoolDownRing(image.get(), timeMakeNewDart, 0);
    // Refilled while darts remain, so the wait starts in full when the last one goes.
    coolDownCounter = timeMakeNewDart;
    return;
  }
  coolDownCounter -= engine::Time::deltaTime();
  ShowCoolDownRing(image.get(), timeMakeNewDart, coolDownCounter);
  if (coolDownCounter <= 0) GlobalValue::SetBullets(darts + 1);
}

void BtnDartUI::OnBtnPress() {
  if (ControllerInput::Instance) ControllerInput::Instance->RangeAttack(false);
}

void BtnDartUI::OnPointerDown(const engine::PointerEvent&) {
  OnBtnPress();
}

void BtnDartUI::Declare(engine::TypeBuilder<BtnDartUI>& t) {
  t.Field("dartTxt", &BtnDartUI::dartTxt);
  t.Field("timeMakeNewDart", &BtnDartUI::timeMakeNewDart).Min(0);
  t.Field("image", &BtnDartUI::image);
  t.Op("OnBtnPress", &BtnDartUI::OnBtnPress);
}

INKBLADE_COMPONENT(BtnDartUI)
