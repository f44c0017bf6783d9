// What a scripted run's end state tells about the fighting: the darts saved and in flight, the sword's
// combo, and the enemies still standing.
#include <nlohmann/json.hpp>

#include "core/GameManager.h"
#include "core/GlobalValue.h"
#include "enemies/Enemy.h"
#include "engine/app/StateDump.h"
#include "engine/object/Object.h"
#include "player/MeleeAttack.h"
#include "player/Player.h"
#include "player/SimpleProjectile.h"

namespace {

[[maybe_unused]] const bool kRegistered = [] {
  engine::StateDump::AddProvider("attacks", [] {
    int standing = 0, fallen = 0;
    for (Enemy* e : engine::FindObjectsOfType<Enemy>()) (e->isDead() ? fallen : standing) += 1;
    nlohmann::json out = {{"bullets", GlobalValue::Bullets()},
                          {"powerBullet", GlobalValue::powerBullet()},
                          {"bulletsFlying", engine::FindObjectsOfType<SimpleProjectile>().size()},
                          {"enemiesStanding", standing},
                          {"enemiesFallen", fallen}};
    if (GameManager* gm = GameManager::Instance.get(); gm && gm->Player && gm->Player->meleeAttack)
      out["currentCombo"] = gm->Player->meleeAttack->currentCombo;
    return out;
  });
  return true;
}();

}  // namespace
