/*
 * Splits the enemy's frame in two: Update decides and LateUpdate moves. Update runs down the
 * attack counter, then Patrol sets isWaiting and turns the enemy, and LookAndAttack sets
 * isDetectingPlayer and calls the weapon code. LateUpdate reads those flags to hold still, chase,
 * wait above a hidden player or patrol. Patrol judges walls and ledges from the collision flags on
 * the controller, which PatrolMove's Move works with. Apart from a dead body falling out, both
 * halves idle until FirstFrameSequence, launched by Start, has set isPlaying_.
 */
#include "enemies/EnemyGrounded.h"

#include <cmath>

#include "core/GameManager.h"
#include "enemies/CheckTargetHelper.h"
#include "enemies/EnemyForce.h"
#include "enemies/HealthBarEnemyNew.h"
#include "engine/base/Layers.h"
#include "engine/base/Time.h"
#include "engine/object/FieldCodec.h"
#include "engine/object/Object.h"
#include "player/Player.h"

using namespace engine;

namespace {
// Time to ease into the patrol speed; the longer airborne value makes the enemy respond more
// slowly off the ground.
constexpr float kSmoothingGrounded = 0.1f, kSmoothingAirborne = 0.2f;  // seconds
constexpr float kWaitAboveHiddenPlayer = 5;                            // units

// Null when there is no game manager or no player, so callers must check before using it.
Player* ThePlayer() {
  GameManager* game = GameManager::Instance.get();
  return game ? game->Player.get() : nullptr;
}
bool PlayerPlaying() {
  Player* player = ThePlayer();
  return player && player->isPlaying();
}
// The layer number is looked up once and kept. If no such layer exists, the player never counts as
// hidden.
bool PlayerHidden() {
  static const std::optional<int> hiding = Layers::NameToLayer("HidingZone");
  Player* player = ThePlayer();
  return player && hiding && player->gameObject().layer() == *hiding;
}
}  // namespace

[[maybe_unused]] static const bool kWeaponNames = DeclareEnum<EnemyGrounded::WeaponsType>(
    {{"None", EnemyGrounded::WeaponsType::None},
     {"Melee", EnemyGrounded::WeaponsType::Melee},
     {"Fire", EnemyGrounded::WeaponsType::Fire},
     {"Throw", EnemyGrounded::WeaponsType::Throw},
     {"FireProjectileObj", EnemyGrounded::WeaponsType::FireProjectileObj},
     {"Spawn", EnemyGrounded::WeaponsType::Spawn}});

void EnemyGrounded::Declare(TypeBuilder<EnemyGrounded>& t) {
  t.Field("gravity", &EnemyGrounded::gravity);
  t.Field("moveSpeed", &EnemyGrounded::moveSpeed).Min(0);
  t.Field("waitingTurn", &EnemyGrounded::waitingTurn).Min(0);
  t.Field("sockingTime", &EnemyGrounded::sockingTime).Min(0);
  t.Field("BonusItem", &EnemyGrounded::BonusItem);
  t.Field("HurtEffect", &EnemyGrounded::HurtEffect);
  t.Field("DestroyEffect", &EnemyGrounded::DestroyEffect);
  t.Field("isAllowChasingPlayer", &EnemyGrounded::isAllowChasingPlayer);
  t.Field("isChasing", &EnemyGrounded::isChasing);
  t.Field("canBeFallDown", &EnemyGrounded::canBeFallDown);
  t.Field("dieBehavior", &EnemyGrounded::dieBehavior);
  // At least 1, because currentHealth is filled from it and would otherwise start at zero.
  t.Field("health", &EnemyGrounded::health).Min(1);
  t.Field("healthBarOffset", &EnemyGrounded::healthBarOffset);
  t.Field("doPatrol", &EnemyGrounded::doPatrol);
  t.Field("localLimitLeft", &EnemyGrounded::localLimitLeft).Min(0);
  t.Field("localLimitRight", &EnemyGrounded::localLimitRight).Min(0);
  t.Field("attackType", &EnemyGrounded::attackType);
  t.Field("attackOnStart", &EnemyGrounded::attackOnStart);
  t.Field("checkTargetHelper", &EnemyGrounded::checkTargetHelper);
  t.Field("attackRate", &EnemyGrounded::attackRate).Min(0);
  t.Field("meleePoint", &EnemyGrounded::meleePoint);
  t.Field("meleeAttackZone", &EnemyGrounded::meleeAttackZone).Min(0);
  t.Field("meleeAttackCheckPlayer", &EnemyGrounded::meleeAttackCheckPlayer).Min(0);
  t.Field("meleeDamage", &EnemyGrounded::meleeDamage);
  t.Field("rangePoint", &EnemyGrounded::rangePoint);
  t.Field("rangeprojectile", &EnemyGrounded::rangeprojectile);
  t.Field("bulletDamage", &EnemyGrounded::bulletDamage);
  t.Field("bulletSpeed", &EnemyGrounded::bulletSpeed);
  t.Field("angleThrow", &EnemyGrounded::angleThrow);
  t.Field("throwForce", &EnemyGrounded::throwForce);
  t.Field("throwPosition", &EnemyGrounded::throwPosition);
  t.Field("_Grenade", &EnemyGrounded::_Grenade);
  t.Field("spawnPoint", &EnemyGrounded::spawnPoint);
  t.Field("spawnObj", &EnemyGrounded::spawnObj);
  t.Field("maxSpawnActive", &EnemyGrounded::maxSpawnActive).Min(0);
  t.Field("chaseSpeed", &EnemyGrounded::chaseSpeed).Min(0);
  t.Field("offsetPlayerY", &EnemyGrounded::offsetPlayerY);
  t.Field("finishDistance", &EnemyGrounded::finishDistance).Min(0);
  t.Field("soundRangAttack", &EnemyGrounded::soundRangAttack);
  t.Field("soundSpawnttack", &EnemyGrounded::soundSpawnttack);
  t.Field("hurtSound", &EnemyGrounded::hurtSound);
  t.Field("deadSound", &EnemyGrounded::deadSound);
  t.Field("hurtSoundVolume", &EnemyGrounded::hurtSoundVolume).Min(0);
  t.Field("deadSoundVolume", &EnemyGrounded::deadSoundVolume).Min(0);
  t.Op("AnimFire", &EnemyGrounded::AnimFire);
  t.Op("AnimSpawn", &EnemyGrounded::AnimSpawn);
  t.Op("DestroyObject", &EnemyGrounded::DestroyObject);
}

void EnemyGrounded::Start() {
  StartCoroutine(FirstFrameSequence());
}

// Setup is a coroutine because its last step has to wait for the next frame.
Task EnemyGrounded::FirstFrameSequence() {
  SceneObject& o = gameObject();
  controller = o.GetComponent<Controller2D>();
  animator = o.GetComponent<Animator>();
  // A helper assigned in the data wins over one found on the object.
  if (!checkTargetHelper) checkTargetHelper = o.GetComponent<CheckTargetHelper>();
  if (attackType == WeaponsType::FireProjectileObj)
    smartProjectileAttack = dynamic_cast<Component*>(o.GetComponent<ISmartProjectileAttack>());
  currentHealth = health;
  healthBar = HealthBarEnemyNew::CreateFor(o, healthBarOffset);
  // Every walker starts the way it faces, so its patrol and its look agree after each turn.
  _direction = std::fabs(o.localEulerAngles().y) < 1e-3f ? Vec2{1, 0} : Vec2{-1, 0};
  // The counter starts full, so attackRate seconds of Update must pass before it runs out.
  attackRateCounter = attackRate;
  const float x = o.position().x;
  // The limits are fixed around the starting place: a start at x = 10 with 3 on both sides gives 7
  // and 13, wherever the enemy goes later.
  limitLeft = x - localLimitLeft;
  limitRight = x + localLimitRight;
  isPlaying_ = true;
  isSocking_ = false;
  isChasing = false;
  if (animator) speedId_ = animator->ParameterId("speed", AnimatorController::ParameterType::Float);
  co_await NextFrame();
  if (controller) controller->collisions.faceDir = -1;
}

void EnemyGrounded::Update() {
  if (!isPlaying_ || isStop) return;
  if (animator) animator->SetFloat(speedId_, std::fabs(velocity.x));
  if (SceneObject* bar = healthBar ? healthBar->object() : nullptr) {
    const Vec3 s = bar->localScale();
    // The bar takes the sign of the body's x scale and keeps its own size: body -1 and bar 0.5
    // give -0.5. Only scale mirroring, as in Chase, matters here; Flip rotates the body instead.
    const float x = gameObject().localScale().x < 0 ? -std::fabs(s.x) : std::fabs(s.x);
    if (x != s.x) bar->SetLocalScale({x, s.y, s.z});
  }
  // Counted before the stun check below, so a stunned enemy's attack still recharges.
  attackRateCounter -= Time::deltaTime();
  // Returning here also freezes a pause in progress, as Patrol is what advances waitingTime.
  if (isSocking_ || !PlayerPlaying()) {
    velocity.x = 0;
    return;
  }
  Patrol();
  LookAndAttack();
}

// A turn takes several frames: one sets isWaiting, later ones add up the time, and the one that
// reaches waitingTurn flips. With waitingTurn 0.5 and 0.25 s frames, the flip comes on the second
// frame after the obstacle was noticed.
void EnemyGrounded::Patrol() {
  if (isWaiting) {
    waitingTime += Time::deltaTime();
    if (waitingTime >= waitingTurn) {
      isWaiting = false;
      waitingTime = 0;
      Flip();
    }
    return;
  }
  if (WallAhead() || LedgeAhead() || (doPatrol && PastLimit())) isWaiting = true;
}

bool EnemyGrounded::WallAhead() const {
  if (!controller) return false;
  const CollisionInfo& c = controller->collisions;
  return (_direction.x > 0 && c.right) || (_direction.x < 0 && c.left);
}

// Ground underfoot is required, since in mid-air there is none ahead either and the enemy would
// pause to turn while falling.
bool EnemyGrounded::LedgeAhead() const {
  if (canBeFallDown || !controller) return false;
  return controller->collisions.below && !controller->isGrounedAhead(velocity.x > 0);
}

// Only the limit it faces counts. At 13.1 with a limit of 13 it is past while facing right, but
// not after the flip, so it can walk back without pausing again.
bool EnemyGrounded::PastLimit() const {
  const float x = gameObject().position().x;
  return (_direction.x > 0 && x > limitRight) || (_direction.x < 0 && x < limitLeft);
}

// With attackOnStart the sight check is skipped: the attack gets a null target and
// isDetectingPlayer is left as it is, so attacking does not by itself stop the walk. Otherwise a
// seen target sets the flag, which holds the enemy still in LateUpdate.
void EnemyGrounded::LookAndAttack() {
  SceneObject* target = nullptr;
  if (!attackOnStart) {
    if (attackType == WeaponsType::None || isSocking_ || !checkTargetHelper) return;
    target = checkTargetHelper->CheckTarget(_direction.x < 0 ? -1 : 1);
    isDetectingPlayer = target != nullptr;
    if (!isDetectingPlayer) return;
  }
  DoAttack(target);
}

// Direction and rotation must change together: an angle of 0 goes with facing right and 180 with
// left, the same pairing FirstFrameSequence sets up.
void EnemyGrounded::Flip() {
  _direction = -_direction;
  Vec3 angles = gameObject().localEulerAngles();
  angles.y = std::fabs(angles.y) < 1e-3f ? 180.f : 0.f;
  gameObject().SetLocalEulerAngles(angles);
}

void EnemyGrounded::SetForce(float x, float y) {
  SetEnemyForce(velocity, controller.get(), gameObject(), x, y);
}

void EnemyGrounded::LateUpdate() {
  // Tested first, so a dead body keeps dropping even while movement is stopped or the game is not
  // in play.
  if (isDead_ && dieBehavior == DIEBEHAVIOR::FALLOUT) {
    FallOut();
    return;
  }
  GameManager* game = GameManager::Instance.get();
  if (isStop || !game || game->State != GameState::Playing) return;
  if (!isPlaying_ || isSocking_ || isDetectingPlayer || !PlayerPlaying()) return;
  // A chase takes precedence over waiting, and isChasing has no effect unless chasing is allowed.
  if (isChasing && isAllowChasingPlayer)
    Chase();
  else if (detectToWaiting)
    WaitAboveHiddenPlayer();
  else
    PatrolMove();
}

void EnemyGrounded::FallOut() {
  FallOutStep(velocity, gameObject());
}

// Sets the position directly, so walls do not stop it. At speed 3 and a 0.1 s frame the step is
// 0.3: from 3 units away it covers a tenth of the way, from 0.2 it lands exactly on the point.
// That branch also avoids dividing by a zero distance.
void EnemyGrounded::MoveToward(Vec3 point, float speed) {
  const Vec3 self = gameObject().position();
  const Vec3 to = point - self;
  const float step = speed * Time::deltaTime(), distance = to.Length();
  gameObject().SetPosition(distance <= step ? point : self + to * (step / distance));
}

// Needs a player: LateUpdate has checked PlayerPlaying before calling this.
void EnemyGrounded::Chase() {
  SceneObject& player = ThePlayer()->gameObject();
  if (PlayerHidden()) {
    isChasing = false;
    // An enemy without gravity goes to hover over the spot where the player vanished, remembered
    // once; one with gravity returns to its patrol.
    if (gravity == 0) {
      detectToWaiting = true;
      waitingAfterPlayerGoHidingZone = player.position() + Vec3{0, kWaitAboveHiddenPlayer, 0};
    } else {
      Vec3 s = gameObject().localScale();
      const float away = velocity.x >= 0 ? 1.f : -1.f;  // faces the way it was going
      s.x = std::fabs(s.x) * away;
      gameObject().SetLocalScale(s);
    }
    return;
  }
  const Vec3 target = player.position() + Vec3{0, offsetPlayerY, 0};
  const Vec3 self = gameObject().position();
  // Measured to the player, not to the raised target. Within this distance the enemy keeps both
  // its place and its facing.
  if ((player.position() - self).Length() <= finishDistance) return;
  MoveToward(target, chaseSpeed);
  _directionFace = target.x < self.x ? -1.f : 1.f;
  Vec3 s = gameObject().localScale();
  s.x = std::fabs(s.x) * _directionFace;
  gameObject().SetLocalScale(s);
}

// Once the player leaves hiding, the chase resumes on the next LateUpdate.
void EnemyGrounded::WaitAboveHiddenPlayer() {
  MoveToward(waitingAfterPlayerGoHidingZone, chaseSpeed);
  if (!PlayerHidden()) {
    detectToWaiting = false;
    isChasing = true;
  }
}

void EnemyGrounded::PatrolMove() {
  const float dt = Time::deltaTime();
  const bool grounded = controller && controller->collisions.below;
  if (isWaiting)
    velocity.x = 0;
  else
    velocity.x = SmoothDamp(velocity.x, _direction.x * moveSpeed, velocityXSmoothing,
                            grounded ? kSmoothingGrounded : kSmoothingAirborne, dt);
  // Fall speed builds up each frame: gravity 35 over 0.02 s adds 0.7 units/s.
  velocity.y -= gravity * dt;
  if (isStop) velocity = {};
  if (controller)
    controller->Move(velocity * dt);
  else
    gameObject().Translate(velocity * dt);
  // Must follow the Move, to act on the contacts it found. Without the reset, fall speed would
  // pile up while standing, and after one second the enemy would leave a ledge at 35 units/s.
  if (controller && (controller->collisions.above || controller->collisions.below)) velocity.y = 0;
}

// isStop makes Update return at its top, so the attack counter and any turning pause are held too
// and go on from the same values afterwards.
void EnemyGrounded::IOnStopMovingOn() {
  if (animator) animator->SetEnabled(false);
  isStop = true;
}

void EnemyGrounded::IOnStopMovingOff() {
  if (animator) animator->SetEnabled(true);
  isStop = false;
}

INKBLADE_COMPONENT(EnemyGrounded)
