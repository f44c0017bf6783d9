// What a scripted run's end state tells about the bosses: where each stands, its health, the attack under
// way and the arena's gate.
#include <nlohmann/json.hpp>

#include "bosses/BOSS_1.h"
#include "bosses/Boss1AttackOrder.h"
#include "bosses/CloseGateBoss.h"
#include "engine/app/StateDump.h"
#include "engine/object/Object.h"

namespace {
nlohmann::json BossState(const BOSS_1& b) {
  const engine::Vec3 p = b.gameObject().position();
  nlohmann::json out = {{"name", b.gameObject().name},
                        {"position", {p.x, p.y}},
                        {"active", b.gameObject().activeInHierarchy()},
                        {"isPlaying", b.isPlaying},
                        {"health", b.currentHealth},
                        {"isDead", b.isDead},
                        {"isPlayerInRange", b.isPlayerInRange},
                        {"isMeleeAttacking", b.isMeleeAttacking},
                        {"isFacingRight", b.isFacingRight()},
                        {"isDoingOtherAttacking", b.isDoingOtherAttacking()}};
  // Only a boss with an attack order gets the keys step and attack; for the others they are
  // absent, not null, so a reader must test for them.
  if (const Boss1AttackOrder* order = b.boss1AttackOrder.get()) {
    out["step"] = order->current;
    out["attack"] = engine::FieldCodec<Attacks>::Write(order->running());
  }
  return out;
}

// Nothing reads this constant: initialising it is what registers the provider. The inner function
// runs later, when a dump is made, so it sees the state of that moment.
[[maybe_unused]] const bool kRegistered = [] {
  engine::StateDump::AddProvider("boss", [] {
    nlohmann::json bosses = nlohmann::json::array();
    // The argument true asks for inactive objects as well, which is why each entry carries its own
    // active flag.
    for (const BOSS_1* b : engine::FindObjectsOfType<BOSS_1>(true)) bosses.push_back(BossState(*b));
    // Gates are bare flags without names, one for each gate found. Both lists start as arrays, so
    // a level without a boss gives two empty lists.
    nlohmann::json gates = nlohmann::json::array();
    for (const CloseGateBoss* g : engine::FindObjectsOfType<CloseGateBoss>(true)) gates.push_back(g->active);
    return nlohmann::json{{"bosses", bosses}, {"gatesClosed", gates}};
  });
  return true;
}();
}  // namespace
