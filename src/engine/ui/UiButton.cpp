/*
 * Turns pointer events and clicks into listener calls and actions read from data, and keeps an
 * image tinted to match. Pointer callbacks maintain two lists of pointer ids, and CurrentState
 * works the state out from these, the flags and the navigation selection each time it is asked. A
 * click passes IsInteractable once, runs the listeners, then sends each action through FindTarget
 * to its object. The codec near the top converts those actions to and from JSON.
 */
#include "engine/ui/UiButton.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/object/Object.h"
#include "engine/object/TypeRegistry.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiEvents.h"
#include "engine/ui/UiNavigation.h"

namespace engine {

namespace {
bool Contains(const std::vector<int>& ids, int id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}
void Remove(std::vector<int>& ids, int id) {
  ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
}

// The order of the tests matters: is_number also holds for whole numbers, so those must be caught
// first. 3 is stored as an int, 3.0 as a float.
bool ReadArgument(const nlohmann::json& v, OpArg& out, std::string& error) {
  if (v.is_null()) return out = std::monostate{}, true;
  if (v.is_boolean()) return out = v.get<bool>(), true;
  if (v.is_number_integer()) {
    int i = 0;
    if (!FieldCodec<int>::Read(v, i, error)) return false;
    return out = i, true;
  }
  if (v.is_number()) return out = v.get<float>(), true;
  if (v.is_string()) return out = v.get<std::string>(), true;
  error = "argument: expected true/false, a number or a string, found " + detail::JsonKindName(v);
  return false;
}

nlohmann::json WriteArgument(const OpArg& arg) {
  return std::visit(
      [](const auto& value) -> nlohmann::json {
        if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::monostate>)
          return nullptr;
        else
          return value;
      },
      arg);
}
}  // namespace

bool FieldCodec<UiClickAction>::Read(const nlohmann::json& v, UiClickAction& out, std::string& error) {
  if (!v.is_object()) {
    error =
        "expected {\"target\": ..., \"operation\": ..., \"argument\": ...}, found " + detail::JsonKindName(v);
    return false;
  }
  for (const auto& [key, value] : v.items())
    if (key != "target" && key != "operation" && key != "argument") {
      error = "unknown key '" + key + "' (a click action has target, operation and argument)";
      return false;
    }
  // Clearing first drops the previous contents, so a missing or null target ends up empty and a
  // missing argument stays monostate. A failure below this point leaves the action partly filled.
  out = {};
  if (auto t = v.find("target"); t != v.end() && !t->is_null()) {
    if (!t->is_string())
      return error = "target: expected an object path, found " + detail::JsonKindName(*t), false;
    out.target = t->get<std::string>();
  }
  auto op = v.find("operation");
  if (op == v.end() || !op->is_string() || op->get<std::string>().empty()) {
    error = "a click action needs an \"operation\" name";
    return false;
  }
  out.operation = op->get<std::string>();
  if (auto a = v.find("argument"); a != v.end()) return ReadArgument(*a, out.argument, error);
  return true;
}

nlohmann::json FieldCodec<UiClickAction>::Write(const UiClickAction& a) {
  nlohmann::json j = {{"target", a.target}, {"operation", a.operation}};
  if (!std::holds_alternative<std::monostate>(a.argument)) j["argument"] = WriteArgument(a.argument);
  return j;
}

// Ids only grow and RemoveAllListeners does not restart them, so an old id cannot remove a newer
// listener.
int UiButton::AddListener(std::function<void()> listener) {
  listeners_.push_back({nextListenerId_, std::move(listener)});
  return nextListenerId_++;
}

void UiButton::RemoveListener(int id) {
  listeners_.erase(
      std::remove_if(listeners_.begin(), listeners_.end(), [id](const Listener& l) { return l.id == id; }),
      listeners_.end());
}

void UiButton::RemoveAllListeners() {
  listeners_.clear();
}

bool UiButton::IsInteractable() const {
  return interactable && enabled() && object() && UiEvents::IsInteractable(gameObject());
}

void UiButton::Click() {
  if (!IsInteractable()) return;
  // A listener removed during this click is still called; one added waits for the next click.
  auto listeners = listeners_;  // a listener may add or remove listeners
  for (const Listener& l : listeners)
    if (l.call) l.call();
  // Copied only now, so changes the listeners make to onClick count for this click, while changes
  // made by the actions do not.
  auto actions = onClick;
  for (const UiClickAction& a : actions) RunAction(a);
}

SceneObject* UiButton::FindTarget(const std::string& target) const {
  if (target.empty()) return &gameObject();
  const UiCanvas* canvas = UiCanvas::RootOf(gameObject());
  if (canvas)
    if (SceneObject* below = canvas->gameObject().FindPath(target)) return below;
  // "Menu/Panels/Shop" splits into the object name "Menu" and the path "Panels/Shop" below it;
  // without a slash the whole text is the name.
  size_t slash = target.find('/');
  std::string head = target.substr(0, slash);
  std::string rest = slash == std::string::npos ? std::string() : target.substr(slash + 1);
  SceneObject* inactive = nullptr;
  for (SceneObject* o : AllObjects()) {
    if (o->IsDestroyed() || o->name != head) continue;
    SceneObject* found = rest.empty() ? o : o->FindPath(rest);
    if (!found) continue;
    if (found->activeInHierarchy()) return found;
    // Remembers the first inactive match but keeps looking, since an active one wins. The fallback
    // lets SetActive switch on a hidden panel.
    if (!inactive) inactive = found;
  }
  return inactive;
}

void UiButton::RunAction(const UiClickAction& action) {
  SceneObject* target = FindTarget(action.target);
  std::string where = "UiButton '" + gameObject().Path() + "': click action '" + action.operation + "'";
  if (!target) {
    const UiCanvas* canvas = UiCanvas::RootOf(gameObject());
    std::string root = canvas ? "below '" + canvas->gameObject().name + "' or " : "";
    Log::Warning(where + ": no object '" + action.target + "' " + root + "in the scene");
    return;
  }
  // Handled here because it acts on the object and not on its components. Only a real boolean
  // passes: an argument of 1 is an int and gets the warning.
  if (action.operation == "SetActive") {
    if (const bool* on = std::get_if<bool>(&action.argument))
      target->SetActive(*on);
    else
      Log::Warning(where + ": SetActive needs the argument true or false");
    return;
  }
  target->SendMessage(action.operation, action.argument);
}

UiButton::State UiButton::CurrentState() const {
  if (!IsInteractable()) return State::Disabled;
  // The same pointer must both hold and hover. If pointer 0 pressed and slid off while pointer 1
  // is over the button, the result is Highlighted.
  for (int id : pressing_)
    if (Contains(hovering_, id)) return State::Pressed;
  if (!hovering_.empty() || UiNavigation::Selected() == this) return State::Highlighted;
  return State::Normal;
}

Color UiButton::CurrentTint() const {
  switch (CurrentState()) {
    case State::Highlighted:
      return highlightedColor;
    case State::Pressed:
      return pressedColor;
    case State::Disabled:
      return disabledColor;
    case State::Normal:
      break;
  }
  return normalColor;
}

UiImage* UiButton::TintedImage() const {
  if (UiImage* target = targetGraphic.get()) return target;
  return object() ? gameObject().GetComponent<UiImage>() : nullptr;
}

void UiButton::ApplyTint() {
  if (UiImage* image = TintedImage()) image->stateTint = CurrentTint();
}

void UiButton::OnPointerDown(const PointerEvent& e) {
  if (!Contains(pressing_, e.pointerId)) pressing_.push_back(e.pointerId);
  ApplyTint();
}

void UiButton::OnPointerUp(const PointerEvent& e) {
  Remove(pressing_, e.pointerId);
  ApplyTint();
}

void UiButton::OnPointerEnter(const PointerEvent& e) {
  if (!Contains(hovering_, e.pointerId)) hovering_.push_back(e.pointerId);
  ApplyTint();
}

void UiButton::OnPointerExit(const PointerEvent& e) {
  // pressing_ is left alone, so sliding back on while still holding shows Pressed again.
  Remove(hovering_, e.pointerId);
  ApplyTint();
}

void UiButton::OnPointerClick(const PointerEvent&) {
  Click();
}

void UiButton::LateUpdate() {
  // The flag, the groups above and the selection can change without a pointer event, so the tint
  // is renewed here too.
  ApplyTint();
}

void UiButton::OnEnable() {
  if (selectOnShow && navigable) UiNavigation::Select(this);
}

void UiButton::OnDisable() {
  // UiEvents skips disabled handlers, so the up or exit of these pointers would not arrive and
  // their ids would stick after the button is enabled again.
  pressing_.clear();
  hovering_.clear();
  if (UiImage* image = TintedImage()) image->stateTint = Color::White();
}

// These strings are the names used in data and by click actions: one button can target another
// with "Click" or "SetInteractable".
void UiButton::Declare(TypeBuilder<UiButton>& t) {
  t.Field("interactable", &UiButton::interactable);
  t.Field("navigable", &UiButton::navigable);
  t.Field("selectOnShow", &UiButton::selectOnShow);
  t.Field("cancel", &UiButton::cancel);
  t.Field("normalColor", &UiButton::normalColor);
  t.Field("highlightedColor", &UiButton::highlightedColor);
  t.Field("pressedColor", &UiButton::pressedColor);
  t.Field("disabledColor", &UiButton::disabledColor);
  t.Field("targetGraphic", &UiButton::targetGraphic);
  t.Field("onClick", &UiButton::onClick);
  t.Op("SetInteractable", &UiButton::SetInteractable);
  t.Op("Click", &UiButton::Click);
}

}  // namespace engine

using engine::UiButton;
INKBLADE_COMPONENT(UiButton)
