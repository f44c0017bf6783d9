/*
 * Turns touches into one down call and one up call, however many fingers are on the button.
 * Pointer ids are collected in `pointers_`: the first to enter triggers the down operation, and
 * emptying the list, by lifting or by disabling, triggers the up operation. Start only checks the
 * configured names.
 */
#include "input/OnScreenButton.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/object/SceneObject.h"
#include "input/ControllerInput.h"

namespace {

void CheckOperation(const engine::SceneObject& object, const char* field, const std::string& operation) {
  if (operation.empty() || engine::TypeRegistry::Of<ControllerInput>().FindOperation(operation)) return;
  engine::Log::Error("OnScreenButton on \"" + object.Path() + "\": field \"" + field +
                     "\": ControllerInput has no operation \"" + operation + "\"");
}

}  // namespace

void OnScreenButton::Start() {
  CheckOperation(gameObject(), "downOperation", downOperation);
  CheckOperation(gameObject(), "upOperation", upOperation);
}

void OnScreenButton::OnDisable() {
  if (pointers_.empty()) return;
  // Cleared before the call, so a finger lifted later finds no entry and the up operation does not
  // run twice.
  pointers_.clear();
  Call(upOperation, upArgument);
}

void OnScreenButton::OnPointerDown(const engine::PointerEvent& e) {
  if (std::find(pointers_.begin(), pointers_.end(), e.pointerId) != pointers_.end()) return;
  pointers_.push_back(e.pointerId);
  // With fingers 1 and 2 pressed in turn, only finger 1 calls this; lifting 1 leaves one id, and
  // lifting 2 calls the up operation.
  if (pointers_.size() == 1) Call(downOperation, downArgument);
}

void OnScreenButton::OnPointerUp(const engine::PointerEvent& e) {
  auto it = std::find(pointers_.begin(), pointers_.end(), e.pointerId);
  if (it == pointers_.end()) return;
  pointers_.erase(it);
  if (pointers_.empty()) Call(upOperation, upArgument);
}

void OnScreenButton::Call(const std::string& operation, int argument) const {
  if (operation.empty() || !ControllerInput::Instance) return;
  ControllerInput::Instance->CallOperation(operation, argument);
}

void OnScreenButton::Declare(engine::TypeBuilder<OnScreenButton>& t) {
  t.Field("downOperation", &OnScreenButton::downOperation);
  t.Field("downArgument", &OnScreenButton::downArgument);
  t.Field("upOperation", &OnScreenButton::upOperation);
  t.Field("upArgument", &OnScreenButton::upArgument);
}

INKBLADE_COMPONENT(OnScreenButton)
