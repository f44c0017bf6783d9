// The movement of a configurable ground enemy, after the frame's timed sequences: walking with its
// smoothed speed and gravity, the parachute glide, swimming and flying toward the player, the fall of a
// body that drops out of the level, and the attack chosen once it has moved.
#include <algorithm>
#include <cmath>

#include "core/GameManager.h"
#include "enemies/SmartEnemyGrounded.h"
#include "engine/base/Time.h"
#include "player/Player.h"

using namespace engine;

namespace {
constexpr float kFallOutGravity = 35;
constexpr float kSmoothingGrounded = 0.1f, kSmoothingAirborne = 0.2f;  // seconds
constexpr float kAttackLineUp = 0.3f;  // a swimmer or flier attacks once this close to its aim in x

Player* ThePlayer() {
  GameManager* game = GameManager::Instance.get();
  return game ? game->Player.get() : nullptr;
}
}  // namespace

void SmartEnemyGrounded::LateUpdate() {
  GameManager* game = GameManager::Instance.get();
  if (!game || game->State != GameState::Playing || TimeStoppedForMe()) return;
  if (!isPlaying_ || isSocking_ || Shocked()) {
    if (isDead_ && dieBehavior == DIEBEHAVIOR::FALLOUT)
      Fall();
    else
      velocity = {};
    return;
  }
  Player* player = ThePlayer();
  if (!player || !player->isPlaying()) return;
  const float dt = Time::deltaTime();
  Walk(dt);
  if (enemyType == ENEMYTYPE::INWATER || enemyType == ENEMYTYPE::FLY) {
    if (isPlayerDetected_)
      SwimOrFly();
    else if (gravity == 0)
      velocity.y = 0;  // patrols level: no drift left over from a chase
    if (enemyType == ENEMYTYPE::INWATER) KeepUnderSurface(dt);
  }
  if (isStopping_) velocity = {};
  const bool grounded = controller && controller->collisions.below;
  if (onlyMoveWhenGrounded && !grounded) velocity.x = 0;
  if (controller)
    controller->Move(velocity * dt);
  else
    gameObject().Translate(velocity * dt);
  CountStanding(dt);
  if (controller && (controller->collisions.above || controller->collisions.below)) velocity.y = 0;
  if (controller && controller->collisions.below) Parachute(false);
  AttackOrAutoThrow();
}

// A body that drops out of the level passes through everything.
void SmartEnemyGrounded::Fall() {
  const float dt = Time::deltaTime();
  velocity.y -= kFallOutGravity * dt;
  gameObject().Translate(velocity * dt);
}

void SmartEnemyGrounded::Walk(float dt) {
  const bool grounded = controller && controller->collisions.below;
  if (isWaiting)
    velocity.x = 0;
  else
    velocity.x = SmoothDamp(velocity.x, _direction.x * moveSpeed, velocityXSmoothing,
                            grounded ? kSmoothingGrounded : kSmoothingAirborne, dt);
  velocity.y -= gravity * dt;
  if (isParachute) velocity = velocity * parachuteSpeedPercent;  // settles at a slow glide
  const bool wallRight = controller && controller->collisions.right;
  const bool wallLeft = controller && controller->collisions.left;
  const bool intoWall = isPlayerDetected_ && ((velocity.x > 0 && wallRight) || (velocity.x < 0 && wallLeft));
  if (enemyState != ENEMYSTATE::WALK || Frozen() || intoWall) velocity.x = 0;
}

// Toward a point beside and above the player, on the side the enemy comes from.
void SmartEnemyGrounded::SwimOrFly() {
  if (enemyState == ENEMYSTATE::RUSHINTOPLAYER) {
    const Vec2 rush = rushIntoPlayerDirection * rushIntoPlayerSpeed;
    velocity = {rush.x, rush.y, 0};
    return;
  }
  if (enemyState != ENEMYSTATE::WALK) {
    velocity = {};
    return;
  }
  const Vec3 self = gameObject().position(), player = ThePlayer()->gameObject().position();
  const float side = isFacingRight() ? -1.f : 1.f;
  const Vec2 target{player.x + std::fabs(chasingOffset.x) * side, player.y + chasingOffset.y};
  const Vec2 toTarget = target - Vec2{self.x, self.y};
  const Vec2 heading = toTarget.Length() < 1e-5f ? Vec2{} : toTarget.Normalized();
  velocity = {heading.x * moveSpeed, heading.y * moveSpeed, 0};
  allowCheckAttack = std::fabs(self.x - target.x) < kAttackLineUp;
}

// A swimmer never rises above its limit under its own power, not even by the last step's overshoot.
void SmartEnemyGrounded::KeepUnderSurface(float dt) {
  if (velocity.y <= 0) return;
  const float room = waterLimitUp - gameObject().position().y;
  velocity.y = room <= 0 || dt <= 0 ? 0 : std::min(velocity.y, room / dt);
}

void SmartEnemyGrounded::CountStanding(float dt) {
  if (isPlayerDetected_ && velocity.x == 0 && enemyState == ENEMYSTATE::IDLE) {
    countingStanding += dt;
    if (countingStanding >= dismissPlayerWhenStandSecond) DismissDetectPlayer();
  } else {
    countingStanding = 0;
  }
}

void SmartEnemyGrounded::AttackOrAutoThrow() {
  if (isPlayerDetected_ && allowCheckAttack) {
    CheckAttack();
    return;
  }
  IEnemyThrowAttack* thrower = Thrower();
  if (attackType != ATTACKTYPE::THROW || !thrower || !thrower->throwsAuto() || !ThrowReady()) return;
  SetEnemyState(ENEMYSTATE::ATTACK);
  if (thrower->CheckPlayer()) {
    thrower->Action();
    AnimSetTrigger("throw");
  } else {
    BackToWalkWhenIdle(thrower->isAttacking());
  }
}
