#pragma once
// The shot of a configurable enemy. Each shot is started by the enemy's shoot animation (its Shoot
// event); a burst of multiShoot shots lets the next AllowAction pass multiShootRate seconds after a shot,
// so the enemy plays its shoot animation again for every shot of the burst, then waits shootingRate.
#include "core/CheckedData.h"
#include "enemies/EnemyAttackParts.h"
#include "engine/audio/AudioClip.h"
#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/Template.h"
#include "engine/object/TypeRegistry.h"

class EnemyRangeAttack : public engine::Component, public IEnemyRangeAttack, public ICheckedData {
 public:
  bool allowAimPlayer = true;     ///< aim at the player instead of straight ahead
  engine::ObjectRef firePoint;    ///< the muzzle; this object when unset
  float bulletSpeed = 10;
  int damage = 30;
  const engine::ObjectTemplate* bullet = nullptr;  ///< a Projectile template, taken from the pool
  float shootingRate = 2;    ///< seconds from a burst's start to the next burst
  int multiShoot = 1;        ///< shots per burst
  float multiShootRate = 0.2f;  ///< seconds between the shots of a burst, besides the animation
  const engine::AudioClip* soundAttack = nullptr;

  float lastShoot = 0;       ///< game time the current burst (or its last shot) was allowed
  int multiShootCounter = 0;  ///< shots fired in the current burst
  int shotsFired = 0;         ///< in all

  bool AllowAction() override;
  void Shoot(bool isFacingRight) override;

  std::string DataProblem() const override;
  static void Declare(engine::TypeBuilder<EnemyRangeAttack>& t);

 private:
  engine::Task ShotSequence(bool isFacingRight);
  void FireOne(bool isFacingRight);
};
