#pragma once
// The boss's special attacks and one step of its attack order.
#include <string>
#include <vector>

#include "engine/object/FieldCodec.h"

enum class Attacks : int {
  None = 0,
  Disappear = 1,
  ThrowStone = 2,
  SpeedAttack = 3,
  SuperAttack = 4,
  FallingObjAttack = 5,
  FlyingAttack = 6,
  FlyingThrow = 7,
  FlyingSpreadBullet = 8,
  TornadoAttack = 9,
  Boomerang = 10,
};

/// One step of the order: a random delay, then one attack drawn from the list.
struct AttackOrder {
  float delayMin = 1, delayMax = 2;  ///< seconds
  std::vector<Attacks> attackRandomList;
};

namespace engine {
template <>
struct FieldCodec<AttackOrder> {
  static std::string Kind() { return "attack step"; }
  static bool Read(const nlohmann::json& v, AttackOrder& out, std::string& error);
  static nlohmann::json Write(const AttackOrder& step);
};
}  // namespace engine
