#pragma once
// The older walking enemy that carries everything itself: it patrols between two limits, pauses at turns,
// walls and ledges, attacks with a built-in weapon (a melee circle, a shot, a throw, the ballistic cannon
// of its object, or spawned minions), takes damage, is pushed back and dies.
//
// Its weapons are in EnemyGroundedWeapons.cpp, its damage and death in EnemyGroundedHealth.cpp.
#include <vector>

#include "core/GameState.h"
#include "enemies/EnemyAttackParts.h"
#include "enemies/EnemyTypes.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Math.h"
#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/Template.h"
#include "engine/object/TypeRegistry.h"
#include "engine/render/Animator.h"
#include "player/Controller2D.h"
#include "player/DamageInterfaces.h"

class CheckTargetHelper;
class HealthBarEnemyNew;

class EnemyGrounded : public engine::Component, public ICanTakeDamage, public IListener {
 public:
  using Clip = const engine::AudioClip*;
  using Template = const engine::ObjectTemplate*;
  enum class WeaponsType : int { None = 0, Melee = 1, Fire = 2, Throw = 3, FireProjectileObj = 4, Spawn = 5 };

  float gravity = 35;
  float moveSpeed = 3;  ///< patrol speed; 0 makes a standing enemy
  float waitingTurn = 0.5f;
  bool isWaiting = false;
  float waitingTime = 0;
  float sockingTime = 0.5f;  ///< stun of a push-back, seconds
  Template BonusItem = nullptr;
  Template HurtEffect = nullptr;
  Template DestroyEffect = nullptr;
  bool isAllowChasingPlayer = false;
  bool isChasing = false;  ///< set only from outside: nothing in the game starts a chase
  bool canBeFallDown = false;
  DIEBEHAVIOR dieBehavior = DIEBEHAVIOR::NORMAL;
  float health = 50;
  float currentHealth = 0;
  engine::Vec2 healthBarOffset{0, 1.5f};
  engine::Ref<HealthBarEnemyNew> healthBar;
  bool doPatrol = true;
  float localLimitLeft = 3, localLimitRight = 3;
  float limitLeft = 0, limitRight = 0;  ///< absolute limits (computed)
  WeaponsType attackType = WeaponsType::None;
  bool attackOnStart = false;  ///< attacks without waiting to see a target
  engine::Ref<CheckTargetHelper> checkTargetHelper;
  float attackRate = 2;
  float attackRateCounter = 0;
  bool isDetectingPlayer = false;
  engine::ObjectRef meleePoint;
  float meleeAttackZone = 0.7f;
  float meleeAttackCheckPlayer = 0.1f;
  int meleeDamage = 20;
  engine::ObjectRef rangePoint;
  Template rangeprojectile = nullptr;
  int bulletDamage = 50;
  float bulletSpeed = 10;
  float angleThrow = 60;
  float throwForce = 300;
  engine::ObjectRef throwPosition;
  Template _Grenade = nullptr;
  engine::ObjectRef spawnPoint;
  Template spawnObj = nullptr;
  int maxSpawnActive = 3;
  std::vector<engine::ObjectRef> activeSpawnedObj;
  float chaseSpeed = 3;
  float offsetPlayerY = 0.5f;
  float finishDistance = 0.5f;
  Clip soundRangAttack = nullptr, soundSpawnttack = nullptr, hurtSound = nullptr, deadSound = nullptr;
  float hurtSoundVolume = 0.5f, deadSoundVolume = 0.5f;
  engine::Vec3 velocity;
  engine::Vec2 _direction{-1, 0};
  engine::Ref<Controller2D> controller;
  engine::Ref<engine::Animator> animator;
  float velocityXSmoothing = 0;
  engine::Vec2 pushForce;
  float _directionFace = 1;
  bool isStop = false;
  bool detectToWaiting = false;
  engine::Vec3 waitingAfterPlayerGoHidingZone;
  engine::Ref<engine::Component> smartProjectileAttack;  ///< an ISmartProjectileAttack of the object

  bool isPlaying() const { return isPlaying_; }
  bool isSocking() const { return isSocking_; }
  bool isDead() const { return isDead_; }

  void IPlay() override {}
  void ISuccess() override {}
  void IPause() override {}
  void IUnPause() override {}
  void IGameOver() override {}
  void IOnRespawn() override {}
  void IOnStopMovingOn() override;
  void IOnStopMovingOff() override;
  void LateUpdate() override;
  virtual void HitEvent();
  virtual void Dead();
  virtual void OnRespawn() {}

  void Start() override;
  void Update() override;
  /// A falling block (a Block instigator) kills at once, whatever the health.
  void TakeDamage(int damage, engine::Vec2 force, engine::SceneObject* instigator,
                  engine::Vec3 hitPoint) override;
  void Flip();
  void SetForce(float x, float y);
  /// Starts a minion when fewer than maxSpawnActive are out; otherwise forgets the gone ones and refuses.
  bool SpawnObject();
  void DoAttack(engine::SceneObject* target);
  void FireProjectile();
  void ThrowGrenade();
  void DestroyObject();
  // Animation events.
  void AnimFire();
  void AnimSpawn();

  static void Declare(engine::TypeBuilder<EnemyGrounded>& t);

 private:
  engine::Task FirstFrameSequence();
  void Patrol();
  void LookAndAttack();
  bool WallAhead() const;
  bool LedgeAhead() const;
  bool PastLimit() const;
  void Chase();
  void WaitAboveHiddenPlayer();
  void PatrolMove();
  void FallOut();
  void MoveToward(engine::Vec3 point, float speed);
  engine::Task MeleeSequence(float delay);
  engine::Task PushBackSequence(float delay);
  void PlaceHurtEffect(engine::Vec3 at);

  bool isPlaying_ = false, isSocking_ = false, isDead_ = false;
  int speedId_ = -1;
};
