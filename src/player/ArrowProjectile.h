#pragma once
// An arrow flown by the physics engine (shot by an enemy's bow). It kills what it hits unless the
// target ignores hits; a miss sticks to what it struck and blows up a few seconds later, a hit blows at
// once (both at once with destroyWhenContact).
#include "core/CheckedData.h"
#include "core/GameState.h"
#include "engine/audio/AudioClip.h"
#include "engine/object/Template.h"
#include "engine/physics/Rigidbody2D.h"
#include "player/Projectile.h"

class ArrowProjectile : public Projectile, public IListener, public ICheckedData {
 public:
  using Clip = const engine::AudioClip*;
  using Template = const engine::ObjectTemplate*;

  // --- designer-set ------------------------------------------------------------------------------
  bool parentToHitObject = true;    ///< a missed arrow sticks to what it hit
  bool destroyWhenContact = false;  ///< blow up at the contact instead of after the delay
  Template DestroyEffect = nullptr;
  Clip soundHitEnemy = nullptr, soundHitNothing = nullptr;
  float soundHitEnemyVolume = 0.5f, soundHitNothingVolume = 0.5f;
  Template _grenade = nullptr;  ///< a Grenade template: the arrow's blast
  int explosionDamage = 100;
  float explosionRadius = 1;  ///< units
  // Kept for the data; they change nothing.
  int pointToGivePlayer = 0;
  float timeToLive = 0;
  bool doExplosionDamage = false;

  // --- run-time state ----------------------------------------------------------------------------
  bool isHit = false;
  bool isStop = false;

  /// Launches the arrow: its body's velocity (units per second) and gravity scale.
  void Init(engine::Vec2 velocityForce, float gravityScale);

  std::string DataProblem() const override;
  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void IOnStopMovingOn() override { isStop = true; }
  void IOnStopMovingOff() override { isStop = false; }
  static void Declare(engine::TypeBuilder<ArrowProjectile>& t);

 protected:
  void OnCollideTakeDamage(const engine::RaycastHit2D& hit, ICanTakeDamage& victim) override;
  void OnCollideOther(const engine::RaycastHit2D& hit) override;

 private:
  void DestroyArrow(float delay);
  engine::Task DestroySequence(float delay);
  void PointAlongFlight();

  engine::Ref<engine::Rigidbody2D> body_;
};
