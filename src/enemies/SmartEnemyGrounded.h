#pragma once
// The configurable ground enemy: patrols between two limits, pauses and turns at walls, ledges and limits,
// looks for the player with its sensor, chases or rushes, and picks one of its attack components by
// attackType. Swimmers and fliers move straight toward a point beside the player instead of walking.
//
// The movement of the frame (after the timed sequences) is in SmartEnemyGroundedMovement.cpp.
#include "core/CheckedData.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyAttackParts.h"

class SmartEnemyGrounded : public Enemy, public IPlacedData {
 public:
  engine::Vec2 _direction{1, 0};  ///< patrol direction; every turn negates it
  engine::Vec2 _startPosition;
  engine::Vec2 _startScale;
  bool isParachute = false;
  bool allowCheckAttack = true;

  bool isSocking() const { return isSocking_; }

  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void DetectPlayer(float delayChase) override;
  void DismissDetectPlayer() override;
  void Parachute(bool openParachute) override;
  void Hit() override;
  void KnockBack(engine::Vec2 force) override;
  void Die() override;
  /// Turns around, unless useFlipToLookAtPlayer is false: then the enemy never turns.
  void Flip() override;

  void CheckAttack();
  void CallMinion();
  void AllowCheckAttack() { allowCheckAttack = true; }
  /// Sets the velocity and moves by it for one frame at once.
  void SetForce(float x, float y);
  void PushBack(float delay);
  void DisableEnemy(float delay);

  // Animation events.
  void AnimMeleeAttackStart();
  void AnimMeleeAttackEnd();
  void AnimThrow();
  void AnimShoot();
  void AnimCallMinion();

  /// A swimmer placed outside every water zone.
  std::string PlacementProblem() const override;

  static void Declare(engine::TypeBuilder<SmartEnemyGrounded>& t);

 private:
  void FindAttackParts();
  void Animate();
  bool Frozen() const { return enemyEffect == ENEMYEFFECT::FREEZE; }
  bool Shocked() const { return enemyEffect == ENEMYEFFECT::SHOKING; }
  bool TimeStoppedForMe() const;
  void LookForPlayer();
  void FacePlayer();
  bool WallAhead() const;
  bool LedgeAhead() const;
  void Patrol();
  // Movement steps (SmartEnemyGroundedMovement.cpp).
  void Fall();
  void Walk(float dt);
  void SwimOrFly();
  void KeepUnderSurface(float dt);
  void CountStanding(float dt);
  void AttackOrAutoThrow();
  bool ThrowReady() const;
  void BackToWalkWhenIdle(bool attacking);
  engine::Task PushBackSequence(float delay);
  engine::Task DisableSequence(float delay);

  bool isSocking_ = false;
  // Attack components of the object, by kind.
  engine::Ref<engine::Component> melee_, range_, throw_, minion_, bomber_;
  IEnemyMeleeAttack* Melee() const;
  IEnemyRangeAttack* Range() const;
  IEnemyThrowAttack* Thrower() const;
  IEnemyCallMinion* Minion() const;
  IEnemyBomberAttack* Bomber() const;
  int speedId_ = -1, runningId_ = -1, parachuteId_ = -1;
};
