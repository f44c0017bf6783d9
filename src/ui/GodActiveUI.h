#pragma once
// The heads-up god-mode button: shown while god charges are stored, with their count; pressing it spends
// one and turns the player's god mode on.
#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/TypeRegistry.h"
#include "engine/ui/UiText.h"
#include "ui/ShownNumber.h"

class GodActiveUI : public engine::Component {
 public:
  engine::Ref<engine::UiText> godLeftTxt;
  engine::ObjectRef godBtn;

  void Update() override;
  void Active();
  static void Declare(engine::TypeBuilder<GodActiveUI>& t);

 private:
  ShownNumber charges_;
};
