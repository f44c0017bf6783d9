#pragma once
// The boss's attack scheduler: walks through its steps in order and for ever. Each step waits a random
// delay, then for the player to be in the boss's sight, draws one attack from its list, starts it and
// waits until the boss says it is over.
#include <string>
#include <vector>

#include "bosses/Attacks.h"
#include "core/CheckedData.h"
#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"

class BOSS_1;

class Boss1AttackOrder : public engine::Component, public ICheckedData {
 public:
  engine::Ref<BOSS_1> BossTarget;
  std::vector<AttackOrder> attackOrders;
  int current = 0;  ///< index of the step under way

  /// Restarts the loop at the current step.
  void Play();
  /// The attack under way, None between attacks.
  Attacks running() const { return running_; }

  std::string DataProblem() const override;
  void Awake() override;
  static void Declare(engine::TypeBuilder<Boss1AttackOrder>& t);

 private:
  engine::Task AttackCoWork();
  engine::Task RunAttack(Attacks attack);
  bool AttackOver(Attacks attack) const;
  engine::CoroutineHandle loop_;
  Attacks running_ = Attacks::None;
};
