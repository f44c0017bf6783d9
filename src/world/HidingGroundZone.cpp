/*
 * Counts blows on a piece of cover and swaps its sprite until the count runs out.
 */
#include "world/HidingGroundZone.h"

#include "core/SoundManager.h"
#include "engine/object/SceneObject.h"

using namespace engine;

void HidingGroundZone::Declare(TypeBuilder<HidingGroundZone>& t) {
  t.Field("spriteHit", &HidingGroundZone::spriteHit);
  t.Field("hitSound", &HidingGroundZone::hitSound);
  t.Field("hits", &HidingGroundZone::hits).Min(1);
}

// The damage amount is ignored; every blow costs one hit. With the default 2, the first shows
// spriteHit and the second deactivates the object.
void HidingGroundZone::TakeDamage(int, Vec2, SceneObject*, Vec3) {
  hits -= 1;
  SoundManager::PlaySfx(hitSound);
  if (hits <= 0) {
    gameObject().SetActive(false);
    return;
  }
  if (SpriteRenderer* look = spriteRenderer.get()) look->sprite = spriteHit;
}

INKBLADE_COMPONENT(HidingGroundZone)
