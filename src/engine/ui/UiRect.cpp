/*
 * Computes where widgets lie on screen. A frame holds a rectangle in layout units with y up, plus
 * the scale and offset that lead to screen pixels with y down. FrameOf gathers an object's
 * ancestors, starts from the topmost canvas (or the bare screen) and applies Place for one UiRect
 * after another down to the object.
 */
#include "engine/ui/UiRect.h"

#include <limits>
#include <vector>

#include "engine/object/SceneObject.h"
#include "engine/object/TypeRegistry.h"
#include "engine/ui/UiCanvas.h"

namespace engine {

namespace {
Vec2 Mul(Vec2 a, Vec2 b) {
  return {a.x * b.x, a.y * b.y};
}
}  // namespace

Vec2 UiFrame::ToScreen(Vec2 p) const {
  Vec2 up = offset + Mul(scale, p);
  return {up.x, screenHeight - up.y};
}

// Reverses ToScreen. A scale of 0 squashes the axis to a point and cannot be undone, so a huge
// coordinate stands in for the division by zero.
Vec2 UiFrame::ToLayout(Vec2 screen) const {
  constexpr float kFar = std::numeric_limits<float>::max();
  Vec2 up{screen.x, screenHeight - screen.y};
  Vec2 d = up - offset;
  return {scale.x == 0 ? kFar : d.x / scale.x, scale.y == 0 ? kFar : d.y / scale.y};
}

Rect UiFrame::ScreenRect() const {
  // Flipping y swaps top and bottom, and a negative scale mirrors an axis, so the corners are
  // sorted again.
  Vec2 a = ToScreen(rect.min), b = ToScreen(rect.max);
  return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
}

UiFrame UiFrame::Screen() {
  Vec2 size = UiCanvas::ScreenSize();
  UiFrame f;
  f.rect = {{0, 0}, size};
  f.screenHeight = size.y;
  return f;
}

// In a parent from 0 to 800 with both anchors and the pivot at 0.5, sizeDelta 200 and
// anchoredPosition 10, the anchor box is the point 400, the pivot lands at 410 and the widget
// spans 310 to 510.
UiFrame UiRect::Place(const UiFrame& parent) const {
  Vec2 parentSize = parent.rect.Size();
  Vec2 boxMin = parent.rect.min + Mul(anchorMin, parentSize);
  Vec2 boxMax = parent.rect.min + Mul(anchorMax, parentSize);
  Vec2 size = (boxMax - boxMin) + sizeDelta;
  Vec2 pivotPoint = boxMin + Mul(boxMax - boxMin, pivot) + anchoredPosition;
  Vec2 min = pivotPoint - Mul(size, pivot);

  Vec3 s3 = object() ? gameObject().localScale() : Vec3{1, 1, 1};
  Vec2 s{s3.x, s3.y};
  UiFrame f;
  f.rect = {min, min + size};
  f.scale = Mul(parent.scale, s);
  // A child point p lies at pivotPoint + s * (p - pivotPoint) in the parent's units.
  f.offset = parent.offset + Mul(parent.scale, pivotPoint - Mul(s, pivotPoint));
  f.screenHeight = parent.screenHeight;
  return f;
}

UiFrame UiRect::Frame() const {
  return object() ? FrameOf(gameObject()) : UiFrame::Screen();
}

void UiRect::Stretch() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  anchoredPosition = {};
  sizeDelta = {};
}

// An object without a UiRect passes its parent's frame on unchanged, so its own local scale has no
// effect.
UiFrame UiRect::ChildFrame(const UiFrame& parentFrame, const SceneObject& child) {
  const auto* rect = child.GetComponent<UiRect>();
  return rect ? rect->Place(parentFrame) : parentFrame;
}

UiFrame UiRect::FrameOf(const SceneObject& object) {
  std::vector<const SceneObject*> chain;  // object first, root last
  const UiCanvas* canvas = nullptr;
  size_t canvasIndex = 0;
  for (const SceneObject* o = &object; o; o = o->parent()) {
    chain.push_back(o);
    // The search goes on to the root, so with nested canvases the topmost one wins.
    if (auto* c = o->GetComponent<UiCanvas>()) {
      canvas = c;
      canvasIndex = chain.size() - 1;
    }
  }
  UiFrame frame = canvas ? canvas->Frame() : UiFrame::Screen();
  // The canvas object is left out because canvas->Frame() already stands for it; without a canvas
  // the whole chain is placed, root included.
  size_t start = canvas ? canvasIndex : chain.size();
  for (size_t i = start; i-- > 0;) frame = ChildFrame(frame, *chain[i]);
  return frame;
}

void UiRect::Declare(TypeBuilder<UiRect>& t) {
  t.Field("anchorMin", &UiRect::anchorMin);
  t.Field("anchorMax", &UiRect::anchorMax);
  t.Field("pivot", &UiRect::pivot);
  t.Field("anchoredPosition", &UiRect::anchoredPosition);
  t.Field("sizeDelta", &UiRect::sizeDelta);
}

}  // namespace engine

using engine::UiRect;
INKBLADE_COMPONENT(UiRect)
