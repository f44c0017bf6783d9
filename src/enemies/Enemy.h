#pragma once
// The shared base of the configurable enemies: health and the floating health bar, damage intake and the
// reaction to a hit, death with its effects, the three status effects (burning, frozen, shocked), the
// player-detection sequence, the start behaviours, the water-zone lookup of swimmers, and the reactions
// to the level run's turning points. How an enemy moves and fights lives in the kinds built on it.
//
// The status effects are in EnemyEffects.cpp, detection and the start behaviours in EnemyDetection.cpp.
#include <string>
#include <vector>

#include "core/GameState.h"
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

class CheckTargetHelper;
class IShakingHelper;
class HealthBarEnemyNew;

class Enemy : public engine::Component,
              public ICanTakeDamage,
              public IListener,
              public ICanFreeze,
              public ICanBurn,
              public ICanShock {
 public:
  using Clip = const engine::AudioClip*;
  using Template = const engine::ObjectTemplate*;

  // --- designer-set ------------------------------------------------------------------------------
  STARTACTION startAction = STARTACTION::PATROL;
  STARTBEHAVIOR startBehavior = STARTBEHAVIOR::NONE;
  ATTACKTYPE attackType = ATTACKTYPE::RANGE;
  DETECTPLAYER detectPlayerAct = DETECTPLAYER::WalkAndCheckAttack;
  DISMISSDETECTPLAYER dismissDetectPlayerAct = DISMISSDETECTPLAYER::WalkAndPatrol;
  HITBEHAVIOR hitBehavior = HITBEHAVIOR::ChasePlayer;
  DIEBEHAVIOR dieBehavior = DIEBEHAVIOR::NORMAL;
  PLAYERDIEBEHAVIOR playerDieBehavior = PLAYERDIEBEHAVIOR::IDLE;
  bool useFlipToLookAtPlayer = true;  ///< false: the enemy never turns around
  float spawnDelay = 1;               ///< length of the burrow-up appearance, seconds
  ENEMYTYPE enemyType = ENEMYTYPE::ONGROUND;
  engine::Ref<engine::Animator> anim;  ///< the object's own animator when unset
  int health = 100;                    ///< maximum health
  float gravity = 35;                  ///< downward acceleration, units/s² (0 for fliers)
  float walkSpeed = 3, runSpeed = 5;   ///< units per second
  float jumpShowUpForce = 10;          ///< upward speed of the jump-up appearance, units per second
  engine::Vec2 rushIntoPlayerPoint;    ///< aim point of a rush (computed)
  engine::ObjectRef shieldObj;         ///< shield collider shown by ACTIVE_SHIELD
  bool onlyMoveWhenGrounded = false;
  float delayAttackWhenDetectPlayer = 0.5f;  ///< seconds between detection and chasing
  engine::Ref<CheckTargetHelper> checkTarget;
  float dismissPlayerDistance = 10;        ///< units
  float dismissPlayerWhenStandSecond = 5;  ///< seconds
  float countingStanding = 0;
  engine::ObjectRef warningIconDetectPlayer;  ///< shown during the detection delay
  engine::Vec2 chasingOffset{1.2f, 1};
  float rushIntoPlayerSpeed = 10;        ///< units per second
  engine::Vec2 rushIntoPlayerDirection;  ///< unit direction of a rush (computed)
  engine::LayerMask waterLayer;
  float waterLimitUp = 0;  ///< highest y a swimmer may rise to (computed)
  float sockingTime = 0.5f;
  bool canBeFallDown = false;
  Template dieFX = nullptr;
  Template hitFX = nullptr;
  Template bloodPuddleFX = nullptr;
  std::vector<Template> explosionFX;
  engine::Vec2 randomHitPoint{0.2f, 0.2f};
  engine::Vec2 randomBloodPuddlePoint{0.5f, 0.25f};
  float waitingTurn = 0.5f;
  float patrolLimitLeft = 2, patrolLimitRight = 3;  ///< units either side of the start position
  bool isWaiting = false;
  float waitingTime = 0;
  float _patrolLimitLeft = 0, _patrolLimitRight = 0;  ///< absolute x limits (computed)
  float parachuteSpeedPercent = 0.2f;
  engine::ObjectRef parachuteObj;
  ENEMYSTATE enemyState = ENEMYSTATE::SPAWNING;
  ENEMYEFFECT enemyEffect = ENEMYEFFECT::NONE;
  engine::Vec2 healthBarOffset{0, 1.5f};
  bool canBeFreeze = true;
  float timeFreeze = 5;  ///< the freeze lasts this less one second
  Template dieFrozenFX = nullptr;
  bool canBeBurn = true;
  float timeBurn = 2;  ///< the burn lasts this less one second
  float damageBurningPerFrame = 0;
  bool canBeShock = true;
  float timeShocking = 2;
  float damageShockingPerFrame = 0;
  std::vector<Clip> soundDetectPlayer, soundHit, soundDie, soundDieBlow, soundSpawn;
  Clip soundRushToPlayerAttack = nullptr;

  // --- run-time state ----------------------------------------------------------------------------
  int currentHealth = 0;
  engine::Vec2 hitPos;
  engine::Vec2 knockBackForce;
  engine::Ref<HealthBarEnemyNew> healthBar;
  engine::Ref<engine::Component> shakingHelper;  ///< an IShakingHelper of the object, if any
  float moveSpeed = 0;
  engine::Ref<Controller2D> controller;
  engine::Vec3 velocity;
  float velocityXSmoothing = 0;

  bool isPlaying() const { return isPlaying_; }
  bool isDead() const { return isDead_; }
  bool isStopping() const { return isStopping_; }
  void SetIsStopping(bool stopping) { isStopping_ = stopping; }
  bool isPlayerDetected() const { return isPlayerDetected_; }
  bool allowLookAtPlayer() const { return allowLookAtPlayer_; }
  void SetAllowLookAtPlayer(bool allow) { allowLookAtPlayer_ = allow; }

  // --- overridable steps, in the order kinds of enemy rely on --------------------------------------
  void OnEnable() override;
  void Start() override;
  void Update() override;
  virtual void DetectPlayer(float delayChase);
  virtual void DismissDetectPlayer();
  virtual void Parachute(bool openParachute) {}
  virtual void Hit();
  virtual void KnockBack(engine::Vec2 force) {}
  virtual void Die();
  void TakeDamage(int damage, engine::Vec2 force, engine::SceneObject* instigator,
                  engine::Vec3 hitPoint) override;
  /// The full damage intake; `damage` is truncated toward zero, so less than 1 removes nothing but
  /// still counts as a hit.
  virtual void TakeDamage(float damage, engine::Vec2 force, engine::SceneObject* instigator,
                          engine::Vec2 hitPosition, BulletFeature bulletType);
  virtual void EatingPlayer();
  void IPlay() override {}
  void ISuccess() override {}
  void IPause() override {}
  void IUnPause() override {}
  void IGameOver() override;
  void IOnRespawn() override;
  void IOnStopMovingOn() override {}
  void IOnStopMovingOff() override {}
  void Freeze(engine::SceneObject* instigator) override;
  void Burning(float damage, engine::SceneObject* instigator) override;
  void Shoking(float damage, engine::SceneObject* instigator) override;

  // --- state ---------------------------------------------------------------------------------------
  /// While EATING, a new state is taken only while the game is Playing.
  void SetEnemyState(ENEMYSTATE state);
  /// A plain assignment; the only way into EXPLOSION.
  void SetEnemyEffect(ENEMYEFFECT effect) { enemyEffect = effect; }
  /// Ends the burrow-up appearance.
  void FinishSpawning();
  void LookAtPlayer() { allowLookAtPlayer_ = true; }
  void UnShock();
  void UnFreeze();
  void BurnOut();
  /// Faces right when the turn about the vertical axis is 0, left at 180.
  bool isFacingRight() const;
  /// Turns around about the vertical axis, keeping the other two angles.
  virtual void Flip();

  // The only place the enemy names animator parameters.
  void AnimSetTrigger(const std::string& name);
  void AnimSetBool(const std::string& name, bool value);
  void AnimSetFloat(const std::string& name, float value);

  static void Declare(engine::TypeBuilder<Enemy>& t);

 protected:
  // For the kinds of enemy built on this one.
  void CreateHealthBar();
  void FindWaterLimit();
  void StartBehavior();
  void ShowHealth();
  void PlaceEffect(Template fx, engine::Vec2 at, engine::Vec2 scatter, bool activated = true);
  void BlowUpAtOnce();
  void DieEffects();
  void FollowFacingWithBar();
  /// Burn and shock damage of this frame.
  void PerFrameDamage(float amount);
  void ShowWarningIcon(bool show);
  void RushIntoPlayer();
  engine::Task DetectSequence(float delayChase);
  engine::Task FreezeSequence();
  engine::Task BurnSequence();
  engine::Task ShockSequence();
  /// The shaking helper while it exists.
  IShakingHelper* Shaker() const;

  bool isPlaying_ = false, isDead_ = false, isStopping_ = false;
  bool isPlayerDetected_ = false, allowLookAtPlayer_ = false;
  engine::CoroutineHandle freezeSequence_, burnSequence_, shockSequence_;
};
