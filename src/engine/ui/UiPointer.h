#pragma once
// What a widget hears from pointers (mouse and fingers). A component that wants to react to presses
// derives from both engine::Component and IPointerHandler and overrides what it needs:
//
//   class MoveButton : public engine::Component, public engine::IPointerHandler {
//     void OnPointerDown(const engine::PointerEvent&) override { ... start moving ... }
//     void OnPointerUp(const engine::PointerEvent&) override { ... stop ... }
//   };
//
// Each pointer keeps the widget it pressed: the widget gets OnPointerUp from that pointer even when the
// pointer left it, and OnPointerClick when the pointer is released over it again. Several fingers work at
// once, each on its own widget. Down, drag and click reach only widgets whose groups are interactable;
// up always reaches the widget that got the down (while it is active), so a held button never sticks.
#include "engine/base/Math.h"

namespace engine {

class SceneObject;

struct PointerEvent {
  int pointerId = -1;             ///< -1 for the mouse, 0 and up for fingers (or scripted pointers)
  Vec2 position;                  ///< logical screen pixels, y down from the top-left
  Vec2 pressPosition;             ///< where this pointer went down, logical pixels
  Vec2 delta;                     ///< movement since this pointer's previous event, logical pixels
  SceneObject* target = nullptr;  ///< the object whose handlers receive the event
  SceneObject* hit = nullptr;  ///< the topmost widget under the pointer (the target or one of its children)
};

class IPointerHandler {
 public:
  virtual ~IPointerHandler() = default;
  virtual void OnPointerDown(const PointerEvent& /*e*/) {}
  virtual void OnPointerUp(const PointerEvent& /*e*/) {}
  virtual void OnPointerEnter(const PointerEvent& /*e*/) {}
  virtual void OnPointerExit(const PointerEvent& /*e*/) {}
  /// Down and up on the same widget.
  virtual void OnPointerClick(const PointerEvent& /*e*/) {}
  /// The pointer moved while holding this widget (wherever it is now).
  virtual void OnPointerDrag(const PointerEvent& /*e*/) {}
};

}  // namespace engine
