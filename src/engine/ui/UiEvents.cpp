/*
 * Queues pointer changes and turns them into enter, exit, drag, down, up and click calls on widget
 * handlers. HandleEvent translates SDL events and InjectPointer adds them to the waiting list;
 * Dispatch takes the list, and Process compares each change with what is remembered for that
 * pointer, using Raycast and HandlerOf to find the receiver. All of it shares one static
 * EventsState, so queries about a pointer answer as of the last processed change, not the queued
 * ones.
 */
#include "engine/ui/UiEvents.h"

#include <SDL_touch.h>

#include <map>
#include <memory>
#include <set>
#include <vector>

#include "engine/object/ObjectRef.h"
#include "engine/object/SceneObject.h"
#include "engine/render/Graphics.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"

namespace engine {

namespace {
struct PointerState {
  Vec2 position, pressPosition;
  bool down = false;
  ObjectRef hovered, pressed;
};

// The flag is the level after the change, not a press or release; Process finds those by comparing
// it with the stored level.
struct PointerChange {
  int id;
  Vec2 position;
  bool down;
};

struct EventsState {
  std::map<int, PointerState> pointers;
  std::vector<PointerChange> waiting;
  std::map<SDL_FingerID, int> fingers;  // SDL finger -> pointer id, while it touches
  // Needed because PointerState::down lags until Dispatch: after a press and a move in one frame,
  // the move must already carry down = true.
  bool mouseDown = false;               // as the waiting changes leave it
  UiEvents::PressObserver pressObserver;
  Vec2 last;
};

EventsState& State() {
  static EventsState state;
  return state;
}

bool CatchesPointers(const SceneObject& o) {
  for (const auto& c : o.components()) {
    if (!c->isActiveAndEnabled()) continue;
    if (auto* image = dynamic_cast<const UiImage*>(c.get())) {
      // With raycastTarget off the loop goes on, so a button on the same object can still catch
      // the pointer.
      if (image->raycastTarget) return true;
    } else if (auto* text = dynamic_cast<const UiText*>(c.get())) {
      if (text->raycastTarget) return true;
    } else if (dynamic_cast<const IPointerHandler*>(c.get())) {
      return true;
    }
  }
  return false;
}

bool HasHandler(const SceneObject& o) {
  for (const auto& c : o.components())
    if (c->isActiveAndEnabled() && dynamic_cast<const IPointerHandler*>(c.get())) return true;
  return false;
}

/// Topmost catching object at `p` in the subtree of `o`, whose frame and group effect are given.
SceneObject* HitBelow(SceneObject& o, const UiFrame& frame, const UiGroup::Effect& effect, Vec2 p) {
  const auto& children = o.children();
  // Later siblings draw on top, so they are tried first. A child is tested without regard to its
  // parent's rectangle and can be hit outside it.
  for (size_t i = children.size(); i-- > 0;) {
    SceneObject& child = *children[i];
    if (!child.activeInHierarchy() || child.IsDestroyed()) continue;
    if (SceneObject* hit =
            HitBelow(child, UiRect::ChildFrame(frame, child), UiGroup::Combine(effect, child), p))
      return hit;
  }
  if (effect.blocksRaycasts && CatchesPointers(o) && frame.ScreenRect().Contains(p)) return &o;
  return nullptr;
}

/// Calls `call` on every active pointer handler of `target`.
template <class Call>
void Send(SceneObject* target, PointerEvent e, Call call) {
  if (!target) return;
  e.target = target;
  // Weak references, because a handler may remove components while the calls run; lock then keeps
  // each one alive during its own call.
  std::vector<std::weak_ptr<Component>> handlers;
  for (const auto& c : target->components())
    if (dynamic_cast<IPointerHandler*>(c.get())) handlers.push_back(c);
  for (const auto& weak : handlers) {
    auto c = weak.lock();
    if (!c || !c->isActiveAndEnabled()) continue;
    call(*dynamic_cast<IPointerHandler*>(c.get()), e);
  }
}

SceneObject* Alive(const ObjectRef& ref) {
  SceneObject* o = ref.get();
  return o && o->activeInHierarchy() && !o->IsDestroyed() ? o : nullptr;
}

void Process(int id, Vec2 position, bool down) {
  auto& pointers = State().pointers;
  bool known = pointers.count(id) > 0;
  PointerState& st = pointers[id];
  PointerEvent e;
  e.pointerId = id;
  e.position = position;
  // A pointer seen for the first time has no earlier position, so its first delta is zero.
  e.delta = known ? position - st.position : Vec2{};
  st.position = position;
  State().last = position;
  e.hit = UiEvents::Raycast(position);
  SceneObject* target = UiEvents::HandlerOf(e.hit);
  bool wasDown = st.down;
  if (down && !wasDown) st.pressPosition = position;
  e.pressPosition = st.pressPosition;

  // Handlers may switch objects off or destroy them, so the state is looked up again after each step.
  SceneObject* hovered = Alive(st.hovered);
  SceneObject* pressed = Alive(st.pressed);
  if (target != hovered) {
    st.hovered.Set(target);
    Send(hovered, e, [](IPointerHandler& h, const PointerEvent& ev) { h.OnPointerExit(ev); });
    Send(target, e, [](IPointerHandler& h, const PointerEvent& ev) { h.OnPointerEnter(ev); });
  }
  // Goes to the object that took the press, even when the pointer has left it.
  if (wasDown && pressed && (e.delta.x != 0 || e.delta.y != 0) && UiEvents::IsInteractable(*pressed))
    Send(pressed, e, [](IPointerHandler& h, const PointerEvent& ev) { h.OnPointerDrag(ev); });

  if (down && !wasDown) {
    // A press on a widget that does not react is remembered as down with nothing pressed, so its
    // release brings neither up nor click.
    bool reacts = target && UiEvents::IsInteractable(*target);
    pointers[id].down = true;
    pointers[id].pressed.Set(reacts ? target : nullptr);
    if (reacts) Send(target, e, [](IPointerHandler& h, const PointerEvent& ev) { h.OnPointerDown(ev); });
  } else if (!down && wasDown) {
    pointers[id].down = false;
    pointers[id].pressed.Set(nullptr);
    if (pressed) {
      Send(pressed, e, [](IPointerHandler& h, const PointerEvent& ev) { h.OnPointerUp(ev); });
      // Pressing A and releasing over B gives A an up but no click. Activity and groups are tested
      // again because the up handler may have changed them.
      if (pressed == target && pressed->activeInHierarchy() && UiEvents::IsInteractable(*pressed))
        Send(pressed, e, [](IPointerHandler& h, const PointerEvent& ev) { h.OnPointerClick(ev); });
    }
  }

  // A finger exists only while it touches: when it lifts it leaves what it was over.
  auto it = pointers.find(id);
  if (id == UiEvents::kMousePointer || it == pointers.end() || it->second.down) return;
  // Fetched before the erase destroys the entry that holds the reference.
  SceneObject* left = Alive(it->second.hovered);
  pointers.erase(it);
  Send(left, e, [](IPointerHandler& h, const PointerEvent& ev) { h.OnPointerExit(ev); });
}

// SDL gives touches as fractions of the window: in a 1920x1080 window (0.5, 0.25) becomes (960,
// 270) before the conversion to logical pixels. Without a window the logical size stands in.
Vec2 TouchToLogical(float x, float y) {
  Vec2 window = UiCanvas::ScreenSize();
  if (SDL_Window* w = Graphics::Window()) {
    int width = 0, height = 0;
    SDL_GetWindowSize(w, &width, &height);
    if (width > 0 && height > 0) window = {float(width), float(height)};
  }
  return Graphics::WindowToLogical({x * window.x, y * window.y});
}

int FingerPointer(SDL_FingerID finger, bool allocate) {
  auto& fingers = State().fingers;
  if (auto it = fingers.find(finger); it != fingers.end()) return it->second;
  if (!allocate) return -2;
  // Takes the lowest free id: with fingers 0 and 1 down, lifting 0 makes the next landing 0 again.
  std::set<int> used;
  for (const auto& [f, pointer] : fingers) used.insert(pointer);
  int id = 0;
  while (used.count(id)) ++id;
  fingers[finger] = id;
  return id;
}
}  // namespace

void UiEvents::HandleEvent(const SDL_Event& event) {
  auto& st = State();
  switch (event.type) {
    case SDL_MOUSEMOTION:
      // The finger events already report this touch; taking both would move two pointers for one
      // finger.
      if (event.motion.which == SDL_TOUCH_MOUSEID) return;
      // With a logical size set, SDL already reports the mouse in logical pixels.
      InjectPointer(kMousePointer, {float(event.motion.x), float(event.motion.y)}, st.mouseDown);
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
      InjectPointer(kMousePointer, {float(event.button.x), float(event.button.y)},
                    event.type == SDL_MOUSEBUTTONDOWN);
      if (st.pressObserver)
        st.pressObserver(kMousePointer, {float(event.button.x), float(event.button.y)},
                         event.type == SDL_MOUSEBUTTONDOWN);
      return;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
      int id = FingerPointer(event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
      if (id < 0) return;  // motion or lift of a finger whose landing was not seen
      bool down = event.type != SDL_FINGERUP;
      // Frees the number for the next finger at once; the queue keeps its order, so this lift is
      // still processed before a new landing with the same id.
      if (!down) st.fingers.erase(event.tfinger.fingerId);
      InjectPointer(id, TouchToLogical(event.tfinger.x, event.tfinger.y), down);
      if (st.pressObserver && event.type != SDL_FINGERMOTION)
        st.pressObserver(id, TouchToLogical(event.tfinger.x, event.tfinger.y), down);
      return;
    }
    default:
      return;
  }
}

void UiEvents::InjectPointer(int pointerId, Vec2 logicalPosition, bool down) {
  if (pointerId == kMousePointer) State().mouseDown = down;
  // Changes are not merged, so a press and release within one frame can still make a click.
  State().waiting.push_back({pointerId, logicalPosition, down});
}

void UiEvents::SetPressObserver(PressObserver observer) {
  State().pressObserver = std::move(observer);
}

void UiEvents::Dispatch() {
  std::vector<PointerChange> changes;
  // Swapping leaves an empty list for what handlers inject, and the loop runs over a vector that
  // cannot grow under it.
  changes.swap(State().waiting);
  for (const PointerChange& c : changes) Process(c.id, c.position, c.down);
}

Vec2 UiEvents::PointerPosition() {
  return State().last;
}

std::optional<Vec2> UiEvents::PointerPosition(int pointerId) {
  auto it = State().pointers.find(pointerId);
  if (it == State().pointers.end()) return std::nullopt;
  return it->second.position;
}

bool UiEvents::IsPointerDown(int pointerId) {
  auto it = State().pointers.find(pointerId);
  return it != State().pointers.end() && it->second.down;
}

bool UiEvents::IsPointerOverUi(int pointerId) {
  auto it = State().pointers.find(pointerId);
  return it != State().pointers.end() && Raycast(it->second.position) != nullptr;
}

SceneObject* UiEvents::PressedBy(int pointerId) {
  auto it = State().pointers.find(pointerId);
  return it == State().pointers.end() ? nullptr : it->second.pressed.get();
}

SceneObject* UiEvents::Raycast(Vec2 p) {
  // The list is copied, as RootsInDrawOrder reuses its storage. It is walked backwards because the
  // last canvas is on top.
  auto canvases = UiCanvas::RootsInDrawOrder();
  for (size_t i = canvases.size(); i-- > 0;) {
    SceneObject& root = canvases[i]->gameObject();
    if (SceneObject* hit = HitBelow(root, canvases[i]->Frame(), UiGroup::EffectOn(root), p)) return hit;
  }
  return nullptr;
}

SceneObject* UiEvents::HandlerOf(SceneObject* hit) {
  for (SceneObject* o = hit; o; o = o->parent())
    if (HasHandler(*o)) return o;
  return nullptr;
}

bool UiEvents::IsInteractable(const SceneObject& object) {
  return UiGroup::EffectOn(object).interactable;
}

void UiEvents::Reset() {
  PressObserver observer = std::move(State().pressObserver);  // a recording goes on through scene changes
  // Also forgets touching fingers and the held mouse button: a finger's motion is ignored until it
  // lands again, and mouse motion counts as released until the next press.
  State() = {};
  State().pressObserver = std::move(observer);
}

}  // namespace engine
