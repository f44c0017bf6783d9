#pragma once
// A cannon that finds its own shot: with FixedAngle it searches the launch speed for its fixed angle,
// with FixedForce the angle for its speed, previewing each arc with the physics' own step and gravity
// until the arc stops getting closer to the aim point. Then it turns its barrel, fires an arrow and
// reloads; a Shoot while it aims or reloads is refused.
#include <vector>

#include "core/CheckedData.h"
#include "enemies/EnemyAttackParts.h"
#include "engine/audio/AudioClip.h"
#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/Template.h"
#include "engine/object/TypeRegistry.h"
#include "engine/render/Animator.h"

enum class ShootingType : int { FixedAngle = 0, FixedForce = 1 };
enum class ShootingTarget : int { FixedTarget = 0, DetectedTarget = 1 };

class SmartProjectileAttack : public engine::Component, public ISmartProjectileAttack, public ICheckedData {
 public:
  using Clip = const engine::AudioClip*;
  using Template = const engine::ObjectTemplate*;

  ShootingType shootingType = ShootingType::FixedAngle;
  ShootingTarget shootingTarget = ShootingTarget::FixedTarget;
  Template arrow = nullptr;    ///< an ArrowProjectile template
  Template startFX = nullptr;  ///< muzzle effect at headPos
  float shootRate = 1;
  float gravityScale = 1;
  engine::ObjectRef fixedTarget;
  float stepCheck = 0.1f;  ///< time step of the arc preview, in physics steps
  engine::ObjectRef headPos;
  engine::ObjectRef cannonBody;  ///< the barrel, turned to the launch angle
  float fixedAngle = 45;         ///< degrees
  float stepForceCheck = 0.5f;
  float force = 20;  ///< launch speed, units per second
  float stepAngleCheck = 1;  ///< degrees
  float soundShootVolume = 0.5f;
  std::vector<Clip> soundShoot;
  engine::ObjectRef firePoint;  ///< launch point; this object when unset

  // --- run-time state ----------------------------------------------------------------------------
  float x1 = 0, y1 = 0;  ///< the last preview point
  bool isTargetRight = false;
  float lastShoot = -999;
  bool isAvailable = true;
  engine::Ref<engine::Animator> anim;
  bool forceManualShoot = false;
  engine::Vec2 forceManualShootPoint;
  float launchAngle = 0;  ///< degrees, of the last shot
  int shotsFired = 0;

  bool Shoot(engine::SceneObject* target) override;
  /// The closest the arc launched at `angle` degrees and `speed` from `from` comes to `to`.
  float PreviewMiss(engine::Vec2 from, engine::Vec2 to, float angle, float speed);

  std::string DataProblem() const override;
  void Start() override;
  static void Declare(engine::TypeBuilder<SmartProjectileAttack>& t);

 private:
  engine::Task AimSequence(engine::Vec2 aim);
  void Search(engine::Vec2 from, engine::Vec2 to);
  void TurnBarrel();
  void Fire(engine::Vec2 from);
  engine::Task ReloadSequence();
};
