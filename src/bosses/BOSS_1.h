#pragma once
// The configurable boss: between special attacks it walks at the player and punches in reach. Its
// special attacks are started by a Boss1AttackOrder, which then watches the flags below until the attack
// is over. As SUPER_ENEMY it is a strong ordinary enemy with a floating bar.
//
// The special attacks are in BOSS_1Attacks.cpp, damage and death in BOSS_1Damage.cpp.
#include <vector>

#include "bosses/BossManager.h"
#include "core/CheckedData.h"
#include "core/GameState.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Layers.h"
#include "engine/base/Math.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/Template.h"
#include "engine/render/Animator.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "player/Controller2D.h"
#include "player/DamageInterfaces.h"

class Boss1AttackOrder;
class CheckTargetHelper;
class HealthBarEnemyNew;
class Player;
namespace engine {
class AfterImageTrail;
}

class BOSS_1 : public BossManager, public ICanTakeDamage, public IListener, public ILevelLandmark {
 public:
  enum class BOSSTYPE : int { BOSS = 0, SUPER_ENEMY = 1 };
  enum class PUNCHTYPE : int { Auto = 0, OnlySpeedAttack = 1, None = 2 };
  enum class DEAD_BEHAIVIOR : int { FinishLevel = 0, None = 1 };
  using Clip = const engine::AudioClip*;
  using Template = const engine::ObjectTemplate*;

  // --- general and movement ----------------------------------------------------------------------
  BOSSTYPE bossType = BOSSTYPE::BOSS;
  const engine::Sprite* bossIcon = nullptr;
  DEAD_BEHAIVIOR deadBehavior = DEAD_BEHAIVIOR::FinishLevel;
  float speed = 1;  ///< units per second
  int health = 500;
  int currentHealth = 0;
  engine::Vec2 healthBarOffset{0, 1.5f};
  engine::Ref<HealthBarEnemyNew> healthBar;
  float gravity = 35;
  float _eqTime = 0.3f, _eqSpeed = 60, _eqSize = 1.5f;  ///< shake of each death explosion
  engine::ObjectRef centerPoint;                        ///< the body centre: origin of the dive and its blast
  Template deadFX = nullptr;
  Clip showupSound = nullptr, attackSound = nullptr, deadSound = nullptr, hurtSound = nullptr;
  bool isDead = false;
  engine::Vec3 velocity;
  float velocityXSmoothing = 0;
  engine::Ref<Boss1AttackOrder> boss1AttackOrder;
  engine::Ref<Controller2D> controller;
  engine::Ref<engine::Animator> anim;
  bool moving = false;
  float mulSpeed = 1;
  engine::Ref<CheckTargetHelper> checkTargetHelper;
  bool isPlaying = false;
  bool isPlayerInRange = false;
  engine::Vec2 _direction{1, 0};
  Template dieExplosionFX = nullptr;
  engine::Vec2 dieExplosionSize{2, 3};
  Clip dieExplosionSound = nullptr;
  float blinking = 1.5f;
  bool isBlinking = false;
  engine::Color whiteMaterial{1, 0.45f, 0.45f, 1};  ///< the body's tint while a hit flashes
  engine::Color objMat = engine::Color::White();    ///< the body's own tint (read at the first frame)

  // --- punch -------------------------------------------------------------------------------------
  PUNCHTYPE punchType = PUNCHTYPE::Auto;
  float MA_rate = 2;
  float meleeDamageZone = 0.5f;
  int givePlayerDamage = 30;
  engine::ObjectRef MeleePoint;
  std::string animMeleeAttackTrigger = "meleeAttack";
  bool isMeleeAttacking = false;
  float ME_LastAttack = 0;

  // --- disappear ---------------------------------------------------------------------------------
  Clip disappearSound = nullptr;
  engine::ObjectRef disappearPointGroup;
  std::vector<engine::Vec3> disappearPoints;
  engine::Ref<engine::SpriteRenderer> characterImage;
  bool disapearing = false;

  // --- throw stones ------------------------------------------------------------------------------
  bool useTrack = false;
  float ts_timeToLive = 6;
  Template Stone = nullptr;
  engine::ObjectRef attackPoint;
  int speadBullet = 5;
  Clip throwSound = nullptr;

  // --- speed attack ------------------------------------------------------------------------------
  Clip speedAttackSound = nullptr;
  float speedAttackTime = 3;
  float Speed = 5;
  bool speedAttackUseGhostFX = true;
  engine::Ref<engine::AfterImageTrail> ghostSprite;
  bool isAttackSpeed = false;

  // --- super attack ------------------------------------------------------------------------------
  bool useWaveAnimation = true;
  Template SuperAttackBullet = nullptr;
  float delayPerAttack = 1.5f;
  int attackTimes = 5;
  Clip superAttackSound = nullptr;
  int superAttackCurrentBulletNumber = 0;
  bool isSuperAttacking = false;

  // --- falling objects ---------------------------------------------------------------------------
  int numberBulletFA = 4;
  float delayFA = 1, speedFA = 30, spaceFA = 2;
  float distancePlayerHeadFA = 5;  ///< height of the volley above the player
  Clip soundBPrepareFA = nullptr, soundAttackFA = nullptr;
  Template fallingAttackBullet = nullptr;  ///< one falling shot, placed numberBulletFA times in a row
  engine::LayerMask layerGround;           ///< ceilings
  bool isFallingObjectAttack() const { return isFallingObjectAttack_; }

  // --- flying ------------------------------------------------------------------------------------
  engine::ObjectRef flyPointGroup;
  std::vector<engine::Vec3> flyPoints;
  float fly_speed = 3;
  float waitingBeforeAttack = 1;
  float flyAttackSpeed = 5;
  int flyingAttackDamage = 30;
  Template FlyingAttackBeginFX = nullptr, FlyingAttackEndFX = nullptr;
  Clip soundFlyingAttackPrepare = nullptr, soundFlyingAttackExplosion = nullptr, airAttackSound = nullptr;
  bool isFlyingAttackPrepare = false;
  Template spreadBullet = nullptr;  ///< carries a SpreadBullet
  Clip spreadBulletAttackSound = nullptr;
  engine::Vec2 targetFlyingAttack;
  bool isFlyingAttack = false;

  // --- tornado -----------------------------------------------------------------------------------
  std::string TA_Trigger = "tornadoAttack";
  bool TA_twoDirection = true;
  int TA_damagePerBullet = 50;
  float TA_bulletSpeed = 5;
  Template TA_Tornado = nullptr;  ///< carries a TornadoBullet
  Clip TA_sound = nullptr;
  int TA_numberOfTornado = 1;
  float TA_timneDelayTornado = 1;
  bool TA_earthQuakeFX = true;
  bool isTornadoAttacking = false;
  bool TA_allowSpawn = false;

  // --- boomerang ---------------------------------------------------------------------------------
  Template BA_bullet = nullptr;
  engine::ObjectRef BA_startPoint;
  float BA_distance = 8;
  float BA_bulletSpeed = 3;  ///< degrees of the sweep per second
  Clip BA_soundBegin = nullptr, BA_soundEnd = nullptr;
  engine::ObjectRef _BA_bullet;
  bool isBoomerangeAttacking = false;
  bool allowThrowObject = false;

  // --- operations --------------------------------------------------------------------------------
  void Play() override;
  void TakeDamage(int damage, engine::Vec2 force, engine::SceneObject* instigator,
                  engine::Vec3 hitPoint) override;
  void IGameOver() override;
  /// A boss whose death finishes the level is that level's finish.
  LevelLandmark Landmark() const override {
    const bool finishes = deadBehavior == DEAD_BEHAIVIOR::FinishLevel;
    return {.kind = finishes ? LevelLandmark::Kind::Finish : LevelLandmark::Kind::None};
  }

  void DisappearShowAction();
  void ThrowStoneCoAction();
  void SpeedAttackCoAction();
  void SuperAttackCoAction();
  void FallingObjectAttackCoAction();
  void FlyingAttackCoAction(bool throwStone, bool throwSpreadBullet);
  void TORNADOAttackCoAction();
  void BoomerangAttackCoAction();

  // Animation events, at the frame of the blow.
  void AnimMeleeAttack();
  void AnimThrowAttack();
  void AnimSpreadAttack();
  void AnimTornatoAttack();
  void AnimBoomerang();

  bool isFacingRight() const;
  bool isDoingOtherAttacking() const;
  void LookAtPlayer();
  void Flip();

  void Start() override;
  void Update() override;
  void LateUpdate() override;
  static void Declare(engine::TypeBuilder<BOSS_1>& t);

 private:
  static void DeclareAttackFields(engine::TypeBuilder<BOSS_1>& t);
  Player* ThePlayer() const;
  bool SkillAStopsTime() const;
  void CollectPoints(engine::ObjectRef& group, std::vector<engine::Vec3>& points);
  void Walk();
  void TryPunch();
  /// The player's collider in the circle of `radius` at `at`, if any.
  engine::Collider2D* PlayerIn(engine::Vec2 at, float radius) const;
  engine::Vec2 PointOf(const engine::ObjectRef& point) const;
  void MeleeAttack();
  void FinishMeleeAttack() { isMeleeAttacking = false; }
  void SpawnDeadFX();
  void StopEverything();
  void Die();
  void DieExplosion();
  void RemoveBoomerang();
  void SetGhost(bool on);

  engine::Task StartSequence();
  engine::Task IdleDelay(float min, float max);
  engine::Task Blink();
  engine::Task FinishLevelDeath();
  engine::Task DisappearSequence();
  engine::Task ThrowSequence();
  engine::Task SpeedAttackSequence();
  engine::Task SuperAttackSequence();
  engine::Task FallingObjectSequence();
  engine::Task FlyingSequence(bool throwStone, bool throwSpreadBullet);
  engine::Task Dive();
  engine::Task MoveTo(engine::Vec2 target, float unitsPerSecond, bool facePlayer);
  engine::Task TornadoSequence();
  engine::Task BoomerangSequence();

  bool isFallingObjectAttack_ = false;
  int speedParameter_ = -1;
};
