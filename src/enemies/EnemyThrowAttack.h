#pragma once
// The thrown bomb of a configurable enemy: it throws when the player comes within radiusDetectPlayer (or
// whenever it can, with ThrowAuto), at most every throwRate seconds; the bomb leaves the hand at the
// throw animation's Throw event.
#include "core/CheckedData.h"
#include "enemies/EnemyAttackParts.h"
#include "engine/base/Layers.h"
#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/Template.h"
#include "engine/object/TypeRegistry.h"

enum class ThrowAction : int { WaitPlayerInRange = 0, ThrowAuto = 1 };

class EnemyThrowAttack : public engine::Component, public IEnemyThrowAttack, public ICheckedData {
 public:
  using Template = const engine::ObjectTemplate*;

  ThrowAction throwAction = ThrowAction::WaitPlayerInRange;
  float angleThrow = 60;  ///< launch angle facing right, degrees
  float throwForce = 300;
  float addTorque = 100;  ///< spin
  float throwRateSeconds = 0.5f;
  engine::ObjectRef throwPosition;  ///< the hand; this object when unset
  Template _Grenade = nullptr;      ///< a Grenade template
  float delayWhenContactGround = 0;  ///< fuse after the first contact, seconds
  int makeDamage = 100;
  float radius = 3;  ///< blast radius
  Template fireFX = nullptr;
  float lastShootTime = -999;
  engine::LayerMask targetPlayer;
  engine::ObjectRef checkPoint;  ///< centre of the range test; this object when unset
  float radiusDetectPlayer = 5;
  int bombsThrown = 0;

  bool AllowAction() const;
  float throwRate() const override { return throwRateSeconds; }
  float lastShoot() const override { return lastShootTime; }
  bool throwsAuto() const override { return throwAction == ThrowAction::ThrowAuto; }
  bool CheckPlayer() override;
  void Action() override;
  bool isAttacking() const override { return isAttacking_; }
  void Throw(bool isFacingRight) override;

  std::string DataProblem() const override;
  static void Declare(engine::TypeBuilder<EnemyThrowAttack>& t);

 private:
  bool isAttacking_ = false;
};
