// What a scripted run's end state tells about the enemies: where each stands, its state, health and effect.
#include <nlohmann/json.hpp>

#include "enemies/Enemy.h"
#include "enemies/EnemyAI.h"
#include "enemies/EnemyGrounded.h"
#include "enemies/SimpleFlyingEnemy.h"
#include "engine/app/StateDump.h"
#include "engine/object/Object.h"

namespace {
// The enum value is the index, so the names must stand in the order of ENEMYSTATE: 0 gives
// SPAWNING, 2 gives ATTACK, 8 gives EATING. A state added to the enum needs its name at the same
// place here, as the index is not checked.
const char* StateName(ENEMYSTATE s) {
  static const char* const kNames[] = {"SPAWNING", "IDLE", "ATTACK", "RUSHINTOPLAYER", "WALK",
                                       "RUN",      "HIT",  "DEATH",  "EATING"};
  return kNames[int(s)];
}
// Indexed like the state names, from 0 for NONE to 4 for EXPLOSION. The spelling is part of the
// output, so whatever compares it has to use SHOKING as written.
const char* EffectName(ENEMYEFFECT e) {
  static const char* const kNames[] = {"NONE", "BURNING", "FREEZE", "SHOKING", "EXPLOSION"};
  return kNames[int(e)];
}

nlohmann::json Where(const engine::SceneObject& o) {
  const engine::Vec3 p = o.position();
  return {p.x, p.y};
}

// The only one of the four kinds to write state and effect names. The kind is a fixed text, so a
// class derived from Enemy is also listed as Enemy.
nlohmann::json EnemyState(const Enemy& e) {
  return {{"name", e.gameObject().name},
          {"kind", "Enemy"},
          {"position", Where(e.gameObject())},
          {"active", e.gameObject().activeInHierarchy()},
          {"state", StateName(e.enemyState)},
          {"effect", EffectName(e.enemyEffect)},
          {"health", e.currentHealth},
          {"isDead", e.isDead()},
          {"isPlayerDetected", e.isPlayerDetected()},
          {"isWaiting", e.isWaiting},
          {"isFacingRight", e.isFacingRight()},
          {"waterLimitUp", e.waterLimitUp}};
}

// spawned is the length of activeSpawnedObj at the moment of the dump, not the objects themselves.
nlohmann::json GroundedState(const EnemyGrounded& e) {
  return {{"name", e.gameObject().name},         {"kind", "EnemyGrounded"},
          {"position", Where(e.gameObject())},   {"active", e.gameObject().activeInHierarchy()},
          {"health", e.currentHealth},           {"isDead", e.isDead()},
          {"isSocking", e.isSocking()},          {"isWaiting", e.isWaiting},
          {"spawned", e.activeSpawnedObj.size()}};
}

// The kind comes from the registered type, so a derived walker appears under its own name, with
// EnemyAI as the fallback when there is no type. isWaiting is allowMoving turned round: a walker
// not allowed to move reads as waiting. Only the horizontal part of the direction is kept.
nlohmann::json WalkerState(const EnemyAI& e) {
  return {{"name", e.gameObject().name},       {"kind", e.type() ? e.type()->name : "EnemyAI"},
          {"position", Where(e.gameObject())}, {"active", e.gameObject().activeInHierarchy()},
          {"health", e.currentHealth},         {"hitsLeft", e.currentHitLeft},
          {"isDead", e.isDead()},              {"isSocking", e.isSocking()},
          {"isAttacking", e.isAttacking},      {"isWaiting", !e.allowMoving},
          {"direction", e._direction.x}};
}

// Fliers write isStop where the other kinds write isWaiting, so a reader should look at kind
// before picking keys.
nlohmann::json FlierState(const SimpleFlyingEnemy& e) {
  return {{"name", e.gameObject().name},       {"kind", "SimpleFlyingEnemy"},
          {"position", Where(e.gameObject())}, {"active", e.gameObject().activeInHierarchy()},
          {"health", e.currentHealth},         {"isDead", e.isDead()},
          {"isMovingRight", e.isMovingRight},  {"isStop", e.isStop}};
}

[[maybe_unused]] const bool kRegistered = [] {
  engine::StateDump::AddProvider("enemies", [] {
    nlohmann::json out = nlohmann::json::array();
    // Four separate searches fill one list, grouped by class in this order. An object carrying two
    // of these components gets two entries, so name alone does not identify an entry. Inactive
    // enemies are asked for too and show active as false.
    for (Enemy* e : engine::FindObjectsOfType<Enemy>(true)) out.push_back(EnemyState(*e));
    for (EnemyGrounded* e : engine::FindObjectsOfType<EnemyGrounded>(true)) out.push_back(GroundedState(*e));
    for (EnemyAI* e : engine::FindObjectsOfType<EnemyAI>(true)) out.push_back(WalkerState(*e));
    for (SimpleFlyingEnemy* e : engine::FindObjectsOfType<SimpleFlyingEnemy>(true)) out.push_back(FlierState(*e));
    return out;
  });
  return true;
}();
}  // namespace
