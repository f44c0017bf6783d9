/*
 * Passes a blow unchanged to the nearest damageable object above; without one, the blow is
 * dropped.
 */
#include "world/DamageRelay.h"

#include "engine/object/SceneObject.h"

using namespace engine;

void DamageRelay::TakeDamage(int damage, Vec2 force, SceneObject* instigator, Vec3 hitPoint) {
  // The search starts at the parent because this relay is itself an ICanTakeDamage and could
  // otherwise find itself.
  SceneObject* owner = gameObject().parent();
  ICanTakeDamage* target = owner ? owner->GetComponentInParent<ICanTakeDamage>() : nullptr;
  if (target) target->TakeDamage(damage, force, instigator, hitPoint);
}

INKBLADE_COMPONENT(DamageRelay)
