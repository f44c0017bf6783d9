#pragma once
// The small patrolling walker: it walks between two limits and turns at walls, ledges and the limits after
// standing a moment, may speed up or shoot when it sees something ahead, is pushed back when hit, and dies
// by falling out, blowing up or lying down. Birds, snails and other simple monsters build on it.
//
// Its damage and death are in EnemyAIHealth.cpp.
#include "core/CheckedData.h"
#include "enemies/EnemyTypes.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Layers.h"
#include "engine/base/Math.h"
#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/Template.h"
#include "engine/object/TypeRegistry.h"
#include "engine/render/Animator.h"
#include "player/Controller2D.h"
#include "player/DamageInterfaces.h"

enum class HealthType : int { HitToKill = 0, HealthAmount = 1, Immortal = 2 };

class EnemyAI : public engine::Component, public ICanTakeDamage, public ICheckedData {
 public:
  using Clip = const engine::AudioClip*;
  using Template = const engine::ObjectTemplate*;

  // --- designer-set ------------------------------------------------------------------------------
  engine::Ref<engine::Animator> animBase;  ///< the object's own animator when unset
  DIEBEHAVIOR dieBehavior = DIEBEHAVIOR::NORMAL;
  float gravity = 35;  ///< units/s²
  engine::Vec2 pushForce;  ///< the force of the last hit
  float moveSpeed = 3;     ///< units/s
  bool ignoreCheckGroundAhead = false;  ///< walks off ledges
  Template DestroyEffect = nullptr;     ///< pooled effect of a BLOWUP death
  bool moveFastWhenDetectPlayer = false;
  float moveFastMultiple = 2;
  float movingDetectPlayerDistance = 5;  ///< length of the look-ahead line, units
  engine::LayerMask detectLayer;         ///< what the look-ahead line sees
  float waitingBeforeChangeDirection = 1;  ///< seconds standing before a turn
  float patrolLimitLeft = 2, patrolLimitRight = 3;  ///< units either side of the start x
  HealthType healthType = HealthType::HitToKill;
  int maxHitToKill = 1;
  float health = 100;
  Template HurtEffect = nullptr;
  Clip hurtSound = nullptr, deadSound = nullptr;
  float hurtSoundVolume = 0.5f, deadSoundVolume = 0.5f;
  bool isUseProjectile = false;
  engine::ObjectRef PointSpawn;  ///< muzzle
  Template projectile = nullptr;
  Clip fireSound = nullptr;
  float fireRate = 1;  ///< seconds between shots

  // --- run-time state ----------------------------------------------------------------------------
  float _patrolLimitLeft = 0, _patrolLimitRight = 0;  ///< the limits in world x (computed)
  int currentHitLeft = 0;
  float currentHealth = 0;
  float _fireIn = 0;  ///< seconds until the next shot
  engine::Vec3 velocity;
  engine::Vec2 _direction{-1, 0};  ///< walking direction; starts leftwards
  engine::Ref<Controller2D> controller;
  float velocityXSmoothing = 0;
  bool isAttacking = false;  ///< a shot is under way
  bool allowMoving = true;   ///< false while standing before a turn or shooting

  bool isPlaying() const { return isPlaying_; }
  bool isSocking() const { return isSocking_; }
  bool isDead() const { return isDead_; }

  /// A grenade kills at once, and so does a falling block; hits on the dead or the immortal are ignored.
  void TakeDamage(int damage, engine::Vec2 force, engine::SceneObject* instigator,
                  engine::Vec3 hitPoint) override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  virtual void HitEvent();
  virtual void Dead();
  virtual void OnRespawn() {}

  void SetForce(float x, float y);
  void ChangeDirection();
  void FinishShooting();
  void DestroyObject();
  void AnimShoot();  ///< animation event: the shot leaves the muzzle
  bool isDetectPlayerAHead() const;
  /// A shooter needs its projectile, its muzzle and a look-ahead that sees something.
  std::string DataProblem() const override;

  static void Declare(engine::TypeBuilder<EnemyAI>& t);

 protected:
  /// The push-back after a hit: the enemy is thrown by the hit's force, then stands and walks on.
  engine::Task PushBackSequence();
  void SetSocking(bool socking) { isSocking_ = socking; }
  void SetPlaying(bool playing) { isPlaying_ = playing; }
  void SetDead() { isDead_ = true; }
  void SetCollisions(bool on);
  void PlaceHurtEffect(engine::Vec3 at) const;
  engine::Animator* animator() const { return animBase.get(); }

 private:
  bool MustTurn() const;
  void Walk();
  void MoveBody();
  void FallOut();

  bool isPlaying_ = true, isSocking_ = false, isDead_ = false, isPushedBack_ = false;
  int speedId_ = -1;
};
