#pragma once
// A touch-layout button that holds: pressing it calls one named operation of the level's ControllerInput,
// lifting the last finger from it calls another. In data:
//   {"type": "OnScreenButton", "downOperation": "MoveLeft", "upOperation": "StopMove", "upArgument": -1}
//   {"type": "OnScreenButton", "downOperation": "Jump", "upOperation": "JumpOff"}
// An empty operation does nothing. The argument is a whole number; operations taking a bool read 0 as
// false and anything else as true, operations without an argument ignore it.
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"
#include "engine/ui/UiPointer.h"

class OnScreenButton : public engine::Component, public engine::IPointerHandler {
 public:
  std::string downOperation;  ///< ControllerInput operation called when the first pointer goes down
  int downArgument = 0;
  std::string upOperation;  ///< called when the last pointer holding the button is lifted
  int upArgument = 0;

  /// Some pointer holds the button.
  bool isPressed() const { return !pointers_.empty(); }

  void Start() override;
  /// A button switched off while held is released, so a hidden move button cannot keep the character
  /// running.
  void OnDisable() override;
  void OnPointerDown(const engine::PointerEvent& e) override;
  void OnPointerUp(const engine::PointerEvent& e) override;
  static void Declare(engine::TypeBuilder<OnScreenButton>& t);

 private:
  void Call(const std::string& operation, int argument) const;
  std::vector<int> pointers_;  // ids of the pointers holding the button
};
