/*
 * Start hooks OnClick to the UiButton on the same object; each click spawns the effect and
 * schedules CallFunction by name, with at most one such call pending.
 */
#include "menu/BtnShowDartHitFX.h"

#include "engine/object/Object.h"
#include "engine/object/SceneObject.h"
#include "engine/ui/UiButton.h"

void BtnShowDartHitFX::Start() {
  auto* button = gameObject().GetComponent<engine::UiButton>();
  if (!button) return;
  engine::Ref<BtnShowDartHitFX> self = this;
  button->AddListener([self] {
    if (self) self->OnClick();
  });
}

void BtnShowDartHitFX::OnClick() {
  if (dartFX) engine::Instantiate(*dartFX, &gameObject());
  // Clicks at 0 s and 0.1 s with a wait of 0.25 s give a single call at 0.35 s.
  CancelInvoke("CallFunction");
  Invoke("CallFunction", timeCallFunction);
}

void BtnShowDartHitFX::CallFunction() {
  if (targetScript) targetScript->SendMessage(functionCall);
}

void BtnShowDartHitFX::OnDisable() {
  // A button switched off during the wait does not act afterwards.
  CancelInvoke("CallFunction");
}

void BtnShowDartHitFX::Declare(engine::TypeBuilder<BtnShowDartHitFX>& t) {
  t.Field("dartFX", &BtnShowDartHitFX::dartFX);
  t.Field("targetScript", &BtnShowDartHitFX::targetScript);
  t.Field("timeCallFunction", &BtnShowDartHitFX::timeCallFunction).Min(0);
  t.Field("functionCall", &BtnShowDartHitFX::functionCall);
  t.Op("OnClick", &BtnShowDartHitFX::OnClick);
  t.Op("CallFunction", &BtnShowDartHitFX::CallFunction);
}

INKBLADE_COMPONENT(BtnShowDartHitFX)
