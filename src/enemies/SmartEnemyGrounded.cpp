/*
 * Decides each frame whether a ground enemy stands, follows the player or patrols, and carries out
 * its attacks, hits and death. Update runs the base update and the animator parameters first, then
 * LookForPlayer, then either the facing branch or Patrol; these share isWaiting, _direction and
 * moveSpeed. CheckAttack picks one attack by attackType and mostly just sets the state and a
 * trigger, while the Anim methods, registered as named operations, perform the shot, throw, strike
 * check or minion call. Hit and KnockBack both go through PushBackSequence, which holds isSocking_
 * for its duration.
 */
#include "enemies/SmartEnemyGrounded.h"

#include <cmath>

#include "core/GameManager.h"
#include "enemies/CheckTargetHelper.h"
#include "enemies/EnemyForce.h"
#include "engine/base/Log.h"
#include "engine/object/Object.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics.h"
#include "player/Player.h"

using namespace engine;

namespace {
constexpr float kMinionCallPause = 2;  // seconds after the minions come out before the next attack

// Null when there is no GameManager or it has no player, so callers must check unless an earlier
// step already has.
Player* ThePlayer() {
  GameManager* game = GameManager::Instance.get();
  return game ? game->Player.get() : nullptr;
}

// Casts from the attack interface across to Component, the form in which the parts are stored; the
// getters below cast back. A missing part stays null throughout.
template <class Part>
Component* PartOf(SceneObject& object) {
  return dynamic_cast<Component*>(object.GetComponent<Part>());
}
}  // namespace

void SmartEnemyGrounded::Declare(TypeBuilder<SmartEnemyGrounded>& t) {
  t.Inherit<Enemy>();
  t.Op("AllowCheckAttack", &SmartEnemyGrounded::AllowCheckAttack);
  t.Op("DisableEnemy", &SmartEnemyGrounded::DisableEnemy);
  t.Op("AnimMeleeAttackStart", &SmartEnemyGrounded::AnimMeleeAttackStart);
  t.Op("AnimMeleeAttackEnd", &SmartEnemyGrounded::AnimMeleeAttackEnd);
  t.Op("AnimThrow", &SmartEnemyGrounded::AnimThrow);
  t.Op("AnimShoot", &SmartEnemyGrounded::AnimShoot);
  t.Op("AnimCallMinion", &SmartEnemyGrounded::AnimCallMinion);
}

void SmartEnemyGrounded::Start() {
  Enemy::Start();
  _direction = isFacingRight() ? Vec2{1, 0} : Vec2{-1, 0};
  const Vec3 p = gameObject().position(), s = gameObject().localScale();
  _startPosition = {p.x, p.y};
  _startScale = {s.x, s.y};
  isPlaying_ = true;
  isSocking_ = false;
  if (controller) controller->collisions.faceDir = 1;
  FindAttackParts();
  // The weapon object is shown only when melee is the chosen attack, even if the melee part is
  // present for another type.
  if (IEnemyMeleeAttack* melee = Melee())
    if (SceneObject* weapon = melee->MeleeObj()) weapon->SetActive(attackType == ATTACKTYPE::MELEE);
  if (anim) {
    using Type = AnimatorController::ParameterType;
    // Resolved once here because Animate uses these ids every frame.
    speedId_ = anim->ParameterId("speed", Type::Float);
    runningId_ = anim->ParameterId("isRunning", Type::Bool);
    parachuteId_ = anim->ParameterId("parachute", Type::Bool);
  }
}

void SmartEnemyGrounded::FindAttackParts() {
  SceneObject& o = gameObject();
  melee_ = PartOf<IEnemyMeleeAttack>(o);
  range_ = PartOf<IEnemyRangeAttack>(o);
  throw_ = PartOf<IEnemyThrowAttack>(o);
  minion_ = PartOf<IEnemyCallMinion>(o);
  bomber_ = PartOf<IEnemyBomberAttack>(o);
}

// dynamic_cast of a null pointer gives null, so for this getter and the four after it a caller
// needs to test only the result.
IEnemyMeleeAttack* SmartEnemyGrounded::Melee() const {
  return dynamic_cast<IEnemyMeleeAttack*>(melee_.get());
}
IEnemyRangeAttack* SmartEnemyGrounded::Range() const {
  return dynamic_cast<IEnemyRangeAttack*>(range_.get());
}
IEnemyThrowAttack* SmartEnemyGrounded::Thrower() const {
  return dynamic_cast<IEnemyThrowAttack*>(throw_.get());
}
IEnemyCallMinion* SmartEnemyGrounded::Minion() const {
  return dynamic_cast<IEnemyCallMinion*>(minion_.get());
}
IEnemyBomberAttack* SmartEnemyGrounded::Bomber() const {
  return dynamic_cast<IEnemyBomberAttack*>(bomber_.get());
}

// A dead enemy is left out, so its animator keeps running while the player's skill has everyone
// else stopped.
bool SmartEnemyGrounded::TimeStoppedForMe() const {
  Player* player = ThePlayer();
  return !isDead_ && player && player->isSkillAWorking;
}

void SmartEnemyGrounded::Update() {
  if (TimeStoppedForMe()) {
    if (anim) anim->SetEnabled(false);
    // Leaving before Enemy::Update skips the base update too, not just the decisions below.
    return;
  }
  if (anim && !Frozen()) anim->SetEnabled(true);  // a frozen pose holds until the thaw
  Enemy::Update();
  Animate();
  Player* player = ThePlayer();
  if (!isPlaying_ || isSocking_ || !player || !player->isPlaying() || Shocked()) {
    // Only the horizontal speed is cleared; the vertical speed is left alone. Detection is not
    // updated in this state either, so a detected player stays detected.
    velocity.x = 0;
    return;
  }
  LookForPlayer();
  // An enemy with no move speed still notices and loses the player above, but does not turn or
  // patrol from here.
  if (moveSpeed <= 0) return;
  if ((isPlayerDetected_ && enemyState == ENEMYSTATE::WALK) || allowLookAtPlayer_ || isParachute) {
    FacePlayer();
    // Worked out afresh each frame, so the wait ends as soon as the way is clear. Unlike Patrol,
    // this branch never turns round at a wall or ledge.
    isWaiting = WallAhead() || LedgeAhead();
    return;
  }
  Patrol();
}

void SmartEnemyGrounded::Animate() {
  if (!anim) return;
  anim->SetFloat(speedId_, std::fabs(velocity.x));
  // The comparison is strict: with walkSpeed 2, moving at 2 is a walk and at 3 a run, in either
  // direction.
  anim->SetBool(runningId_, walkSpeed < std::fabs(velocity.x));
  anim->SetBool(parachuteId_, isParachute);
}

// Update returns earlier when there is no player, so the pointer is used unchecked here. Once
// detected, the player is lost only by hiding or by distance; checkTarget is not asked again.
void SmartEnemyGrounded::LookForPlayer() {
  Player* player = ThePlayer();
  if (isPlayerDetected_) {
    const Vec3 self = gameObject().position(), target = player->gameObject().position();
    if (player->isSkillHidingWorking || (target - self).Length() > dismissPlayerDistance)
      DismissDetectPlayer();
    return;
  }
  if (checkTarget && checkTarget->isActiveAndEnabled() && checkTarget->CheckTarget(isFacingRight() ? 1 : -1))
    DetectPlayer(delayAttackWhenDetectPlayer);
}

void SmartEnemyGrounded::FacePlayer() {
  Player* player = ThePlayer();
  if (!player) return;
  const float self = gameObject().position().x, target = player->gameObject().position().x;
  // Equal x positions satisfy neither half, so it does not flip back and forth when level with the
  // player.
  if ((isFacingRight() && target < self) || (!isFacingRight() && target > self)) Flip();
}

bool SmartEnemyGrounded::WallAhead() const {
  if (!controller) return false;
  const CollisionInfo& c = controller->collisions;
  // Contact counts only on the side it is heading for, so after turning away from a wall it is
  // free to leave.
  return (_direction.x > 0 && c.right) || (_direction.x < 0 && c.left);
}

bool SmartEnemyGrounded::LedgeAhead() const {
  if (canBeFallDown || !controller) return false;
  // Without ground below, the answer is no; otherwise every moment in the air would look like a
  // ledge and make it wait.
  return controller->collisions.below && !controller->isGrounedAhead(isFacingRight());
}

void SmartEnemyGrounded::Patrol() {
  if (isWaiting) {
    waitingTime += Time::deltaTime();
    // With waitingTurn 0.5 it stands for half a second, then turns. While a player is detected the
    // time still adds up, but the turn is held back.
    if (waitingTime >= waitingTurn && !isPlayerDetected_) {
      isWaiting = false;
      waitingTime = 0;
      Flip();
    }
    return;
  }
  isWaiting = WallAhead() || LedgeAhead();
  if (isPlayerDetected_ || isWaiting) return;
  const float x = gameObject().position().x;
  // A limit stops it only when facing outward. With the left limit at -3 and x at -3.1, it waits
  // while facing left, then after the flip walks back in.
  isWaiting = (!isFacingRight() && x <= _patrolLimitLeft) || (isFacingRight() && x > _patrolLimitRight);
}

void SmartEnemyGrounded::Flip() {
  // The flag blocks patrol turns as well as turns towards the player. _direction and the base's
  // facing change together here, because WallAhead reads one and LedgeAhead the other.
  if (!useFlipToLookAtPlayer) return;
  _direction = -_direction;
  Enemy::Flip();
}

void SmartEnemyGrounded::CheckAttack() {
  switch (attackType) {
    case ATTACKTYPE::RANGE:
      if (IEnemyRangeAttack* range = Range(); range && range->AllowAction()) {
        FacePlayer();
        SetEnemyState(ENEMYSTATE::ATTACK);
        AnimSetTrigger("shoot");
        // Shooting also counts as noticing the player: this clears isWaiting and applies the speed
        // set by detectPlayerAct.
        DetectPlayer(0);
      }
      break;
    case ATTACKTYPE::MELEE:
      if (IEnemyMeleeAttack* melee = Melee(); melee && melee->AllowAction()) {
        // Looks only the way it already faces; unlike the ranged and throw attacks, melee does not
        // turn towards the player.
        if (melee->CheckPlayer(isFacingRight())) {
          SetEnemyState(ENEMYSTATE::ATTACK);
          melee->Action();
          AnimSetTrigger("melee");
        } else {
          BackToWalkWhenIdle(melee->isAttacking());
        }
      }
      break;
    case ATTACKTYPE::THROW:
      if (IEnemyThrowAttack* thrower = Thrower(); thrower && ThrowReady()) {
        // Set before the player check, so when nobody is in reach the else branch finds ATTACK and
        // returns to WALK, unless a throw is still under way.
        SetEnemyState(ENEMYSTATE::ATTACK);
        if (thrower->CheckPlayer()) {
          FacePlayer();
          thrower->Action();
          AnimSetTrigger("throw");
        } else {
          BackToWalkWhenIdle(thrower->isAttacking());
        }
      }
      break;
    case ATTACKTYPE::CALLMINION:
      if (IEnemyCallMinion* minion = Minion(); minion && minion->CanCallMinion()) CallMinion();
      break;
    case ATTACKTYPE::BOMBER:
      if (IEnemyBomberAttack* bomber = Bomber()) bomber->Attack();
      break;
    case ATTACKTYPE::NONE:
      break;
  }
}

bool SmartEnemyGrounded::ThrowReady() const {
  IEnemyThrowAttack* thrower = Thrower();
  // throwRate is used as a gap in seconds, not a frequency: with a rate of 2 and the last throw at
  // 10, it is ready only after 12.
  return thrower && Time::time() - thrower->lastShoot() > thrower->throwRate();
}

void SmartEnemyGrounded::BackToWalkWhenIdle(bool attacking) {
  if (!attacking && enemyState == ENEMYSTATE::ATTACK) SetEnemyState(ENEMYSTATE::WALK);
}

void SmartEnemyGrounded::CallMinion() {
  AnimSetTrigger("callMinion");
  SetEnemyState(ENEMYSTATE::ATTACK);
  // Attack checks stay off until AnimCallMinion has run and its pause has passed.
  allowCheckAttack = false;
}

void SmartEnemyGrounded::DetectPlayer(float delayChase) {
  isWaiting = false;
  Enemy::DetectPlayer(delayChase);
  switch (detectPlayerAct) {
    case DETECTPLAYER::WalkAndCheckAttack:
      moveSpeed = walkSpeed;
      break;
    case DETECTPLAYER::RunAndCheckAttack:
      moveSpeed = runSpeed;
      break;
    case DETECTPLAYER::RushIntoPlayer:
      // Leaves moveSpeed as it was and only turns off attack checks.
      allowCheckAttack = false;
      break;
    case DETECTPLAYER::Alarm:
      Log::Error("No set Alarm");
      break;
  }
}

void SmartEnemyGrounded::DismissDetectPlayer() {
  Enemy::DismissDetectPlayer();
  switch (dismissDetectPlayerAct) {
    case DISMISSDETECTPLAYER::WalkAndPatrol:
      moveSpeed = walkSpeed;
      break;
    case DISMISSDETECTPLAYER::RunAndPatrol:
      moveSpeed = runSpeed;
      break;
    case DISMISSDETECTPLAYER::Stand:
      // Zero speed makes Update stop before Patrol, so it stays put until a later detection sets a
      // walk or run speed.
      moveSpeed = 0;
      break;
  }
}

void SmartEnemyGrounded::Parachute(bool openParachute) {
  isParachute = openParachute;
  if (SceneObject* chute = parachuteObj.get()) chute->SetActive(openParachute);
}

void SmartEnemyGrounded::Hit() {
  if (!isPlaying_) return;
  Enemy::Hit();
  // The base hit may have killed it; then the hit animation and push are skipped.
  if (isDead_) return;
  AnimSetTrigger("hit");
  if (enemyState == ENEMYSTATE::EATING) {
    SetEnemyState(ENEMYSTATE::WALK);
    AnimSetBool("eating", false);
  }
  PushBack(sockingTime);
}

void SmartEnemyGrounded::KnockBack(Vec2 /*force*/) {
  PushBack(timeShocking);
}

void SmartEnemyGrounded::PushBack(float delay) {
  StartCoroutine(PushBackSequence(delay));
}

// The push follows the way the player faces.
Task SmartEnemyGrounded::PushBackSequence(float delay) {
  isSocking_ = true;
  Player* player = ThePlayer();
  // A mirrored player has a negative x scale: knockBackForce (2, 4) then becomes (-2, 4). Without
  // a player it pushes right.
  const float side = player && player->gameObject().localScale().x < 0 ? -1.f : 1.f;
  SetForce(side * knockBackForce.x, knockBackForce.y);
  if (isDead_) {
    Die();
    co_return;
  }
  co_await WaitForSeconds(delay);
  SetForce(0, 0);
  isSocking_ = false;
  isPlaying_ = true;
}

void SmartEnemyGrounded::SetForce(float x, float y) {
  SetEnemyForce(velocity, controller.get(), gameObject(), x, y);
}

void SmartEnemyGrounded::Die() {
  if (isDead_) return;
  Enemy::Die();
  // Drops pending timed calls, such as the AllowCheckAttack scheduled after a minion call.
  CancelInvoke();
  for (BoxCollider2D* box : gameObject().GetComponents<BoxCollider2D>()) box->SetEnabled(false);
  // A frozen enemy disappears at once and never plays the death animation.
  if (Frozen()) {
    gameObject().SetActive(false);
    return;
  }
  AnimSetTrigger("die");
  if (enemyEffect != ENEMYEFFECT::BURNING) StopAllCoroutines();  // the burn must still remove the body
}

// Call it after Die, not before: unless the enemy is burning, Die can stop a wait already running,
// and the object would not be removed.
void SmartEnemyGrounded::DisableEnemy(float delay) {
  StartCoroutine(DisableSequence(delay));
}

Task SmartEnemyGrounded::DisableSequence(float delay) {
  co_await WaitForSeconds(delay);
  Destroy(gameObject());
}

void SmartEnemyGrounded::AnimMeleeAttackStart() {
  if (IEnemyMeleeAttack* melee = Melee()) melee->Check4Hit();
}
void SmartEnemyGrounded::AnimMeleeAttackEnd() {
  if (IEnemyMeleeAttack* melee = Melee()) melee->EndCheck4Hit();
}
void SmartEnemyGrounded::AnimThrow() {
  if (IEnemyThrowAttack* thrower = Thrower()) thrower->Throw(isFacingRight());
}
void SmartEnemyGrounded::AnimShoot() {
  if (IEnemyRangeAttack* range = Range()) range->Shoot(isFacingRight());
}
void SmartEnemyGrounded::AnimCallMinion() {
  if (IEnemyCallMinion* minion = Minion()) minion->CallMinion(isFacingRight());
  // Scheduled even without a minion part, so attack checks are allowed again either way.
  Invoke("AllowCheckAttack", kMinionCallPause);
}

std::string SmartEnemyGrounded::PlacementProblem() const {
  if (enemyType != ENEMYTYPE::INWATER) return {};
  const Vec3 p = gameObject().position();
  // A small circle cast over zero distance serves as an overlap test at the enemy's position. An
  // empty string means the placement is fine.
  if (Physics::CircleCast({p.x, p.y}, 0.1f, {0, 0}, 0, waterLayer)) return {};
  return "a swimmer (SmartEnemyGrounded.enemyType INWATER) stands outside every water zone of "
         "SmartEnemyGrounded.waterLayer; it would swim with no surface";
}

INKBLADE_COMPONENT(SmartEnemyGrounded)
