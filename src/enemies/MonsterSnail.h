#pragma once
// A walker that withdraws into its shell when one hit is left: shelled it stands still, rocks its shell a
// second before coming out and comes out whole again, so it must be hit twice in a row to be beaten.
#include "enemies/EnemyAI.h"

class MonsterSnail : public EnemyAI {
 public:
  engine::Ref<engine::Animator> anim;  ///< the object's own animator when unset
  float timeBackToAlive = 3;          ///< seconds in the shell

  void Start() override;
  void HitEvent() override;
  void Dead() override;
  void OnRespawn() override;

  static void Declare(engine::TypeBuilder<MonsterSnail>& t);

 private:
  engine::Task ShellSequence();
};
