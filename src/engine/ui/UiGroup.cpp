/*
 * Fades a group's opacity over time and folds nested groups into one effect for an object. FadeTo
 * stores the end values and the start time, and Update derives alpha from them until the fade is
 * over. OnDisable and OnEnable move the start time so that time spent switched off does not count.
 */
#include "engine/ui/UiGroup.h"

#include <vector>

#include "engine/base/Time.h"
#include "engine/object/SceneObject.h"
#include "engine/object/TypeRegistry.h"

namespace engine {

// Starts from the current alpha, so a fade begun in the middle of another carries on without a
// jump.
void UiGroup::FadeTo(float targetAlpha, float duration) {
  targetAlpha = Clamp01(targetAlpha);
  if (duration <= 0) {
    alpha = targetAlpha;
    fading_ = false;
    return;
  }
  fading_ = true;
  from_ = alpha;
  to_ = targetAlpha;
  duration_ = duration;
  startTime_ = Time::time();
  pausedElapsed_ = 0;
}

void UiGroup::SetAlpha(float value) {
  alpha = Clamp01(value);
  fading_ = false;
}

void UiGroup::Update() {
  if (!fading_) return;
  // Measured from the start time rather than summed per frame, so the order of updates within a
  // frame does not matter and the fade ends exactly `duration` seconds after it began.
  float t = Clamp01(float((Time::time() - startTime_) / duration_));
  if (t >= 1.0f - 1e-6f) {
    alpha = to_;
    fading_ = false;
    return;
  }
  // At t = 0.25 this gives 0.0625 * 2.5 = 0.15625, so a fade from 1 to 0 stands at about 0.84.
  float eased = t * t * (3 - 2 * t);
  alpha = from_ + (to_ - from_) * eased;
}

void UiGroup::OnDisable() {
  if (fading_) pausedElapsed_ = Time::time() - startTime_;
}

void UiGroup::OnEnable() {
  // Switched off 2 seconds into a fade and back on at time 50, the start becomes 48.
  if (fading_) startTime_ = Time::time() - pausedElapsed_;
}

// Takes two passes, so that a group that ignores its parents discards only the effect from above
// and not that of another group on the same object.
UiGroup::Effect UiGroup::Combine(const Effect& parent, const SceneObject& object) {
  Effect e = parent;
  object.ForEachComponent<const UiGroup>([&](const UiGroup& g) {
    if (g.enabled() && g.ignoreParentGroups) e = {};
  });
  object.ForEachComponent<const UiGroup>([&](const UiGroup& g) {
    if (!g.enabled()) return;
    e.alpha *= Clamp01(g.alpha);
    e.interactable = e.interactable && g.interactable;
    e.blocksRaycasts = e.blocksRaycasts && g.blocksRaycasts;
  });
  return e;
}

// Recurses to the root first, so effects are combined from the top down.
UiGroup::Effect UiGroup::EffectOn(const SceneObject& object) {
  return Combine(object.parent() ? EffectOn(*object.parent()) : Effect{}, object);
}

void UiGroup::Declare(TypeBuilder<UiGroup>& t) {
  t.Field("alpha", &UiGroup::alpha);
  t.Field("interactable", &UiGroup::interactable);
  t.Field("blocksRaycasts", &UiGroup::blocksRaycasts);
  t.Field("ignoreParentGroups", &UiGroup::ignoreParentGroups);
  t.Op("SetAlpha", &UiGroup::SetAlpha);
  t.Op("SetInteractable", &UiGroup::SetInteractable);
  t.Op("SetBlocksRaycasts", &UiGroup::SetBlocksRaycasts);
}

}  // namespace engine

using engine::UiGroup;
INKBLADE_COMPONENT(UiGroup)
