// The hazards' part of the state dump: what has gone off in the level so far (mines left, spear rows
// fired, falling blocks and their state, woken triggers).
#include <nlohmann/json.hpp>

#include "engine/app/StateDump.h"
#include "engine/object/Object.h"
#include "engine/object/SceneObject.h"
#include "world/Miner.h"
#include "world/SpearTrap.h"
#include "world/StandFallingSpikedObject.h"
#include "world/TriggerObstacles.h"

namespace {

nlohmann::json FallingBlock(const StandFallingSpikedObject& block) {
  engine::Vec3 at = block.gameObject().position();
  return {{"position", {at.x, at.y}},
          {"isWorked", block.isWorked},
          {"isMoving", block.isMoving},
          {"isBroken", block.isBroken()}};
}

[[maybe_unused]] const bool kRegistered = [] {
  engine::StateDump::AddProvider("hazards", [] {
    nlohmann::json out = {{"mines", engine::FindObjectsOfType<Miner>().size()}};
    int fired = 0;
    for (const SpearTrap* trap : engine::FindObjectsOfType<SpearTrap>()) fired += trap->hasFired() ? 1 : 0;
    out["spearTrapsFired"] = fired;
    out["fallingBlocks"] = nlohmann::json::array();
    for (const auto* block : engine::FindObjectsOfType<StandFallingSpikedObject>())
      out["fallingBlocks"].push_back(FallingBlock(*block));
    int woken = 0;
    for (const auto* trigger : engine::FindObjectsOfType<TriggerObstacles>())
      woken += trigger->isWorked ? 1 : 0;
    out["triggersWoken"] = woken;
    return out;
  });
  return true;
}();

}  // namespace
