/*
 * Keeps a number within a range, shows it by moving the anchors of two other objects, and lets the
 * pointer set it. A press or drag becomes a share of the rectangle, then a value through
 * SetNormalizedValue and SetValue, which cleans it, updates the visuals and last calls the
 * listeners. Start and LateUpdate bring the visuals in line with the field without calling anyone.
 */
#include "engine/ui/UiSlider.h"

#include <algorithm>
#include <cmath>

#include "engine/object/SceneObject.h"
#include "engine/object/TypeRegistry.h"
#include "engine/ui/UiEvents.h"
#include "engine/ui/UiRect.h"

namespace engine {

namespace {
[[maybe_unused]] const bool kDirectionNames =
    DeclareEnum<UiSliderDirection>({{"LeftToRight", UiSliderDirection::LeftToRight},
                                    {"RightToLeft", UiSliderDirection::RightToLeft},
                                    {"BottomToTop", UiSliderDirection::BottomToTop},
                                    {"TopToBottom", UiSliderDirection::TopToBottom}});

bool Horizontal(UiSliderDirection d) {
  return d == UiSliderDirection::LeftToRight || d == UiSliderDirection::RightToLeft;
}
bool Reversed(UiSliderDirection d) {
  return d == UiSliderDirection::RightToLeft || d == UiSliderDirection::TopToBottom;
}
}  // namespace

// Takes the ends in either order, because std::clamp needs its low bound first: with minValue 10
// and maxValue 0, 12 becomes 10.
float UiSlider::Clean(float v) const {
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

void UiSlider::SetValueWithoutNotify(float v) {
  value = Clean(v);
  UpdateVisuals();
}

void UiSlider::SetValue(float v) {
  float before = value;
  SetValueWithoutNotify(v);
  if (value == before) return;
  // The list is copied so that a listener may add or remove listeners while the loop runs; such
  // changes count from the next call that changes the value.
  auto listeners = listeners_;
  for (const Listener& l : listeners)
    if (l.call) l.call(value);
}

float UiSlider::NormalizedValue() const {
  // An empty range would divide by zero. A reversed one works: from 10 to 0, the value 7.5 gives
  // (7.5 - 10) / (0 - 10) = 0.25.
  if (maxValue == minValue) return 0;
  return Clamp01((value - minValue) / (maxValue - minValue));
}

void UiSlider::SetNormalizedValue(float t) {
  SetValue(minValue + (maxValue - minValue) * Clamp01(t));
}

int UiSlider::AddListener(std::function<void(float)> listener) {
  listeners_.push_back({nextListenerId_, std::move(listener)});
  return nextListenerId_++;
}

void UiSlider::RemoveListener(int id) {
  listeners_.erase(
      std::remove_if(listeners_.begin(), listeners_.end(), [id](const Listener& l) { return l.id == id; }),
      listeners_.end());
}

void UiSlider::RemoveAllListeners() {
  listeners_.clear();
}

bool UiSlider::IsInteractable() const {
  return interactable && enabled() && object() && UiEvents::IsInteractable(gameObject());
}

void UiSlider::SetFromPointer(const PointerEvent& e) {
  if (!IsInteractable()) return;
  UiFrame frame = UiRect::FrameOf(gameObject());
  Vec2 p = frame.ToLayout(e.position);
  Vec2 size = frame.rect.Size();
  // On a rectangle whose x runs from -100 to 100, a press at -50 gives 50 / 200 = 0.25, which
  // RightToLeft turns into 0.75 below. A size of 0 gives 0 instead of a division by zero.
  float t = Horizontal(direction) ? (size.x > 0 ? (p.x - frame.rect.min.x) / size.x : 0)
                                  : (size.y > 0 ? (p.y - frame.rect.min.y) / size.y : 0);
  t = Clamp01(t);
  SetNormalizedValue(Reversed(direction) ? 1 - t : t);
}

void UiSlider::OnPointerDown(const PointerEvent& e) {
  SetFromPointer(e);
}
void UiSlider::OnPointerDrag(const PointerEvent& e) {
  SetFromPointer(e);
}

void UiSlider::UpdateVisuals() {
  float t = NormalizedValue();
  int axis = Horizontal(direction) ? 0 : 1;
  bool reversed = Reversed(direction);
  auto setAxis = [axis](Vec2& v, float value) { (axis == 0 ? v.x : v.y) = value; };
  if (SceneObject* fill = fillRect.get())
    if (auto* r = fill->GetComponent<UiRect>()) {
      // At t = 0.3 the fill spans 0 to 0.3, or 0.7 to 1 when reversed, and the handle's two
      // anchors meet at 0.3 or 0.7. The other axis keeps its anchors.
      setAxis(r->anchorMin, reversed ? 1 - t : 0);
      setAxis(r->anchorMax, reversed ? 1 : t);
    }
  if (SceneObject* handle = handleRect.get())
    if (auto* r = handle->GetComponent<UiRect>()) {
      setAxis(r->anchorMin, reversed ? 1 - t : t);
      setAxis(r->anchorMax, reversed ? 1 - t : t);
    }
}

void UiSlider::Start() {
  SetValueWithoutNotify(value);
}

void UiSlider::LateUpdate() {
  // Catches values written straight into the field.
  value = Clean(value);
  UpdateVisuals();
}

void UiSlider::Declare(TypeBuilder<UiSlider>& t) {
  t.Field("minValue", &UiSlider::minValue);
  t.Field("maxValue", &UiSlider::maxValue);
  t.Field("value", &UiSlider::value);
  t.Field("wholeNumbers", &UiSlider::wholeNumbers);
  t.Field("interactable", &UiSlider::interactable);
  t.Field("direction", &UiSlider::direction);
  t.Field("fillRect", &UiSlider::fillRect);
  t.Field("handleRect", &UiSlider::handleRect);
  t.Op("SetValue", &UiSlider::SetValue);
  t.Op("SetInteractable", &UiSlider::SetInteractable);
}

}  // namespace engine

using engine::UiSlider;
INKBLADE_COMPONENT(UiSlider)
