/*
 * Drives the boss through a repeating list of attack steps. Play starts AttackCoWork, which waits
 * until the boss may attack, picks an attack and hands it to RunAttack; that starts it on the boss
 * and polls AttackOver until the boss's own flag drops. The position in the list lives in
 * `current`, which outlasts a restart of the loop.
 */
#include "bosses/Boss1AttackOrder.h"

#include "bosses/BOSS_1.h"
#include "core/GameManager.h"
#include "engine/base/Random.h"

using namespace engine;

void Boss1AttackOrder::Declare(TypeBuilder<Boss1AttackOrder>& t) {
  t.Field("BossTarget", &Boss1AttackOrder::BossTarget);
  t.Field("attackOrders", &Boss1AttackOrder::attackOrders).NotNull();
  t.Op("Play", &Boss1AttackOrder::Play);
}

void Boss1AttackOrder::Awake() {
  if (!BossTarget) BossTarget = gameObject().GetComponent<BOSS_1>();
}

// Returns the first problem found, or an empty string. With no boss resolved, only the empty list
// can be reported, as the point groups belong to the boss.
std::string Boss1AttackOrder::DataProblem() const {
  if (attackOrders.empty()) return "attackOrders: must hold at least one step";
  const BOSS_1* boss = BossTarget.get();
  if (!boss) return {};
  for (std::size_t i = 0; i < attackOrders.size(); ++i)
    for (Attacks a : attackOrders[i].attackRandomList) {
      const std::string where = "attackOrders[" + std::to_string(i) + "]: ";
      const bool flying = a == Attacks::FlyingAttack || a == Attacks::FlyingThrow || a == Attacks::FlyingSpreadBullet;
      // The group counts as given if it has a path or already refers to an object; only when both
      // fail is it a problem.
      if (flying && !boss->flyPointGroup.hasPath && !boss->flyPointGroup)
        return where + "a flying attack needs the boss's flyPointGroup";
      if (a == Attacks::Disappear && !boss->disappearPointGroup.hasPath && !boss->disappearPointGroup)
        return where + "Disappear needs the boss's disappearPointGroup";
    }
  return {};
}

void Boss1AttackOrder::Play() {
  // The old loop is stopped first, or two loops would start attacks on the same boss and both
  // advance `current`.
  StopCoroutine(loop_);
  loop_ = StartCoroutine(AttackCoWork());
}

Task Boss1AttackOrder::AttackCoWork() {
  while (BossTarget && !attackOrders.empty()) {
    // `current` is public and may hold any value, so an index outside the list falls back to the
    // first step.
    if (current < 0 || current >= int(attackOrders.size())) current = 0;
    const AttackOrder& step = attackOrders[current];
    co_await WaitForSeconds(Random::Range(step.delayMin, step.delayMax));
    while (BossTarget && (!BossTarget->isPlayerInRange || BossTarget->isMeleeAttacking)) co_await NextFrame();
    // Holds the step while the boss is dead or the game is not in the Playing state, so the loop
    // survives a pause and goes on from there.
    while (BossTarget && (BossTarget->isDead || !GameManager::Instance ||
                          GameManager::Instance->State != GameState::Playing))
      co_await NextFrame();
    // A step with no attacks ends the loop instead of being skipped; Play has to be called to
    // start it again.
    if (!BossTarget || attackOrders[current].attackRandomList.empty()) co_return;
    const auto& list = attackOrders[current].attackRandomList;
    co_await RunAttack(list[Random::Range(0, int(list.size()))]);
    // Advances only once the attack is over, so a restart during an attack repeats that step. With
    // three steps the order is 0, 1, 2, 0.
    current = (current + 1) % int(attackOrders.size());
  }
}

Task Boss1AttackOrder::RunAttack(Attacks attack) {
  // Relies on the caller having just checked BossTarget. After the waits below the reference is no
  // longer used, and BossTarget is tested anew.
  BOSS_1& boss = *BossTarget;
  switch (attack) {
    case Attacks::None: co_return;
    case Attacks::Disappear: boss.DisappearShowAction(); break;
    case Attacks::ThrowStone: boss.ThrowStoneCoAction(); break;
    case Attacks::SpeedAttack: boss.SpeedAttackCoAction(); break;
    case Attacks::SuperAttack: boss.SuperAttackCoAction(); break;
    case Attacks::FallingObjAttack: boss.FallingObjectAttackCoAction(); break;
    case Attacks::FlyingAttack: boss.FlyingAttackCoAction(false, false); break;
    case Attacks::FlyingThrow: boss.FlyingAttackCoAction(true, false); break;
    case Attacks::FlyingSpreadBullet: boss.FlyingAttackCoAction(false, true); break;
    case Attacks::TornadoAttack: boss.TORNADOAttackCoAction(); break;
    case Attacks::Boomerang: boss.BoomerangAttackCoAction(); break;
  }
  running_ = attack;
  // AttackOver has no flag to watch for a stone throw, so it gets a fixed second.
  if (attack == Attacks::ThrowStone) {
    co_await WaitForSeconds(1);
  } else {
    // The flag is first read a frame after the start; an attack whose flag is not up by then
    // counts as over.
    do co_await NextFrame();
    while (BossTarget && !AttackOver(attack));
  }
  running_ = Attacks::None;
}

bool Boss1AttackOrder::AttackOver(Attacks attack) const {
  // Dereferences BossTarget unchecked, so callers must test it first.
  const BOSS_1& b = *BossTarget;
  switch (attack) {
    case Attacks::Disappear: return !b.disapearing;
    case Attacks::SpeedAttack: return !b.isAttackSpeed;
    case Attacks::SuperAttack: return !b.isSuperAttacking;
    case Attacks::FallingObjAttack: return !b.isFallingObjectAttack();
    case Attacks::FlyingAttack:
    case Attacks::FlyingThrow:
    case Attacks::FlyingSpreadBullet: return !b.isFlyingAttack;
    case Attacks::TornadoAttack: return !b.isTornadoAttacking;
    case Attacks::Boomerang: return !b.isBoomerangeAttacking;
    default: return true;
  }
}

INKBLADE_COMPONENT(Boss1AttackOrder)
