// The gates, pressure switches and teleports in the end state of a headless run: whether each gate is
// locked and where its gate part stands, whether each switch is pressed and how far its target slid.
#include <nlohmann/json.hpp>

#include "engine/app/StateDump.h"
#include "engine/object/Object.h"
#include "engine/object/SceneObject.h"
#include "world/PressureSwitchEvent.h"
#include "world/Teleport.h"
#include "world/TheGate.h"

namespace {

nlohmann::json PositionOf(const engine::ObjectRef& o) {
  if (const engine::SceneObject* at = o.get()) return {at->position().x, at->position().y};
  return nullptr;
}

nlohmann::json GateState(const TheGate& g) {
  return {{"name", g.gameObject().Path()}, {"isLocked", g.isLocked}, {"isOpen", g.isOpen},
          {"gatePosition", PositionOf(g.gate)}};
}

nlohmann::json SwitchState(const PressureSwitchEvent& s) {
  return {{"name", s.gameObject().Path()}, {"state", s.state}, {"movePercent", s.movePercent},
          {"targetPosition", PositionOf(s.target)}};
}

nlohmann::json TeleportState(const Teleport& t) {
  return {{"name", t.gameObject().Path()}, {"position1", PositionOf(t.position1)},
          {"position2", PositionOf(t.position2)}};
}

template <class T>
nlohmann::json All(nlohmann::json (*state)(const T&)) {
  nlohmann::json out = nlohmann::json::array();
  for (T* each : engine::FindObjectsOfType<T>()) out.push_back(state(*each));
  return out;
}

[[maybe_unused]] const bool kRegistered = [] {
  engine::StateDump::AddProvider("switches", [] {
    return nlohmann::json{{"gates", All(&GateState)},
                          {"pressureSwitches", All(&SwitchState)},
                          {"teleports", All(&TeleportState)}};
  });
  return true;
}();

}  // namespace
