/*
 * Carries an enemy from setup through damage to death. Start resolves its components and limits,
 * then hands over to StartBehavior. Hits enter through TakeDamage, which subtracts health and
 * chooses between Hit, BlowUpAtOnce and Die, while burning and shocking drain health from Update
 * through PerFrameDamage. State changes go through SetEnemyState, which can refuse them while the
 * enemy is eating, so isDead_ and isPlaying_ are kept as separate flags.
 */
#include "enemies/Enemy.h"

#include <cmath>
#include <limits>

#include "core/GameManager.h"
#include "core/SoundManager.h"
#include "enemies/CheckTargetHelper.h"
#include "enemies/EnemyCompanions.h"
#include "enemies/HealthBarEnemyNew.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/object/Object.h"
#include "engine/object/Pool.h"
#include "engine/physics/Physics.h"

using namespace engine;

namespace {
/// `damage` truncated toward zero, kept within the range of health (a bomber's blast deals 2^31).
int WholeDamage(float damage) {
  constexpr float kLimit = 2147483520.f;  // the largest float below 2^31
  // Written as a negated comparison so that NaN is caught too, since it fails every comparison.
  // Converting a float outside the range of int is undefined, so such values become the largest
  // int with the matching sign; 12.9 simply becomes 12.
  if (!(std::fabs(damage) < kLimit))
    return damage < 0 ? -std::numeric_limits<int>::max() : std::numeric_limits<int>::max();
  return static_cast<int>(damage);
}

Vec2 Scatter(Vec2 range) {
  return {Random::Range(-range.x, range.x), Random::Range(-range.y, range.y)};
}
}  // namespace

void Enemy::Declare(TypeBuilder<Enemy>& t) {
  t.Field("startAction", &Enemy::startAction);
  t.Field("startBehavior", &Enemy::startBehavior);
  t.Field("attackType", &Enemy::attackType);
  t.Field("detectPlayerAct", &Enemy::detectPlayerAct);
  t.Field("dismissDetectPlayerAct", &Enemy::dismissDetectPlayerAct);
  t.Field("hitBehavior", &Enemy::hitBehavior);
  t.Field("dieBehavior", &Enemy::dieBehavior);
  t.Field("playerDieBehavior", &Enemy::playerDieBehavior);
  t.Field("useFlipToLookAtPlayer", &Enemy::useFlipToLookAtPlayer);
  t.Field("spawnDelay", &Enemy::spawnDelay).Min(0);
  t.Field("enemyType", &Enemy::enemyType);
  t.Field("anim", &Enemy::anim);
  // The minimum matters beyond balance: ShowHealth divides by health.
  t.Field("health", &Enemy::health).Min(1);
  t.Field("gravity", &Enemy::gravity);
  t.Field("walkSpeed", &Enemy::walkSpeed).Min(0);
  t.Field("runSpeed", &Enemy::runSpeed).Min(0);
  t.Field("jumpShowUpForce", &Enemy::jumpShowUpForce);
  t.Field("shieldObj", &Enemy::shieldObj);
  t.Field("onlyMoveWhenGrounded", &Enemy::onlyMoveWhenGrounded);
  t.Field("delayAttackWhenDetectPlayer", &Enemy::delayAttackWhenDetectPlayer).Min(0);
  t.Field("checkTarget", &Enemy::checkTarget);
  t.Field("dismissPlayerDistance", &Enemy::dismissPlayerDistance).Min(0);
  t.Field("dismissPlayerWhenStandSecond", &Enemy::dismissPlayerWhenStandSecond).Min(0);
  t.Field("warningIconDetectPlayer", &Enemy::warningIconDetectPlayer);
  t.Field("chasingOffset", &Enemy::chasingOffset);
  t.Field("rushIntoPlayerSpeed", &Enemy::rushIntoPlayerSpeed).Min(0);
  t.Field("waterLayer", &Enemy::waterLayer);
  t.Field("sockingTime", &Enemy::sockingTime).Min(0);
  t.Field("canBeFallDown", &Enemy::canBeFallDown);
  t.Field("dieFX", &Enemy::dieFX);
  t.Field("hitFX", &Enemy::hitFX);
  t.Field("bloodPuddleFX", &Enemy::bloodPuddleFX);
  t.Field("explosionFX", &Enemy::explosionFX).NotNull();
  t.Field("randomHitPoint", &Enemy::randomHitPoint);
  t.Field("randomBloodPuddlePoint", &Enemy::randomBloodPuddlePoint);
  t.Field("waitingTurn", &Enemy::waitingTurn).Min(0);
  t.Field("patrolLimitLeft", &Enemy::patrolLimitLeft).Min(0);
  t.Field("patrolLimitRight", &Enemy::patrolLimitRight).Min(0);
  t.Field("parachuteSpeedPercent", &Enemy::parachuteSpeedPercent).Min(0);
  t.Field("parachuteObj", &Enemy::parachuteObj);
  t.Field("healthBarOffset", &Enemy::healthBarOffset);
  t.Field("canBeFreeze", &Enemy::canBeFreeze);
  t.Field("timeFreeze", &Enemy::timeFreeze).Min(0);
  t.Field("dieFrozenFX", &Enemy::dieFrozenFX);
  t.Field("canBeBurn", &Enemy::canBeBurn);
  t.Field("timeBurn", &Enemy::timeBurn).Min(0);
  t.Field("canBeShock", &Enemy::canBeShock);
  t.Field("timeShocking", &Enemy::timeShocking).Min(0);
  t.Field("soundDetectPlayer", &Enemy::soundDetectPlayer).NotNull();
  t.Field("soundHit", &Enemy::soundHit).NotNull();
  t.Field("soundDie", &Enemy::soundDie).NotNull();
  t.Field("soundDieBlow", &Enemy::soundDieBlow).NotNull();
  t.Field("soundSpawn", &Enemy::soundSpawn).NotNull();
  t.Field("soundRushToPlayerAttack", &Enemy::soundRushToPlayerAttack);
  t.Op("FinishSpawning", &Enemy::FinishSpawning);
  t.Op("LookAtPlayer", &Enemy::LookAtPlayer);
}

void Enemy::OnEnable() {
  isPlaying_ = true;
}

void Enemy::Start() {
  controller = gameObject().GetComponent<Controller2D>();
  currentHealth = health;
  moveSpeed = walkSpeed;
  const float startX = gameObject().position().x;
  // The patrol fields are distances from the starting point, turned here into world x positions:
  // starting at 10 with 3 to the left and 4 to the right gives 7 and 14. Moving the enemy later
  // does not move these limits.
  _patrolLimitLeft = startX - patrolLimitLeft;
  _patrolLimitRight = startX + patrolLimitRight;
  if (enemyType == ENEMYTYPE::FLY) {
    // A flyer gets neither the controller's physics nor gravity, whatever its data says.
    if (controller) controller->HandlePhysic = false;
    gravity = 0;
  }
  CreateHealthBar();
  if (!anim) anim = gameObject().GetComponent<Animator>();
  // The component is looked up by its interface, then cast to Component so that it can be switched
  // off until needed. A null result passes through the cast as null.
  shakingHelper = dynamic_cast<Component*>(gameObject().GetComponent<IShakingHelper>());
  if (shakingHelper) shakingHelper->SetEnabled(false);
  if (!checkTarget) checkTarget = gameObject().GetComponent<CheckTargetHelper>();
  if (enemyType == ENEMYTYPE::INWATER) FindWaterLimit();
  ShowWarningIcon(false);
  // Comes last so that the starting behaviour finds health, limits, animator and sensor already
  // set.
  StartBehavior();
}

void Enemy::CreateHealthBar() {
  healthBar = HealthBarEnemyNew::CreateFor(gameObject(), healthBarOffset);
}

void Enemy::FindWaterLimit() {
  const Vec3 p = gameObject().position();
  // The zero-length cast finds water overlapping a small circle at the enemy's position. The limit
  // lies one unit below the surface, so a zone whose top is at 4 gives 3. Without water,
  // waterLimitUp keeps its earlier value.
  auto hit = Physics::CircleCast({p.x, p.y}, 0.1f, {0, 0}, 0, waterLayer);
  if (hit && hit->collider)
    waterLimitUp = hit->collider->bounds().max.y - 1;
  else
    Log::Error("YOU NEED PLACE THIS: " + gameObject().name + " TO A WATER ZONE");
}

void Enemy::Update() {
  if (enemyEffect == ENEMYEFFECT::BURNING) PerFrameDamage(damageBurningPerFrame);
  if (enemyEffect == ENEMYEFFECT::SHOKING) PerFrameDamage(damageShockingPerFrame);
  FollowFacingWithBar();
}

void Enemy::FollowFacingWithBar() {
  SceneObject* bar = healthBar ? healthBar->object() : nullptr;
  if (!bar) return;
  const Vec3 scale = bar->localScale();
  // Gives the bar's x scale the sign of the enemy's while keeping its size; an enemy scale of 0
  // counts as negative. The scale is written only when x or z has to change.
  const float x = gameObject().localScale().x <= 0 ? -std::fabs(scale.x) : std::fabs(scale.x);
  if (x != scale.x || scale.z != 0) bar->SetLocalScale({x, scale.y, 0});
}

void Enemy::PerFrameDamage(float amount) {
  if (enemyState == ENEMYSTATE::DEATH) return;
  currentHealth -= WholeDamage(amount);
  ShowHealth();
  if (currentHealth < 1) Die();
}

void Enemy::ShowHealth() {
  // The bar receives a fraction: 30 of 120 gives 0.25. A killing blow can make it negative, as
  // nothing is clamped here.
  if (healthBar) healthBar->UpdateValue(float(currentHealth) / float(health));
}

// Treats the hit as a normal bullet landing at the enemy's own position; the given hit point is
// not used.
void Enemy::TakeDamage(int damage, Vec2 force, SceneObject* instigator, Vec3 /*hitPoint*/) {
  const Vec3 p = gameObject().position();
  TakeDamage(float(damage), force, instigator, Vec2{p.x, p.y}, BulletFeature::Normal);
}

void Enemy::TakeDamage(float damage, Vec2 force, SceneObject* instigator, Vec2 hitPosition,
                       BulletFeature bulletType) {
  if (isDead_ || enemyState == ENEMYSTATE::DEATH || isStopping_) return;
  // Stored before any reaction, because Hit reads knockBackForce and Die places the frozen death
  // effect at hitPos.
  hitPos = hitPosition;
  knockBackForce = force;
  currentHealth -= WholeDamage(damage);
  PlaceEffect(hitFX, hitPos, randomHitPoint);
  const Vec3 p = gameObject().position();
  PlaceEffect(bloodPuddleFX, {p.x, p.y}, randomBloodPuddlePoint);
  const bool explosive = bulletType == BulletFeature::Explosion;
  // Shock is applied before the outcome is decided, so a shocking bullet that kills does so with
  // the shock already requested, and Die can end it.
  if (bulletType == BulletFeature::Shocking) Shoking(damage * Time::deltaTime(), &gameObject());
  ShowHealth();

  if (currentHealth >= 1) {
    Hit();
  } else if (explosive || dieBehavior == DIEBEHAVIOR::BLOWUP || attackType == ATTACKTYPE::BOMBER) {
    BlowUpAtOnce();
  } else {
    if (dieBehavior == DIEBEHAVIOR::FALLOUT) {
      velocity = {0, 8, 0};
      if (controller) controller->HandlePhysic = false;  // the body jumps up and falls through the level
    }
    Die();
  }
}

void Enemy::PlaceEffect(Template fx, Vec2 at, Vec2 scatter, bool activated) {
  // A missing effect is allowed and does nothing. Otherwise the copy lands within the scatter
  // range on either side of the point: a range of (0.5, 0.2) around (3, 1) gives x from 2.5 to 3.5
  // and y from 0.8 to 1.2.
  if (!fx) return;
  const Vec2 p = at + Scatter(scatter);
  Pool::Spawn(*fx, {p.x, p.y, 0}, activated);
}

// An explosive death removes the body at once: no death sound, no loot, no death effects.
void Enemy::BlowUpAtOnce() {
  if (!explosionFX.empty())
    if (Template fx = explosionFX[Random::Range(0, int(explosionFX.size()))])
      Instantiate(*fx, gameObject().position());
  if (attackType == ATTACKTYPE::BOMBER)
    if (auto* bomber = gameObject().GetComponent<IBomberBlowUp>()) bomber->BlowUp();
  Destroy(gameObject());
}

void Enemy::Hit() {
  SoundManager::PlaySfx(soundHit);
  // Each behaviour gives one reaction to a hit that was survived. The shield animation is switched
  // on even when no shield object is set, which is only logged.
  switch (hitBehavior) {
    case HITBEHAVIOR::CANKNOCKBACK:
      KnockBack(knockBackForce);
      break;
    case HITBEHAVIOR::ChasePlayer:
      DetectPlayer(0);
      break;
    case HITBEHAVIOR::ACTIVE_SHIELD:
      if (SceneObject* shield = shieldObj.get())
        shield->SetActive(true);
      else
        Log::Error("This character need the Shield collider! " + gameObject().name);
      AnimSetBool("active_shield", true);
      break;
    case HITBEHAVIOR::NONE:
      break;
  }
}

// Marks the enemy dead, then plays its death according to the active effect. The object itself is
// not destroyed here; IOnRespawn deactivates it later.
void Enemy::Die() {
  isPlaying_ = false;
  // Set apart from the state, because SetEnemyState can refuse DEATH while the enemy is eating.
  // TakeDamage and IOnRespawn rely on this flag.
  isDead_ = true;
  isPlayerDetected_ = false;
  SetEnemyState(ENEMYSTATE::DEATH);
  Parachute(false);
  ShowWarningIcon(false);
  if (dieFX) Instantiate(*dieFX, gameObject().position(), dieFX->root.rotation);
  if (auto* loot = gameObject().GetComponent<ISpawnItem>()) loot->SpawnItem();
  // After death by burning or shock, hitPos is still the place of the last direct hit.
  if (enemyEffect == ENEMYEFFECT::FREEZE && dieFrozenFX) Pool::Spawn(*dieFrozenFX, {hitPos.x, hitPos.y, 0});
  if (enemyEffect == ENEMYEFFECT::SHOKING) UnShock();
  // DieEffects plays its own blast sound, so the normal death sound is left to the other branch.
  if (enemyEffect == ENEMYEFFECT::EXPLOSION)
    DieEffects();
  else
    SoundManager::PlaySfx(soundDie);
}

// The scattered remains of an exploded enemy. Each loop's bound is drawn afresh before every pass.
void Enemy::DieEffects() {
  const Vec3 p = gameObject().position();
  const Vec2 wide = randomBloodPuddlePoint * 2.f;
  if (bloodPuddleFX)
    for (int i = 0; i < Random::Range(2, 5); ++i) PlaceEffect(bloodPuddleFX, {p.x, p.y}, wide);
  if (!explosionFX.empty())
    for (int i = 0; i < Random::Range(1, 3); ++i)
      if (Template fx = explosionFX[Random::Range(0, int(explosionFX.size()))])
        if (SceneObject* copy = Pool::Spawn(*fx, p, false)) copy->SetActive(true);
  SoundManager::PlaySfx(soundDieBlow);
}

void Enemy::EatingPlayer() {
  AnimSetBool("eating", true);
  SetEnemyState(ENEMYSTATE::EATING);
}

void Enemy::IGameOver() {
  isPlaying_ = false;
  // An enemy that is eating the player keeps doing so; the others idle or walk on as their data
  // says.
  if (enemyState == ENEMYSTATE::EATING) return;
  SetEnemyState(playerDieBehavior == PLAYERDIEBEHAVIOR::IDLE ? ENEMYSTATE::IDLE : ENEMYSTATE::WALK);
}

void Enemy::IOnRespawn() {
  // An enemy killed before the respawn stays gone. A survivor goes back to walking and forgets the
  // player.
  if (isDead_) {
    gameObject().SetActive(false);
    return;
  }
  isPlaying_ = true;
  // An eating enemy leaves that state here only if the game's State is already Playing, so the
  // game must switch to Playing before calling this.
  SetEnemyState(ENEMYSTATE::WALK);
  DismissDetectPlayer();
}

void Enemy::SetEnemyState(ENEMYSTATE state) {
  // While eating, state changes are dropped unless a GameManager exists and the game is being
  // played. This lets the eating go on through a game over.
  if (enemyState == ENEMYSTATE::EATING) {
    GameManager* game = GameManager::Instance.get();
    if (!game || game->State != GameState::Playing) return;
  }
  enemyState = state;
}

void Enemy::FinishSpawning() {
  // Checks the state so that a late call cannot pull an enemy out of whatever it has begun since,
  // nor start one after the game has ended.
  if (enemyState == ENEMYSTATE::SPAWNING && isPlaying_) SetEnemyState(ENEMYSTATE::WALK);
}

bool Enemy::isFacingRight() const {
  // Right means a y rotation within 0.001 degrees of 0; any other angle reads as left.
  return std::fabs(gameObject().localEulerAngles().y) < 1e-3f;
}

void Enemy::Flip() {
  Vec3 angles = gameObject().localEulerAngles();
  // Sets exactly 0 or 180 instead of adding a half turn, so repeated flips build up no rounding
  // error and isFacingRight stays reliable. The x and z angles are kept.
  angles.y = isFacingRight() ? 180.f : 0.f;
  gameObject().SetLocalEulerAngles(angles);
}

void Enemy::AnimSetTrigger(const std::string& name) {
  // An enemy without an Animator is allowed; this and the two setters below then do nothing.
  if (anim) anim->SetTrigger(name);
}

void Enemy::AnimSetBool(const std::string& name, bool value) {
  if (anim) anim->SetBool(name, value);
}

void Enemy::AnimSetFloat(const std::string& name, float value) {
  if (anim) anim->SetFloat(name, value);
}

INKBLADE_COMPONENT(Enemy)
