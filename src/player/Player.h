#pragma once
// The player character. Owns the character's velocity and turns input into motion: smoothed running,
// jumps given as heights and a time, a variable jump height, air jumps, wall slides and wall jumps, heavy
// landings after long falls, short forced stands, head bumps that break blocks. The Controller2D on the
// same object does the collision work; the camera is driven after every move. Health, damage, the
// shield, death, respawn and the player's contacts live in PlayerHealth.cpp; the dash in PlayerDash.cpp;
// skill A, hiding, god mode, speed boosts, triple darts and the teleport in PlayerSkills.cpp.
//
// Each frame: Update computes the velocity, LateUpdate moves the character through its controller.
#include <optional>
#include <string_view>
#include <vector>

#include "core/GameState.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Layers.h"
#include "engine/base/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Ride.h"
#include "engine/object/Coroutine.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/Template.h"
#include "engine/object/TypeRegistry.h"
#include "engine/physics/Physics.h"
#include "engine/render/Animator.h"
#include "engine/render/Effects.h"
#include "engine/render/SpriteRenderer.h"
#include "player/Controller2D.h"
#include "player/DamageInterfaces.h"

class MeleeAttack;
class RangeAttack;

/// How deadly obstacles treat a god-mode player.
enum class GodObstacles : int {
  Through = 0,  ///< obstacles that kill on touch spare it
  GetKill = 1,  ///< they still kill
};

/// How god mode shows.
enum class GodType : int {
  Blinking = 0,  ///< the character flashes for the whole time
  FX = 1,        ///< no flashing; an effect of the level data shows it
};

/// The skill an on-screen skill button starts.
enum class SkillAction : int { A = 0, B = 1, Hide = 2 };

/// How a dash meets other objects.
enum class DoggeType : int {
  OverObject = 0,  ///< the player's layer becomes "IgnoreAll" while dashing, so nothing touches it
  HitObject = 1,   ///< the layer is left unchanged
};

class Player : public engine::Component, public IListener, public ICanTakeDamage {
 public:
  using Clip = const engine::AudioClip*;
  using Template = const engine::ObjectTemplate*;

  // --- designer-set: movement -------------------------------------------------------------------
  int ID = 1;                                ///< character number of this playable character
  engine::ObjectRef centerPoint;             ///< a point at the body's centre, for others to aim at
  float moveSpeed = 3;                       ///< running speed, units per second
  float accelerationTimeAirborne = 0.2f;     ///< smoothing time of horizontal speed in the air, seconds
  float accelerationTimeGrounded = 0.1f;     ///< smoothing time on the ground, seconds
  float maxJumpHeight = 3;                   ///< apex of a full jump, units
  float minJumpHeight = 1;                   ///< apex when the button is released at once, units
  float timeToJumpApex = 0.4f;               ///< seconds from take-off to the apex of a full jump
  int numberOfJumpMax = 1;                   ///< jumps from one take-off, the ground jump included
  Template JumpEffect = nullptr;             ///< spawned at the feet on every jump
  Template landingFX = nullptr;              ///< spawned on landing
  bool wallSlideJumpUp = false;              ///< enables the climbing wall jump
  engine::Vec2 wallJumpClimb{};              ///< wall jump velocity when pushing into the wall
  engine::Vec2 wallJumpOff{};                ///< wall jump velocity with no horizontal input
  engine::Vec2 wallLeap{};                   ///< wall jump velocity when pushing away from the wall
  engine::LayerMask wallLayer;               ///< layers that count as slidable walls
  float wallSlideSpeedHold = 0.15f;          ///< fastest slide while pushing into the wall, units per second
  float wallSlideSpeedNoHold = 0.5f;         ///< fastest slide with no horizontal input
  float wallSlideSpeedLookOtherSide = 0.3f;  ///< fastest slide while pushing away from the wall
  float wallStickTime = 0.25f;               ///< seconds stuck to a wall before letting go
  engine::ObjectRef checkWallUp, checkWallDown;  ///< upper and lower body points the wall probes start from
  bool allowSlideWall = false;                   ///< wall sliding enabled at all
  bool fb_useFallingDown = true;                 ///< heavy landing after long falls enabled
  float fd_TimeToActive = 1;                     ///< seconds of falling that make a landing heavy
  float fd_timeIdle = 1;                         ///< seconds the character is held after a heavy landing
  Clip fb_sound = nullptr;
  std::vector<Clip> jumpSound;  ///< one is picked at random per jump
  float jumpSoundVolume = 0.5f, landSoundVolume = 0.5f, wallSlideSoundVolume = 0.5f;
  Clip landSound = nullptr, wallSlideSound = nullptr;
  float _eqTime = 0.1f, _eqSpeed = 60, _eqSize = 1;  ///< camera shake of heavy landings: s, per s, units

  // --- designer-set: health ---------------------------------------------------------------------
  int maxHealth = 0;              ///< health at the start and after a respawn
  Template HurtEffect = nullptr;  ///< spawned at the hit point on each hurt
  Template respawnFX = nullptr;   ///< instantiated at the respawn point
  float rateGetDmg = 0.5f;        ///< length of the blink after a hurt, seconds
  float knockbackForce = 10;      ///< horizontal push away from the attacker, units per second
  Clip respawnSound = nullptr;
  std::vector<Clip> hurtSound, deadSound;
  float hurtSoundVolume = 0.5f, deadSoundVolume = 0.5f;
  Template blockHitFx = nullptr;  ///< spawned at blockHitFxPos when the shield blocks
  engine::ObjectRef blockHitFxPos;
  Clip blockSound = nullptr;
  engine::Ref<engine::SpriteRenderer> imageCharacterSprite;  ///< the picture tinted while blinking
  engine::Color godBlinkColor{0.2f, 0.2f, 0.2f, 1};          ///< tint of the dark blink frames

  // --- designer-set: attacks (PlayerAttacks.cpp) -------------------------------------------------
  bool allowMeleeAttack = true, allowRangeAttack = true;
  std::vector<Clip> meleeVocalSound, rangeVocalSound;  ///< one is picked at random per swing or throw
  float meleeVocalSoundVolume = 0.8f, rangeVocalSoundVolume = 0.8f;
  engine::Ref<::MeleeAttack> meleeAttack;  ///< the sword and the darts on the same object, found at the start
  engine::Ref<::RangeAttack> rangeAttack;

  // --- designer-set: skills (PlayerSkills.cpp) ---------------------------------------------------
  Template skillAProjectile = nullptr;  ///< the special shot
  int skillADamage = 100;
  int skillAProjectileSpeed = 10;
  float skillADelay = 1;     ///< seconds between the start and the shot animation
  float skillADuration = 2;  ///< seconds of the shot animation
  Clip skillASoundBegin = nullptr, skillASoundAction = nullptr;
  Template skillHideObject = nullptr;  ///< the hiding stone, carrying a HidingStoneObj
  float skillHideTimer = 10;           ///< seconds the stone lasts
  Clip skillHideSound = nullptr;       ///< at the start and at the end of hiding
  bool GodMode = false;
  GodType godEffectType = GodType::Blinking;
  GodObstacles godObstacles = GodObstacles::Through;
  float godTimer = 7;          ///< god mode length, seconds
  int godmodeDamage = 50;      ///< dealt to an enemy touching the god-mode player
  float godDamageRate = 0.5f;  ///< least seconds between two such hits
  Clip godSoundKeep = nullptr;  ///< looped while god mode is on

  // --- designer-set: dash (PlayerDash.cpp) --------------------------------------------------------
  float speedDogge = 20;  ///< units per second
  float timeDogge = 0.35f;  ///< seconds
  DoggeType doggeType = DoggeType::OverObject;
  engine::LayerMask doggeHitLayer;  ///< the controller's collisionMask while dashing
  bool useDoggeGhostFX = true;      ///< the after-image trail while dashing
  bool doggeCanMakeDamage = true;
  int doggeDamage = 100;              ///< per hit, every frame a target lies on the dash's path
  engine::LayerMask doggeTargetLayer;  ///< layers the dash damages
  bool playEarthQuakeOnHitDogge = true;
  bool unlimitedDogge = true;  ///< the energy bar is not used up
  float doggeConsume = 10;     ///< energy per second of dashing
  float doggePowerBar = 100;   ///< dash energy; it never refills, and a dash needs at least kDashEnergyNeeded
  Clip soundDogge = nullptr;
  static constexpr float kDashEnergyNeeded = 5;

  // --- run-time state ---------------------------------------------------------------------------
  float gravity = 0, maxJumpVelocity = 0, minJumpVelocity = 0;  ///< derived at the first frame
  engine::Vec3 velocity;                                        ///< units per second; z stays 0
  float velocityXSmoothing = 0;
  engine::Vec2 input;  ///< x is -1, 0 or 1 from the move operations; y is -1 after FallDown
  bool isFacingRight = true;
  int numberOfJumpLeft = 0;
  bool wallSliding = false;
  int wallDirX = 0;             ///< side of the wall: -1 left, 1 right, 0 none
  float timeToWallUnstick = 0;  ///< remaining stick time while on a wall, seconds
  bool allowCheckWall = true, firstContactWall = true, allowGrapNextWall = false, isSlidingStickWall = false;
  float fd_timeCounter = 0;  ///< seconds of the current fall
  bool isPlayedLandSound = false;
  bool forceRunning = false;    ///< runner levels: input x is treated as 1
  bool forceStannding = false;  ///< held in place: no horizontal motion, no turning, no jumping
  engine::CoroutineHandle ForceStandingCoDo;
  engine::LayerMask _collisionMaskStore;
  float mulSpeedc = 1;      ///< running speed multiplier
  bool isBlinking = false;  ///< invulnerable and flashing
  bool isDead = false;
  bool isUsingShield = false;
  bool isHoldNormalBullet = false;
  bool isSkillAWorking = false, isSkillHidingWorking = false;
  engine::ObjectRef hidingObjTemp;  ///< the live hiding stone
  float XXspeed = 1, XXtime = 0;    ///< the latest speed boost
  float lastGodDamage = 0;  ///< scaled time of the last god-mode hit, seconds
  engine::Vec2 doggeDirection;
  float lastPosX = 0;

  Controller2D* controller = nullptr;
  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::AudioSource> soundFx;  ///< the looped wall-slide sound
  engine::Ref<engine::AudioSource> godAudioSource;
  engine::Ref<engine::AfterImageTrail> ghostSprite;

  // --- properties -------------------------------------------------------------------------------
  /// Accepts input and acts; false before the level starts, after death and after the finish.
  bool isPlaying() const { return isPlaying_; }
  /// False while a dialogue holds the player.
  bool allowMoving() const { return allowMoving_; }
  void SetAllowMoving(bool allow) { allowMoving_ = allow; }
  /// Frozen: no per-frame work at all.
  bool isFrozen() const { return isFrozen_; }
  bool isGrounded() const { return controller && controller->collisions.below; }
  int Health() const { return health_; }
  bool isFinish() const { return isFinish_; }
  bool isDogging() const { return isDogging_; }

  // --- input (called by the input router) -------------------------------------------------------
  void MoveLeft();
  void MoveRight();
  void StopMove();
  void FallDown();
  void Jump();
  /// The jump button was released: cuts the rise to the short jump.
  void JumpOff();
  void HoldingNormalBullet(bool hold);
  void MeleeAttack();
  void RangeAttack(bool power);
  void UseShield(bool use);
  void Dogge(bool isDoublePress);
  void StopDogge();

  // --- skills and power-ups (PlayerSkills.cpp) --------------------------------------------------
  /// Skill A: false when refused (already running, hiding, behind the shield, or not playing).
  bool BeginSkillA();
  bool BeginSkillB();
  /// Turns into the hiding stone: false when refused (skill A, already hiding, the shield, not playing).
  bool BeginSkillHide();
  void HidingOff();
  void SkillHidingEnd();
  /// The skill A animation's shot frame.
  void AnimSkillActionA();
  void InitGodmode();
  void SpeedBoost(float Xspeed, float time, bool allowEffect);
  void SetTripleDarts();
  /// Fades out, moves to `newPos`, waits `timer` seconds, fades in; input is ignored meanwhile.
  void Teleport(engine::ObjectRef newPos, float timer);

  // --- called by the world ----------------------------------------------------------------------
  /// Sets the velocity to `force` (units per second). A spring push also ends the fall count and refills
  /// the jumps; other pushes are ignored while blinking or in god mode.
  void SetForce(engine::Vec2 force, bool springPush);
  void AddForce(engine::Vec2 force);
  void PausePlayer(bool pause);
  void Frozen(bool is_enable);
  void Flip();
  /// Holds the character in place for `delay` seconds.
  void ForceStanding(float delay);
  void AllowCheckWall();

  // --- health (PlayerHealth.cpp) ----------------------------------------------------------------
  void TakeDamage(int damage, engine::Vec2 force, engine::SceneObject* instigator,
                  engine::Vec3 hitPoint) override;
  void GiveHealth(int hearthToGive, engine::SceneObject* instigator);
  void Kill();
  void RespawnAt(engine::Vec2 pos);
  void GameFinish();

  // --- notifications ----------------------------------------------------------------------------
  void IPlay() override;
  void ISuccess() override;
  void IGameOver() override;
  void IOnRespawn() override;

  void Awake() override;
  void Start() override;
  void OnDisable() override;
  void Update() override;
  void LateUpdate() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnTriggerStay2D(engine::Collider2D& other) override;
  static void Declare(engine::TypeBuilder<Player>& t);

 private:
  engine::Ride wallRide_;

  // Movement steps.
  bool HeldThisFrame() const;
  void SetAnimationParameters();
  void UpdateLayer();
  void CheckWall();
  /// The wall probes and the slide itself; false when the wall refuses sliding ("NoSliding").
  bool SlideOnWall();
  /// Counts the stick time down; true (after letting go of the wall) when it ran out.
  bool CountDownStick();
  void CheckBelow();
  void CheckBlock();
  void DoIdleAndShake();
  void GroundAndCeiling(float dt);
  void PlayJumpSound();
  void SpawnAtFeet(Template effect);
  engine::Task ForceStandingSequence(float delay);

  // Health steps.
  engine::Task BlinkSequence(float time);
  void Tint(engine::Color color);
  void GodModeOff();
  /// Ends god mode and the speed boost at once (death, respawn, being put away).
  void EndPowerUps();

  // Attacks (PlayerAttacks.cpp).
  static void DeclareAttacks(engine::TypeBuilder<Player>& t);
  void FindAttacks();

  // The dash in the frame (PlayerDash.cpp).
  static void DeclareDash(engine::TypeBuilder<Player>& t);
  /// The dash's motion at the end of the frame; true when it ended the dash and the frame.
  bool DashMotion();
  void EndDash(engine::Vec3 newVelocity);
  engine::Task StopDoggeLater();
  void StopAtWallAhead();
  void DashDamage();
  void RememberDashStart();
  bool DashRefused() const;

  // Skills (PlayerSkills.cpp).
  static void DeclareSkills(engine::TypeBuilder<Player>& t);
  bool SkillsRefused() const;
  void StartGodSound();
  engine::Task SkillASequence();
  engine::Task GodModeSequence();
  engine::Task SpeedBoostSequence(bool allowEffect);
  engine::Task TeleportSequence(engine::ObjectRef newPos, float timer);
  void SetTintAlpha(engine::Color tint, float alpha);
  std::vector<engine::RaycastHit2D> dashHits_;  ///< kept between frames so the path cast allocates once
  engine::Vec2 MoveInput() const { return isDogging_ ? doggeDirection : input; }

  // Animation parameters, safe without an animator.
  /// The parameters set every frame, found once per controller.
  struct AnimIds {
    const engine::AnimatorController* controller = nullptr;
    int speed = -1, heightSpeed = -1, isGrounded = -1, isWall = -1, isDogging = -1, isUsingShield = -1;
  };
  const AnimIds& FrameAnimIds();
  void AnimBool(std::string_view name, bool value);
  void AnimFloat(std::string_view name, float value);
  void AnimTrigger(std::string_view name);
  /// Types of the world the player reacts to, found by name once; nullptr for those the game lacks.
  /// Level pieces that are no wall to slide on (looked up once; they may not exist in this build).
  struct ReactsTo {
    const engine::ComponentType *bridge, *simpleGravityObject;
  };
  static const ReactsTo& WorldTypes();
  /// The first component of `object` of `type`; nullptr when `type` is nullptr.
  static engine::Component* FindComponentOfType(engine::SceneObject& object,
                                                const engine::ComponentType* type);

  // Assists (off unless the player's settings turn them on).
  bool LedgeGraceAllowsJump() const;
  void JumpOnLandingIfBuffered();
  float secondsOffGround_ = 0;        ///< since the last grounded frame
  bool jumpedSinceGrounded_ = false;  ///< a ground jump left the current ground contact
  double bufferedJumpAt_ = -1;        ///< scaled time of a press that found no jump, or -1
  bool bufferedJumpHeld_ = false;     ///< that press is still held (so the landing jump is full)

  bool isPlaying_ = false;
  bool allowMoving_ = true;
  bool isFrozen_ = false;
  bool isFinish_ = false;
  bool isDogging_ = false;
  int health_ = 0;
  bool reportedMissingWallPoints_ = false;
  AnimIds animIds_;
  std::optional<int> playerLayer_, ignoreAllLayer_, platformLayer_, hidingZoneLayer_;  // found at the start
};
