/*
 * Switches listed objects on and off by their distance to the player. Start fills an empty list,
 * IPlay begins the repeated check and IGameOver ends it.
 */
#include "world/SetActiveObjInRange.h"

#include "core/GameManager.h"
#include "engine/object/SceneObject.h"
#include "player/Player.h"

using namespace engine;

namespace {
constexpr float kCheckEvery = 0.3f;  // seconds
}

void SetActiveObjInRange::Declare(TypeBuilder<SetActiveObjInRange>& t) {
  t.Field("distanceActiveContainer", &SetActiveObjInRange::distanceActiveContainer).Min(0);
  t.Field("listGameObjects", &SetActiveObjInRange::listGameObjects);
  t.Op("CheckDistance", &SetActiveObjInRange::CheckDistance);
}

void SetActiveObjInRange::ListDescendants(const SceneObject& parent) {
  for (SceneObject* child : parent.children()) {
    // An object that is off at the start is skipped with its whole subtree, so the range check
    // will not switch it on.
    if (!child->activeSelf()) continue;
    listGameObjects.emplace_back(child);
    ListDescendants(*child);
  }
}

void SetActiveObjInRange::Start() {
  if (listGameObjects.empty()) ListDescendants(gameObject());
}

void SetActiveObjInRange::IPlay() {
  InvokeRepeating("CheckDistance", 0, kCheckEvery);
}

void SetActiveObjInRange::IGameOver() {
  CancelInvoke("CheckDistance");
}

void SetActiveObjInRange::CheckDistance() {
  const GameManager* gm = GameManager::Instance.get();
  const Player* player = gm ? gm->Player.get() : nullptr;
  // Outside play the objects keep their last state.
  if (!player || gm->State != GameState::Playing) return;
  const Vec3 at = player->gameObject().position();
  for (const ObjectRef& listed : listGameObjects)
    if (SceneObject* o = listed.get()) {
      const Vec3 p = o->position();
      // Each object is measured from its own position, children apart from their parents; at
      // exactly the set distance it is off.
      o->SetActive(Vec2::Distance({p.x, p.y}, {at.x, at.y}) < distanceActiveContainer);
    }
}

INKBLADE_COMPONENT(SetActiveObjInRange)
