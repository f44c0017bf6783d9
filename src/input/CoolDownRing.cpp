/*
 * Finds a button's fill image and turns the seconds left into its fill: 3 in total with 1 left
 * shows 2/3. A total of zero counts as full, which avoids dividing by zero.
 */
#include "input/CoolDownRing.h"

#include "engine/object/SceneObject.h"
#include "engine/ui/UiImage.h"

engine::UiImage* FindCoolDownRing(const engine::SceneObject& button) {
  engine::UiImage* ring = nullptr;
  for (engine::UiImage* candidate : button.GetComponentsInChildren<engine::UiImage>(true))
    if (candidate->fillMethod != engine::UiFillMethod::None) ring = candidate;
  return ring;
}

void ShowCoolDownRing(engine::UiImage* ring, float total, float left) {
  if (ring) ring->SetFillAmount(total > 0 ? (total - left) / total : 1.0f);
}
