#pragma once
// A button: a click (pointer down and up on it, or Enter on it when selected, see UiNavigation.h) calls
// its listeners and then its data-authored click actions. Its image is tinted by its state.
//
// In data:
//   { "type": "UiButton", "onClick": [
//       { "target": "Panels/Shop", "operation": "SetActive", "argument": true },
//       { "target": "MenuManager", "operation": "Pause" } ] }
// An action's target is a path below the canvas root ("Panels/Shop"), else the name of an object in the
// scene (or a path starting with one: "Menu/Panels/Shop"), else nothing: an empty target is the button
// itself. The operation is called on every component of the target that has it, with the argument when
// one is given (true/false, a whole number, a number or a string); "SetActive" with true or false
// switches the target object on or off.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/object/Component.h"
#include "engine/object/FieldCodec.h"
#include "engine/object/OpArg.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiPointer.h"

namespace engine {

template <class T>
class TypeBuilder;

struct UiClickAction {
  std::string target;     ///< path below the canvas root, or an object name; empty for the button itself
  std::string operation;  ///< named operation, or "SetActive"
  OpArg argument;
};

template <>
struct FieldCodec<UiClickAction> {
  static std::string Kind() { return "click action"; }
  static bool Read(const nlohmann::json& v, UiClickAction& out, std::string& error);
  static nlohmann::json Write(const UiClickAction& a);
};

class UiButton : public Component, public IPointerHandler {
 public:
  enum class State { Normal, Highlighted, Pressed, Disabled };

  bool interactable = true;
  /// Can be selected with the keyboard and gamepad. Turn it off for heads-up buttons that must not take
  /// the keyboard during play.
  bool navigable = true;
  /// Takes the keyboard and gamepad selection when it shows: the first choice of a panel.
  bool selectOnShow = false;
  /// Pressed by the back keys (Backspace, the gamepad's east button) while it can be reached.
  bool cancel = false;
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  /// The image tinted by the state; unset, the UiImage on the button's object.
  Ref<UiImage> targetGraphic;
  std::vector<UiClickAction> onClick;

  /// Adds a click listener; returns a number for RemoveListener.
  int AddListener(std::function<void()> listener);
  void RemoveListener(int id);
  void RemoveAllListeners();

  /// Calls the listeners, then the click actions; nothing when the button is not interactable.
  void Click();
  /// Its own flag and the groups above it let it react.
  bool IsInteractable() const;
  void SetInteractable(bool value) { interactable = value; }
  State CurrentState() const;
  Color CurrentTint() const;
  /// The image the state tints, or nullptr.
  UiImage* TintedImage() const;

  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;
  void OnPointerEnter(const PointerEvent& e) override;
  void OnPointerExit(const PointerEvent& e) override;
  void OnPointerClick(const PointerEvent& e) override;
  void LateUpdate() override;
  void OnEnable() override;
  void OnDisable() override;

  static void Declare(TypeBuilder<UiButton>& t);

 private:
  void ApplyTint();
  void RunAction(const UiClickAction& action);
  SceneObject* FindTarget(const std::string& target) const;

  struct Listener {
    int id;
    std::function<void()> call;
  };
  std::vector<Listener> listeners_;
  int nextListenerId_ = 1;
  std::vector<int> pressing_;  // pointers holding the button down
  std::vector<int> hovering_;  // pointers over the button
};

}  // namespace engine
