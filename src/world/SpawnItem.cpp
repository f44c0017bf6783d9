/*
 * Gives the object's body, if it has one, a random starting velocity and schedules the object's
 * removal.
 */
#include "world/SpawnItem.h"

#include "engine/base/Random.h"
#include "engine/object/Object.h"

using namespace engine;

void SpawnItem::Start() {
  rig = gameObject().GetComponent<Rigidbody2D>();
  if (rig) rig->SetVelocity({Random::Range(minForce.x, maxForce.x), Random::Range(minForce.y, maxForce.y)});
  Destroy(gameObject(), timeToLive);
}

INKBLADE_COMPONENT(SpawnItem)
