#pragma once
// A slider: a value between minValue and maxValue, shown by a fill and a handle and set by pressing or
// dragging anywhere on the slider's rectangle.
//   fillRect    object (path below the template root) whose UiRect is stretched from the start of the
//               slider to the value (its anchors along the slider's direction are set)
//   handleRect  object whose UiRect is anchored at the value
// Listeners hear every change of the value (not those made by SetValueWithoutNotify).
#include <functional>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/ui/UiPointer.h"

namespace engine {

template <class T>
class TypeBuilder;

enum class UiSliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class UiSlider : public Component, public IPointerHandler {
 public:
  float minValue = 0;
  float maxValue = 1;
  float value = 0;
  bool wholeNumbers = false;
  bool interactable = true;
  UiSliderDirection direction = UiSliderDirection::LeftToRight;
  ObjectRef fillRect;
  ObjectRef handleRect;

  /// Sets the value (clamped, rounded for whole numbers); listeners hear it when it changed.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  /// The value as 0..1 of the range.
  float NormalizedValue() const;
  void SetNormalizedValue(float t);

  int AddListener(std::function<void(float)> listener);
  void RemoveListener(int id);
  void RemoveAllListeners();

  bool IsInteractable() const;
  void SetInteractable(bool v) { interactable = v; }

  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerDrag(const PointerEvent& e) override;
  void Start() override;
  void LateUpdate() override;

  static void Declare(TypeBuilder<UiSlider>& t);

 private:
  float Clean(float v) const;
  void SetFromPointer(const PointerEvent& e);
  void UpdateVisuals();

  struct Listener {
    int id;
    std::function<void(float)> call;
  };
  std::vector<Listener> listeners_;
  int nextListenerId_ = 1;
};

}  // namespace engine
