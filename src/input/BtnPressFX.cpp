/*
 * Turns pointer enter and exit into one animator bool; Start looks for an Animator on the same
 * object when none is set, and without one the events do nothing.
 */
#include "input/BtnPressFX.h"

#include "engine/object/SceneObject.h"

void BtnPressFX::Start() {
  if (!btnAnim) btnAnim = gameObject().GetComponent<engine::Animator>();
}

void BtnPressFX::OnPointerEnter(const engine::PointerEvent&) {
  SetHolding(true);
}

void BtnPressFX::OnPointerExit(const engine::PointerEvent&) {
  SetHolding(false);
}

void BtnPressFX::SetHolding(bool holding) {
  if (btnAnim) btnAnim->SetBool("holding", holding);
}

void BtnPressFX::Declare(engine::TypeBuilder<BtnPressFX>& t) {
  t.Field("btnAnim", &BtnPressFX::btnAnim);
}

INKBLADE_COMPONENT(BtnPressFX)
