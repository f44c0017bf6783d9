/*
 * Turns key, d-pad and stick events into moves of a selection between buttons, and into clicks.
 * HandleEvent maps each event to Move, Submit or Cancel; Move and Cancel choose from Candidates,
 * which is built anew on each call, so buttons that were hidden or covered since drop out. The
 * selection, the on/off switch and the held stick directions sit in one static state shared by all
 * the methods.
 */
#include "engine/ui/UiNavigation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/input/Input.h"
#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiEvents.h"
#include "engine/ui/UiRect.h"

namespace engine {

namespace {
struct NavigationState {
  Ref<UiButton> selected;
  bool enabled = true;
  int stickX = 0, stickY = 0;  // direction the left stick is held in, -1, 0 or 1, per axis
};

NavigationState& State() {
  static NavigationState state;
  return state;
}

Vec2 CentreOf(const UiButton& b) {
  return UiRect::FrameOf(b.gameObject()).ScreenRect().Center();
}

// The ancestor itself counts as below, so a hit on the button's own object passes as well as one
// on its children.
bool IsBelow(const SceneObject* o, const SceneObject& ancestor) {
  for (; o; o = o->parent())
    if (o == &ancestor) return true;
  return false;
}

/// Follows one stick axis with press and release thresholds; returns the new direction when it changed.
int StickStep(int& held, float value) {
  // Between the two thresholds the held direction stays, so a stick trembling near one of them
  // does not step again and again. Returning to the middle gives 0, the same as no change, so the
  // caller moves only on a push.
  int now = held;
  if (std::fabs(value) >= Input::kAxisPressThreshold)
    now = value > 0 ? 1 : -1;
  else if (std::fabs(value) < Input::kAxisReleaseThreshold)
    now = 0;
  if (now == held) return 0;
  held = now;
  return now;
}
}  // namespace

std::vector<UiButton*> UiNavigation::Candidates() {
  std::vector<UiButton*> out;
  for (UiButton* b : FindObjectsOfType<UiButton>()) {
    if (!b->isActiveAndEnabled() || !b->navigable || !b->IsInteractable()) continue;
    // Tests the centre point alone: a button whose centre is covered is left out even if its edges
    // show, and so is one where the raycast finds nothing.
    SceneObject* hit = UiEvents::Raycast(CentreOf(*b));
    if (hit && IsBelow(hit, b->gameObject())) out.push_back(b);
  }
  return out;
}

// Only hides an inactive button and does not clear it, so the selection comes back if the button
// becomes active again.
UiButton* UiNavigation::Selected() {
  UiButton* b = State().selected.get();
  return b && State().enabled && b->isActiveAndEnabled() ? b : nullptr;
}

void UiNavigation::Select(UiButton* button) {
  State().selected = Ref<UiButton>(button);
}

void UiNavigation::Move(Vec2 direction) {
  // A zero direction has no heading to normalise or compare with.
  if (!State().enabled || direction.SqrLength() == 0) return;
  auto candidates = Candidates();
  UiButton* from = Selected();
  // A selected button that is now covered, say by a panel, counts as nothing selected.
  if (!from || std::find(candidates.begin(), candidates.end(), from) == candidates.end()) {
    // Nothing (reachable) selected: start at the top-left button.
    UiButton* first = nullptr;
    Vec2 best;
    for (UiButton* b : candidates) {
      Vec2 c = CentreOf(*b);
      // Centres within half a pixel in height count as one row, where the leftmost wins: (100,
      // 100.4) beats (300, 100) although it lies slightly lower.
      if (!first || c.y < best.y - 0.5f || (std::fabs(c.y - best.y) <= 0.5f && c.x < best.x)) {
        first = b;
        best = c;
      }
    }
    if (first) Select(first);
    return;
  }
  Vec2 d = direction.Normalized();
  Vec2 origin = CentreOf(*from);
  // Buttons within 45 degrees of the direction come first; the others only when there are none.
  UiButton* next = nullptr;
  bool nextInCone = false;
  float bestScore = std::numeric_limits<float>::max();
  for (UiButton* b : candidates) {
    if (b == from) continue;
    Vec2 v = CentreOf(*b) - origin;
    float along = Vec2::Dot(v, d);
    if (along <= 0.5f) continue;  // not in that direction
    // With d of length 1, this is the sideways distance from the line of travel, so along >=
    // across means within 45 degrees.
    float across = std::fabs(v.x * d.y - v.y * d.x);
    bool inCone = along >= across;
    // Moving right, a button at offset (100, 20) scores 140 and one at (60, 50) scores 160, so the
    // farther but straighter one wins.
    float score = along + 2 * across;  // straight ahead beats closer but off to the side
    // The first button inside the cone replaces an outside one whatever the scores; after that
    // only a lower score from the same side of the cone counts, and a tie keeps the earlier
    // button.
    if ((inCone && !nextInCone) || (inCone == nextInCone && score < bestScore)) {
      bestScore = score;
      next = b;
      nextInCone = inCone;
    }
  }
  if (next) Select(next);
}

void UiNavigation::Submit() {
  if (UiButton* b = Selected()) b->Click();
}

void UiNavigation::Cancel() {
  if (!State().enabled) return;
  for (UiButton* b : Candidates())
    if (b->cancel) return b->Click();
}

void UiNavigation::HandleEvent(const SDL_Event& event) {
  if (!State().enabled) return;
  switch (event.type) {
    case SDL_KEYDOWN:
      switch (event.key.keysym.scancode) {
        case SDL_SCANCODE_UP:
          Move({0, -1});
          return;
        case SDL_SCANCODE_DOWN:
          Move({0, 1});
          return;
        case SDL_SCANCODE_LEFT:
          Move({-1, 0});
          return;
        case SDL_SCANCODE_RIGHT:
          Move({1, 0});
          return;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
        case SDL_SCANCODE_SPACE:
          // Key repeats are dropped for clicks, so holding the key presses once, while held arrow
          // keys go on moving the selection.
          if (!event.key.repeat) Submit();
          return;
        case SDL_SCANCODE_BACKSPACE:
          if (!event.key.repeat) Cancel();
          return;
        default:
          return;
      }
    case SDL_CONTROLLERBUTTONDOWN:
      switch (event.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
          Move({0, -1});
          return;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
          Move({0, 1});
          return;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
          Move({-1, 0});
          return;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
          Move({1, 0});
          return;
        case SDL_CONTROLLER_BUTTON_A:
          Submit();
          return;
        case SDL_CONTROLLER_BUTTON_B:
          Cancel();
          return;
        default:
          return;
      }
    case SDL_CONTROLLERAXISMOTION: {
      // Scales the raw value to about -1..1; -32768 falls just below -1, which does not matter as
      // it is only compared with thresholds.
      float value = float(event.caxis.value) / 32767.0f;
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
        if (int step = StickStep(State().stickX, value)) Move({float(step), 0});
      } else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
        if (int step = StickStep(State().stickY, value)) Move({0, float(step)});  // SDL: +y is down
      }
      return;
    }
    default:
      return;
  }
}

// Disabling also forgets the selection, so after enabling again the next move starts from the
// top-left button.
void UiNavigation::SetEnabled(bool enabled) {
  State().enabled = enabled;
  if (!enabled) State().selected = {};
}

bool UiNavigation::Enabled() {
  return State().enabled;
}

// Also switches navigation back on, because the default state is enabled.
void UiNavigation::Reset() {
  State() = {};
}

}  // namespace engine
