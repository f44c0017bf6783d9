#pragma once
// A menu button that shows a dart hitting it and acts a moment later, on its own (no DartButtonManager):
// a click makes `dartFX` on the button and calls the operation named `functionCall` on `targetScript`
// `timeCallFunction` seconds later; a click meanwhile starts the wait over.
#include <string>

#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/Template.h"
#include "engine/object/TypeRegistry.h"

class BtnShowDartHitFX : public engine::Component {
 public:
  const engine::ObjectTemplate* dartFX = nullptr;
  engine::ObjectRef targetScript;
  float timeCallFunction = 0.25f;
  std::string functionCall = "Play";  ///< no error when nothing answers

  void OnClick();
  void CallFunction();

  void Start() override;
  void OnDisable() override;
  static void Declare(engine::TypeBuilder<BtnShowDartHitFX>& t);
};
