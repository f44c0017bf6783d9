// What a scripted run's end state tells about the dash and the timed skills.
#include <nlohmann/json.hpp>

#include "core/GameManager.h"
#include "engine/app/StateDump.h"
#include "player/Player.h"
#include "player/RangeAttack.h"

namespace {

[[maybe_unused]] const bool kRegistered = [] {
  engine::StateDump::AddProvider("skills", [] {
    GameManager* gm = GameManager::Instance.get();
    // The player is reached through the GameManager, so a missing manager and a missing player
    // both end in the empty object below.
    Player* p = gm ? gm->Player.get() : nullptr;
    if (!p) return nlohmann::json::object();
    // These are live values read at the time of the dump; a player without a rangeAttack reports 0
    // darts rather than dropping the key.
    return nlohmann::json{{"isDogging", p->isDogging()},
                          {"doggePowerBar", p->doggePowerBar},
                          {"isSkillAWorking", p->isSkillAWorking},
                          {"isSkillHidingWorking", p->isSkillHidingWorking},
                          {"GodMode", p->GodMode},
                          {"mulSpeedc", p->mulSpeedc},
                          {"dartsPerThrow", p->rangeAttack ? p->rangeAttack->normalSpeadBullet : 0}};
  });
  return true;
}();

}  // namespace
