#pragma once
// Pointer input to the interface: mouse and touch events from SDL, or scripted pointers, hit-tested
// against the widgets and delivered to their IPointerHandler components (see UiPointer.h).
//
// Hit testing takes the topmost widget under the point: higher canvas sortingOrder first, then within a
// canvas later siblings before earlier ones and children before their parent (the reverse of drawing).
// A widget catches pointers when its object is active and it has an enabled UiImage or UiText with
// raycastTarget, or an enabled pointer handler, and no group above it turns blocksRaycasts off. The event
// goes to the first object from the hit upwards that has a pointer handler, so a label on a button
// passes its touches to the button.
#include <SDL_events.h>

#include <functional>
#include <optional>

#include "engine/base/Math.h"
#include "engine/ui/UiPointer.h"

namespace engine {

class SceneObject;

class UiEvents {
 public:
  /// Pointer id of the mouse.
  static constexpr int kMousePointer = -1;

  /// Takes one SDL event: left mouse button and mouse motion (pointer -1; the mouse events SDL makes up
  /// from touches are skipped), and finger down / motion / up (pointers 0, 1, ... in order of landing).
  /// Other events are ignored. The change waits for Dispatch.
  static void HandleEvent(const SDL_Event& event);
  /// Moves pointer `pointerId` to `logicalPosition` (logical pixels, y down) and sets it down or up, as a
  /// finger or the mouse would (scripted runs and tests). The change waits for Dispatch.
  static void InjectPointer(int pointerId, Vec2 logicalPosition, bool down);
  /// Hit-tests and delivers the waiting pointer changes, in the order they came (the frame loop calls it
  /// once a frame, with the input). Changes made by the handlers wait for the next Dispatch.
  static void Dispatch();

  /// Called for every press and release of the left mouse button or of a finger that comes from SDL, with
  /// its pointer id and logical position; scripted pointers are not reported. Recordings of a player's run
  /// use it. An empty function stops the reports.
  using PressObserver = std::function<void(int pointerId, Vec2 logicalPosition, bool down)>;
  static void SetPressObserver(PressObserver observer);

  /// Where the latest pointer event happened, logical pixels.
  static Vec2 PointerPosition();
  /// Where pointer `pointerId` is, when it is known (the mouse once it moved; fingers while down).
  static std::optional<Vec2> PointerPosition(int pointerId);
  static bool IsPointerDown(int pointerId);
  /// True when pointer `pointerId` is over a widget that catches pointers.
  static bool IsPointerOverUi(int pointerId = kMousePointer);
  /// The object whose handlers got the down of pointer `pointerId` and will get its up, or nullptr.
  static SceneObject* PressedBy(int pointerId);

  /// The topmost widget catching pointers at `logicalPosition`, or nullptr.
  static SceneObject* Raycast(Vec2 logicalPosition);
  /// The first object from `hit` upwards with an enabled pointer handler, or nullptr.
  static SceneObject* HandlerOf(SceneObject* hit);
  /// True when the groups on and above `object` let it react.
  static bool IsInteractable(const SceneObject& object);

  /// Forgets every pointer and waiting change (scene changes, tests); no events are sent.
  static void Reset();
};

}  // namespace engine
