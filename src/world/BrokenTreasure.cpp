/*
 * Breaks a treasure box once, whichever way it is hit. Head bumps, blows and the named operation
 * all lead to Break, where isWorked lets the first one through and stops the rest. Break releases
 * the contents, turns off the collider and plays the sound, then either swaps the picture or
 * destroys the object.
 */
#include "world/BrokenTreasure.h"

#include "core/SoundManager.h"
#include "enemies/EnemyCompanions.h"
#include "engine/object/FieldCodec.h"
#include "engine/object/Object.h"
#include "engine/object/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "world/HazardHelpers.h"

using namespace engine;

namespace {
[[maybe_unused]] const bool kBrokenTreasureTyleNames =
    DeclareEnum<BrokenTreasure::BlockTyle>({{"Destroyable", BrokenTreasure::BlockTyle::Destroyable},
                                            {"ChangeSprite", BrokenTreasure::BlockTyle::ChangeSprite}});
}  // namespace

void BrokenTreasure::Declare(TypeBuilder<BrokenTreasure>& t) {
  t.Field("blockTyle", &BrokenTreasure::blockTyle);
  t.Field("changeSprite", &BrokenTreasure::changeSprite);
  t.Field("destroyFX", &BrokenTreasure::destroyFX);
  t.Field("volume", &BrokenTreasure::volume).Min(0);
  t.Field("sound", &BrokenTreasure::sound);
  t.Field("isWorked", &BrokenTreasure::isWorked);
  t.Op("DestroyAndGivePlayerProp", &BrokenTreasure::DestroyAndGivePlayerProp);
}

void BrokenTreasure::BoxHit() {
  // Break makes the same test, but it is needed here as well: otherwise bumping a broken box would
  // still stop the player's rise.
  if (isWorked) return;
  Break();
  if (Player* player = hazards::FindPlayer()) player->velocity.y = 0;
}

void BrokenTreasure::TakeDamage(int, Vec2, SceneObject*, Vec3) {
  Break();
}

void BrokenTreasure::DestroyAndGivePlayerProp() {
  Break();
}

void BrokenTreasure::Break() {
  if (isWorked) return;
  // Set before the item is spawned, so a hit arriving from anything that follows cannot hand out
  // the contents twice.
  isWorked = true;
  if (auto* dropper = gameObject().GetComponent<ISpawnItem>()) dropper->SpawnItem();
  // A ChangeSprite box stays in the scene, so this is what stops its broken remains from being
  // bumped or blocking the way.
  if (auto* collider = gameObject().GetComponent<Collider2D>()) collider->SetEnabled(false);
  SoundManager::PlaySfx(sound, volume);
  if (blockTyle == BlockTyle::ChangeSprite) {
    auto* renderer = gameObject().GetComponentInChildren<SpriteRenderer>();
    // Without a renderer or a changeSprite the box keeps its old look, though it is broken all the
    // same.
    if (renderer && changeSprite) renderer->sprite = changeSprite;
    return;
  }
  if (destroyFX) Instantiate(*destroyFX, gameObject().position());
  Destroy(gameObject());
}

INKBLADE_COMPONENT(BrokenTreasure)
