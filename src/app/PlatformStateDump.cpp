// The moving platforms in the end state of a headless run: where each is, where it is heading and
// whether it is held.
#include <nlohmann/json.hpp>

#include "engine/app/StateDump.h"
#include "engine/object/Object.h"
#include "world/PlatformControllerNEW.h"

namespace {

nlohmann::json PlatformState(const PlatformControllerNEW& p) {
  engine::Vec3 at = p.gameObject().position();
  return {{"name", p.gameObject().Path()},
          {"position", {at.x, at.y}},
          {"fromWaypointIndex", p.fromWaypointIndex},
          {"toWaypointIndex", p.toWaypointIndex},
          {"isStop", p.isStop},
          {"moveWhenPlayer", p.moveWhenPlayer},
          {"isFinishedWays", p.isFinishedWays()}};
}

[[maybe_unused]] const bool kRegistered = [] {
  engine::StateDump::AddProvider("platforms", [] {
    nlohmann::json out = nlohmann::json::array();
    for (PlatformControllerNEW* p : engine::FindObjectsOfType<PlatformControllerNEW>())
      out.push_back(PlatformState(*p));
    return out;
  });
  return true;
}();

}  // namespace
