// What a scripted run's end state tells about the enemies' attacks: how often each attack component of
// the level struck, shot, threw or called, and whether the bombers went off.
#include <nlohmann/json.hpp>

#include "enemies/EnemyBomberAttack.h"
#include "enemies/EnemyCallMinion.h"
#include "enemies/EnemyMeleeAttack.h"
#include "enemies/EnemyRangeAttack.h"
#include "enemies/EnemyThrowAttack.h"
#include "enemies/SmartProjectileAttack.h"
#include "engine/app/StateDump.h"
#include "engine/object/Object.h"

namespace {
nlohmann::json Entry(const engine::Component& c, const char* kind, int attacks) {
  return {{"name", c.gameObject().name}, {"kind", kind}, {"attacks", attacks}};
}

template <class T, class Count>
void Add(nlohmann::json& out, const char* kind, Count count) {
  for (T* c : engine::FindObjectsOfType<T>(true)) out.push_back(Entry(*c, kind, count(*c)));
}

[[maybe_unused]] const bool kRegistered = [] {
  engine::StateDump::AddProvider("enemyAttacks", [] {
    nlohmann::json out = nlohmann::json::array();
    Add<EnemyMeleeAttack>(out, "melee", [](const EnemyMeleeAttack& c) { return c.swings; });
    Add<EnemyRangeAttack>(out, "range", [](const EnemyRangeAttack& c) { return c.shotsFired; });
    Add<EnemyThrowAttack>(out, "throw", [](const EnemyThrowAttack& c) { return c.bombsThrown; });
    Add<EnemyCallMinion>(out, "callMinion", [](const EnemyCallMinion& c) { return c.minionsCalled; });
    Add<EnemyBomberAttack>(out, "bomber", [](const EnemyBomberAttack& c) { return c.isBlewUp ? 1 : 0; });
    Add<SmartProjectileAttack>(out, "cannon", [](const SmartProjectileAttack& c) { return c.shotsFired; });
    return out;
  });
  return true;
}();
}  // namespace
