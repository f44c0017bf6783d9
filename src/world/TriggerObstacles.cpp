/*
 * Puts the behaviours of its targets to sleep on Awake and wakes them at the first contact. The
 * list filled during Awake is what the contact handler later switches on, so only components found
 * then are woken.
 */
#include "world/TriggerObstacles.h"

#include "engine/object/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/WorldRenderer.h"

using namespace engine;

void TriggerObstacles::Declare(TypeBuilder<TriggerObstacles>& t) {
  t.Inherit<TriggerEvent>();
  t.Field("targets", &TriggerObstacles::targets);
  t.Field("disableTargetOnStart", &TriggerObstacles::disableTargetOnStart);
}

void TriggerObstacles::Awake() {
  for (const auto& target : targets) {
    SceneObject* object = target.get();
    if (!object) continue;
    for (const auto& component : object->components()) {
      // What it looks like and what stands in the way stay as authored; its behaviours sleep.
      if (dynamic_cast<Renderer*>(component.get()) || dynamic_cast<Collider2D*>(component.get())) continue;
      component->SetEnabled(false);
      // Components that were already off are listed as well, so the contact switches them on too.
      listMono.emplace_back(component.get());
    }
    object->SetActive(!disableTargetOnStart);
  }
}

void TriggerObstacles::OnContactPlayer() {
  if (isWorked) return;
  isWorked = true;
  for (const auto& target : targets)
    if (SceneObject* object = target.get()) object->SetActive(true);
  // References whose component has gone since Awake are skipped.
  for (const auto& component : listMono)
    if (component) component->SetEnabled(true);
}

INKBLADE_COMPONENT(TriggerObstacles)
