#pragma once
// Lights a button while a pointer is over it: the bool "holding" of the button's animation.
#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/TypeRegistry.h"
#include "engine/render/Animator.h"
#include "engine/ui/UiPointer.h"

class BtnPressFX : public engine::Component, public engine::IPointerHandler {
 public:
  engine::Ref<engine::Animator> btnAnim;  ///< unset, the animation on the button's object

  void Start() override;
  void OnPointerEnter(const engine::PointerEvent& e) override;
  void OnPointerExit(const engine::PointerEvent& e) override;
  static void Declare(engine::TypeBuilder<BtnPressFX>& t);

 private:
  void SetHolding(bool holding);
};
