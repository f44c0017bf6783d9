#pragma once
// What the hazards share: the level's player and their optional effects.
#include "core/GameManager.h"
#include "engine/object/Object.h"
#include "engine/object/Pool.h"
#include "engine/object/Template.h"
#include "player/Player.h"

namespace hazards {

/// The level run's player, or the scene's one when there is no run (a test scene); look it up once.
inline Player* FindPlayer() {
  if (GameManager::Instance && GameManager::Instance->Player) return GameManager::Instance->Player.get();
  return engine::FindObjectOfType<Player>();
}

/// A pooled instance of `effect` at `at`; nothing when the effect is not set.
inline void SpawnEffect(const engine::ObjectTemplate* effect, engine::Vec3 at) {
  if (effect) engine::Pool::Spawn(*effect, at);
}

/// A new instance of `effect` at `at` with the template's own rotation; nothing when not set.
inline void InstantiateEffect(const engine::ObjectTemplate* effect, engine::Vec3 at) {
  if (effect) engine::Instantiate(*effect, at, effect->root.rotation);
}

}  // namespace hazards
