/*
 * Counts damage against a store of health that Start fills. A hit that leaves some health plays
 * the hurt sound and effect; the one that uses it up plays the death sound and effect and destroys
 * the whole object.
 */
#include "world/SmartDamageObject.h"

#include "core/SoundManager.h"
#include "engine/object/Object.h"
#include "engine/object/SceneObject.h"

using namespace engine;

void SmartDamageObject::Declare(TypeBuilder<SmartDamageObject>& t) {
  t.Field("canBeHit", &SmartDamageObject::canBeHit);
  t.Field("HurtEffect", &SmartDamageObject::HurtEffect);
  t.Field("DestroyEffect", &SmartDamageObject::DestroyEffect);
  t.Field("health", &SmartDamageObject::health).Min(0);
  t.Field("hurtSound", &SmartDamageObject::hurtSound);
  t.Field("deadSound", &SmartDamageObject::deadSound);
}

void SmartDamageObject::TakeDamage(int damage, Vec2, SceneObject*, Vec3) {
  if (!isActiveAndEnabled() || isDead || !canBeHit) return;
  currentHealth -= float(damage);
  SceneObject& me = gameObject();
  // Exactly zero breaks it: with 50 health, two hits of 25 are enough.
  if (currentHealth > 0) {
    SoundManager::PlaySfx(hurtSound);
    if (HurtEffect) Instantiate(*HurtEffect, me.position(), {0, 0, me.worldRotationZ()});
    return;
  }
  // The check at the top turns away later hits, so it breaks once.
  isDead = true;
  SoundManager::PlaySfx(deadSound);
  if (DestroyEffect) Instantiate(*DestroyEffect, me.position());
  Destroy(me);
}

INKBLADE_COMPONENT(SmartDamageObject)
