/*
 * Converts steps of the boss's attack order between JSON and AttackOrder values and gives each
 * attack the name it is registered under. Read checks one step at a time and stops at the first
 * problem with its text in error; out may then be half filled, so a caller must not use it after a
 * false result. Write produces the same three keys that Read accepts.
 */
#include "bosses/Attacks.h"

namespace {
[[maybe_unused]] const bool kNames = engine::DeclareEnum<Attacks>({
    {"None", Attacks::None},
    {"Disappear", Attacks::Disappear},
    {"ThrowStone", Attacks::ThrowStone},
    {"SpeedAttack", Attacks::SpeedAttack},
    {"SuperAttack", Attacks::SuperAttack},
    {"FallingObjAttack", Attacks::FallingObjAttack},
    {"FlyingAttack", Attacks::FlyingAttack},
    {"FlyingThrow", Attacks::FlyingThrow},
    {"FlyingSpreadBullet", Attacks::FlyingSpreadBullet},
    {"TornadoAttack", Attacks::TornadoAttack},
    {"Boomerang", Attacks::Boomerang},
});

// An absent key is no error and leaves out as it was. The comma expressions store the message and
// then return false.
bool ReadDelay(const nlohmann::json& v, const char* key, float& out, std::string& error) {
  if (!v.contains(key)) return true;
  if (!v[key].is_number()) return error = std::string(key) + ": expected a number", false;
  out = v[key].get<float>();
  if (out < 0) return error = std::string(key) + ": must be at least 0", false;
  return true;
}
}  // namespace

namespace engine {
bool FieldCodec<AttackOrder>::Read(const nlohmann::json& v, AttackOrder& out, std::string& error) {
  if (!v.is_object()) return error = "expected {delayMin, delayMax, attackRandomList}", false;
  for (const auto& [key, value] : v.items())
    if (key != "delayMin" && key != "delayMax" && key != "attackRandomList")
      return error = "unknown key '" + key + "'", false;
  // Starts from the defaults 1 and 2, so a step that sets only delayMin to 3 fails below, because
  // delayMax is still 2.
  out = AttackOrder{};
  if (!ReadDelay(v, "delayMin", out.delayMin, error) || !ReadDelay(v, "delayMax", out.delayMax, error))
    return false;
  if (out.delayMax < out.delayMin) return error = "delayMax is below delayMin", false;
  if (!v.contains("attackRandomList") ||
      !FieldCodec<std::vector<Attacks>>::Read(v["attackRandomList"], out.attackRandomList, error)) {
    // An absent key never reaches the list codec, so error is still empty, provided the caller
    // passed it in empty, and gets its own text here.
    if (error.empty()) error = "attackRandomList: must be set";
    else error = "attackRandomList" + error;
    return false;
  }
  if (out.attackRandomList.empty()) return error = "attackRandomList: must not be empty", false;
  return true;
}

nlohmann::json FieldCodec<AttackOrder>::Write(const AttackOrder& step) {
  return {{"delayMin", step.delayMin},
          {"delayMax", step.delayMax},
          {"attackRandomList", FieldCodec<std::vector<Attacks>>::Write(step.attackRandomList)}};
}
}  // namespace engine
