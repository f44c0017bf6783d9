/*
 * Steers, moves and arms a walking enemy in two passes per frame. Update makes the decisions: when
 * to stand and turn, and when to start a shot. LateUpdate then carries them out by smoothing the
 * velocity, adding gravity and moving the body. The passes communicate through allowMoving,
 * isAttacking and isPlaying_, and delayed calls end each wait. A shot runs from the "shoot"
 * trigger through AnimShoot to FinishShooting, which lets the enemy walk again.
 */
#include "enemies/EnemyAI.h"

#include <cmath>

#include "core/GameManager.h"
#include "core/SoundManager.h"
#include "enemies/EnemyForce.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/object/FieldCodec.h"
#include "engine/object/Object.h"
#include "engine/object/Pool.h"
#include "engine/physics/Physics.h"
#include "player/Player.h"
#include "player/Projectile.h"
#include "player/TemplateKinds.h"

using namespace engine;

namespace {
// Smoothing times for SmoothDamp: the longer airborne time makes the horizontal speed follow its
// target more slowly off the ground.
constexpr float kSmoothingGrounded = 0.1f, kSmoothingAirborne = 0.2f;  // seconds
constexpr float kLookAheadHeight = 0.5f;                               // units above the feet
constexpr float kShotLasts = 1;                                        // seconds

// False when there is no game manager or no player, so the enemy runs normally without them.
bool PlayerFreezesTime() {
  GameManager* game = GameManager::Instance.get();
  Player* player = game ? game->Player.get() : nullptr;
  return player && player->isSkillAWorking;
}
}  // namespace

[[maybe_unused]] static const bool kHealthTypeNames = DeclareEnum<HealthType>(
    {{"HitToKill", HealthType::HitToKill}, {"HealthAmount", HealthType::HealthAmount}, {"Immortal", HealthType::Immortal}});

void EnemyAI::Declare(TypeBuilder<EnemyAI>& t) {
  t.Field("animBase", &EnemyAI::animBase);
  t.Field("dieBehavior", &EnemyAI::dieBehavior);
  t.Field("gravity", &EnemyAI::gravity);
  t.Field("pushForce", &EnemyAI::pushForce);
  t.Field("moveSpeed", &EnemyAI::moveSpeed).Min(0);
  t.Field("ignoreCheckGroundAhead", &EnemyAI::ignoreCheckGroundAhead);
  t.Field("DestroyEffect", &EnemyAI::DestroyEffect);
  t.Field("moveFastWhenDetectPlayer", &EnemyAI::moveFastWhenDetectPlayer);
  t.Field("moveFastMultiple", &EnemyAI::moveFastMultiple).Min(0);
  t.Field("movingDetectPlayerDistance", &EnemyAI::movingDetectPlayerDistance).Min(0);
  t.Field("detectLayer", &EnemyAI::detectLayer);
  t.Field("waitingBeforeChangeDirection", &EnemyAI::waitingBeforeChangeDirection).Min(0);
  t.Field("patrolLimitLeft", &EnemyAI::patrolLimitLeft).Min(0);
  t.Field("patrolLimitRight", &EnemyAI::patrolLimitRight).Min(0);
  t.Field("healthType", &EnemyAI::healthType);
  t.Field("maxHitToKill", &EnemyAI::maxHitToKill).Min(1);
  t.Field("health", &EnemyAI::health).Min(0);
  t.Field("HurtEffect", &EnemyAI::HurtEffect);
  t.Field("hurtSound", &EnemyAI::hurtSound);
  t.Field("deadSound", &EnemyAI::deadSound);
  t.Field("hurtSoundVolume", &EnemyAI::hurtSoundVolume).Min(0);
  t.Field("deadSoundVolume", &EnemyAI::deadSoundVolume).Min(0);
  t.Field("isUseProjectile", &EnemyAI::isUseProjectile);
  t.Field("PointSpawn", &EnemyAI::PointSpawn);
  t.Field("projectile", &EnemyAI::projectile);
  t.Field("fireSound", &EnemyAI::fireSound);
  t.Field("fireRate", &EnemyAI::fireRate).Min(0);
  // Invoke is given these names as strings, so renaming one here means changing the matching
  // Invoke call too.
  t.Op("ChangeDirection", &EnemyAI::ChangeDirection);
  t.Op("FinishShooting", &EnemyAI::FinishShooting);
  t.Op("DestroyObject", &EnemyAI::DestroyObject);
  t.Op("AnimShoot", &EnemyAI::AnimShoot);
}

void EnemyAI::Start() {
  SceneObject& o = gameObject();
  if (!animBase) animBase = o.GetComponent<Animator>();
  controller = o.GetComponent<Controller2D>();
  _fireIn = fireRate;
  currentHealth = health;
  currentHitLeft = maxHitToKill;
  isPlaying_ = true;
  isSocking_ = false;
  // The limits are fixed in world space once: a start at x 10 with limits 2 and 3 gives a patrol
  // from 8 to 13, and later pushes do not shift it.
  const float x = o.position().x;
  _patrolLimitLeft = x - patrolLimitLeft;
  _patrolLimitRight = x + patrolLimitRight;
  if (animBase) speedId_ = animBase->ParameterId("speed", AnimatorController::ParameterType::Float);
  // A data problem is only logged; the enemy still runs.
  if (std::string problem = DataProblem(); !problem.empty()) Log::Error("EnemyAI on '" + o.Path() + "': " + problem);
}

std::string EnemyAI::DataProblem() const {
  // The layer mask matters only to enemies that use the look-ahead line, so a plain walker may
  // leave it empty.
  const bool looks = isUseProjectile || moveFastWhenDetectPlayer;
  return FirstProblem({
      KindProblem<Projectile>("projectile", projectile, "Projectile"),
      isUseProjectile && !projectile ? "field 'projectile': isUseProjectile is on but no projectile is given" : "",
      isUseProjectile && !PointSpawn ? "field 'PointSpawn': isUseProjectile is on but no muzzle is given" : "",
      looks && detectLayer.value == 0 ? "field 'detectLayer': the look-ahead line sees no layer" : "",
  });
}

void EnemyAI::Update() {
  if (animBase) animBase->SetFloat(speedId_, std::fabs(velocity.x));
  GameManager* game = GameManager::Instance.get();
  if (game && game->State == GameState::Finish) {
    SetEnabled(false);
    return;
  }
  // The dead are exempt so that a death animation plays on during the player's skill. The animator
  // is set every frame, which also switches it back on when the skill ends.
  const bool frozen = !isDead_ && PlayerFreezesTime();
  if (animBase) animBase->SetEnabled(!frozen);
  if (frozen || !isPlaying_ || isSocking_) return;
  // The countdown rests during a shot. With fireRate 1, the next trigger comes no sooner than one
  // second after FinishShooting.
  if (!isAttacking) _fireIn -= Time::deltaTime();
  // Clearing allowMoving keeps this branch from scheduling the turn again on the next frame. The
  // cancel is needed because a turn postponed by a shot may still be pending when FinishShooting
  // allows walking; both would run and turn the enemy back around.
  if (allowMoving && !isAttacking && MustTurn()) {
    allowMoving = false;
    CancelInvoke();
    Invoke("ChangeDirection", waitingBeforeChangeDirection);
  }
  if (!isAttacking && isUseProjectile && _fireIn <= 0 && isDetectPlayerAHead()) {
    isAttacking = true;
    allowMoving = false;
    _fireIn = fireRate;
    if (animBase) animBase->SetTrigger("shoot");
  }
}

// Only the limit on the walking side counts. With limits 8 and 13, an enemy at 13.1 turns when
// heading right, but once it heads left it can walk back in.
bool EnemyAI::MustTurn() const {
  const float x = gameObject().position().x;
  const bool right = _direction.x > 0;
  if (right ? x > _patrolLimitRight : x <= _patrolLimitLeft) return true;
  if (!controller) return false;
  const CollisionInfo& c = controller->collisions;
  if (right ? c.right : c.left) return true;
  // The ledge test needs ground underfoot, so an enemy in the air does not turn for lack of ground
  // ahead.
  return c.below && !ignoreCheckGroundAhead && !controller->isGrounedAhead(right);
}

bool EnemyAI::isDetectPlayerAHead() const {
  const Vec3 p = gameObject().position();
  // The line slopes down to foot height: from (0, 0) facing left with distance 5, it runs from (0,
  // 0.5) to (-5, 0).
  const Vec2 from{p.x, p.y + kLookAheadHeight};
  const Vec2 to = Vec2{p.x, p.y} + _direction * movingDetectPlayerDistance;
  return Physics::Linecast(from, to, detectLayer).has_value();
}

void EnemyAI::AnimShoot() {
  if (isDead_ || !projectile) return;
  SceneObject* muzzle = PointSpawn ? PointSpawn.get() : &gameObject();
  // The shot is spawned inactive and activated only after Initialize, so it never runs without its
  // owner and direction.
  SceneObject* shot = Pool::Spawn(*projectile, muzzle->position(), false);
  auto* bullet = shot ? shot->GetComponent<Projectile>() : nullptr;
  if (!bullet) {
    Log::Error("EnemyAI on '" + gameObject().Path() + "': projectile has no Projectile");
    return;
  }
  shot->SetLocalEulerAngles({0, 0, 0});
  bullet->Initialize(&gameObject(), _direction, {0, 0}, false, false, -1, -1);
  shot->SetActive(true);
  SoundManager::PlaySfx(fireSound);
  Invoke("FinishShooting", kShotLasts);
}

void EnemyAI::FinishShooting() {
  isAttacking = false;
  allowMoving = true;
}

void EnemyAI::ChangeDirection() {
  // A turn that falls due during a shot is put off by another full wait, so the shot leaves in the
  // direction it was aimed.
  if (isAttacking) {
    Invoke("ChangeDirection", waitingBeforeChangeDirection);
    return;
  }
  _direction = -_direction;
  allowMoving = true;
  Vec3 s = gameObject().localScale();
  s.x = -s.x;
  gameObject().SetLocalScale(s);
}

void EnemyAI::LateUpdate() {
  // This comes before the game-state and skill checks, so a falling body keeps dropping whatever
  // they say.
  if (isDead_) {
    if (dieBehavior == DIEBEHAVIOR::FALLOUT) FallOut();
    return;
  }
  GameManager* game = GameManager::Instance.get();
  if (!game || game->State != GameState::Playing || PlayerFreezesTime()) return;
  if (isPlaying_)
    Walk();
  else if (isPushedBack_)
    MoveBody();  // the push of a hit carries it back, walls and ground still in the way
}

void EnemyAI::Walk() {
  const float dt = Time::deltaTime();
  float target = 0, animSpeed = 1;
  if (!isSocking_) {
    // With moveSpeed 3 and a multiple of 2, an enemy heading left aims for -3, or -6 when it sees
    // something ahead.
    target = _direction.x * moveSpeed;
    if (moveFastWhenDetectPlayer && isDetectPlayerAHead()) {
      target *= moveFastMultiple;
      animSpeed = 2;
    }
  }
  if (animBase) animBase->speed = animSpeed;
  const bool grounded = controller && controller->collisions.below;
  velocity.x = SmoothDamp(velocity.x, target, velocityXSmoothing, grounded ? kSmoothingGrounded : kSmoothingAirborne, dt);
  // Zeroed after the smoothing, so the enemy stops at once instead of sliding past the limit or
  // ledge. Gravity still acts through MoveBody.
  if (!allowMoving) velocity.x = 0;
  MoveBody();
}

void EnemyAI::MoveBody() {
  const float dt = Time::deltaTime();
  velocity.y -= gravity * dt;
  if (!controller) {
    gameObject().Translate(velocity * dt);
    return;
  }
  controller->Move(velocity * dt);
  // Without this reset, gravity would keep adding up while standing, and the enemy would drop off
  // a ledge at that stored speed.
  if (controller->collisions.above || controller->collisions.below) velocity.y = 0;
}

void EnemyAI::FallOut() {
  FallOutStep(velocity, gameObject());
}

void EnemyAI::SetForce(float x, float y) {
  velocity = {x, y, 0};
}

void EnemyAI::DestroyObject() {
  Destroy(gameObject());
}

INKBLADE_COMPONENT(EnemyAI)
