/*
 * Drives the boss frame by frame outside its special attacks: showing up, walking, punching and
 * falling. Start gathers the components and marks, Play launches StartSequence, and that sets
 * moving and starts the attack order after a second. Update then works out velocity and LateUpdate
 * hands it to the controller, so a change to one has to be checked against the other. The attack
 * sequences share their flags with this code: while one that isDoingOtherAttacking lists is set,
 * Walk is skipped. The player's skill A halts both Update and LateUpdate.
 */
#include "bosses/BOSS_1.h"

#include <cmath>

#include "bosses/Boss1AttackOrder.h"
#include "bosses/BossHealthbar.h"
#include "core/GameManager.h"
#include "core/SoundManager.h"
#include "enemies/CheckTargetHelper.h"
#include "enemies/HealthBarEnemyNew.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/object/Object.h"
#include "engine/physics/Physics.h"
#include "engine/render/Effects.h"
#include "world/HazardHelpers.h"

using namespace engine;

namespace {
// Each registration runs only if the one before it returned true, because of the &&.
[[maybe_unused]] const bool kEnums =
    DeclareEnum<BOSS_1::BOSSTYPE>({{"BOSS", BOSS_1::BOSSTYPE::BOSS}, {"SUPER_ENEMY", BOSS_1::BOSSTYPE::SUPER_ENEMY}}) &&
    DeclareEnum<BOSS_1::PUNCHTYPE>({{"Auto", BOSS_1::PUNCHTYPE::Auto},
                                    {"OnlySpeedAttack", BOSS_1::PUNCHTYPE::OnlySpeedAttack},
                                    {"None", BOSS_1::PUNCHTYPE::None}}) &&
    DeclareEnum<BOSS_1::DEAD_BEHAIVIOR>(
        {{"FinishLevel", BOSS_1::DEAD_BEHAIVIOR::FinishLevel}, {"None", BOSS_1::DEAD_BEHAIVIOR::None}});

bool Playing() {
  return GameManager::Instance && GameManager::Instance->State == GameState::Playing;
}
}  // namespace

// The special attacks add their own fields through DeclareAttackFields. Running state such as
// moving, currentHealth and the attack flags is not declared here.
void BOSS_1::Declare(TypeBuilder<BOSS_1>& t) {
  t.Inherit<BossManager>();
  t.Field("bossType", &BOSS_1::bossType);
  t.Field("bossIcon", &BOSS_1::bossIcon);
  t.Field("deadBehavior", &BOSS_1::deadBehavior);
  t.Field("speed", &BOSS_1::speed).Min(0);
  t.Field("health", &BOSS_1::health).Min(1);
  t.Field("healthBarOffset", &BOSS_1::healthBarOffset);
  t.Field("gravity", &BOSS_1::gravity);
  t.Field("_eqTime", &BOSS_1::_eqTime).Min(0);
  t.Field("_eqSpeed", &BOSS_1::_eqSpeed).Min(0);
  t.Field("_eqSize", &BOSS_1::_eqSize).Min(0);
  t.Field("centerPoint", &BOSS_1::centerPoint);
  t.Field("deadFX", &BOSS_1::deadFX);
  t.Field("showupSound", &BOSS_1::showupSound);
  t.Field("attackSound", &BOSS_1::attackSound);
  t.Field("deadSound", &BOSS_1::deadSound);
  t.Field("hurtSound", &BOSS_1::hurtSound);
  t.Field("dieExplosionFX", &BOSS_1::dieExplosionFX);
  t.Field("dieExplosionSize", &BOSS_1::dieExplosionSize);
  t.Field("dieExplosionSound", &BOSS_1::dieExplosionSound);
  t.Field("blinking", &BOSS_1::blinking).Min(0);
  t.Field("whiteMaterial", &BOSS_1::whiteMaterial);
  t.Field("punchType", &BOSS_1::punchType);
  t.Field("MA_rate", &BOSS_1::MA_rate).Min(0);
  t.Field("meleeDamageZone", &BOSS_1::meleeDamageZone).Min(0);
  t.Field("givePlayerDamage", &BOSS_1::givePlayerDamage);
  t.Field("MeleePoint", &BOSS_1::MeleePoint);
  t.Field("animMeleeAttackTrigger", &BOSS_1::animMeleeAttackTrigger);
  t.Field("characterImage", &BOSS_1::characterImage);
  DeclareAttackFields(t);
  t.Op("FinishMeleeAttack", &BOSS_1::FinishMeleeAttack);
  t.Op("SpawnDeadFX", &BOSS_1::SpawnDeadFX);
  t.Op("AnimMeleeAttack", &BOSS_1::AnimMeleeAttack);
  t.Op("AnimThrowAttack", &BOSS_1::AnimThrowAttack);
  t.Op("AnimSpreadAttack", &BOSS_1::AnimSpreadAttack);
  t.Op("AnimTornatoAttack", &BOSS_1::AnimTornatoAttack);
  t.Op("AnimBoomerang", &BOSS_1::AnimBoomerang);
}

void BOSS_1::Start() {
  controller = gameObject().GetComponent<Controller2D>();
  checkTargetHelper = gameObject().GetComponent<CheckTargetHelper>();
  anim = gameObject().GetComponent<Animator>();
  // The id is looked up once because Update writes this parameter every frame.
  if (anim) speedParameter_ = anim->ParameterId("speed", AnimatorController::ParameterType::Float);
  boss1AttackOrder = FindObjectOfType<Boss1AttackOrder>();
  if (!characterImage) characterImage = gameObject().GetComponent<SpriteRenderer>();
  if (characterImage) objMat = characterImage->color;
  // Derived from the yaw the boss was placed with; from here on Flip has to keep the two in step.
  _direction = isFacingRight() ? Vec2{1, 0} : Vec2{-1, 0};
  currentHealth = health;
  ghostSprite = gameObject().GetComponentInChildren<AfterImageTrail>(true);
  SetGhost(false);
  CollectPoints(flyPointGroup, flyPoints);
  CollectPoints(disappearPointGroup, disappearPoints);
}

// The marks under a group, kept where they are when the boss moves away.
void BOSS_1::CollectPoints(ObjectRef& group, std::vector<Vec3>& points) {
  SceneObject* g = group.get();
  if (!g) return;
  points.clear();
  const Vec3 origin = g->position();
  // Visits the whole subtree with a stack, so the points do not follow the order of the children.
  // The attacks pick from them at random and do not depend on it.
  std::vector<SceneObject*> pending(g->children().begin(), g->children().end());
  while (!pending.empty()) {
    SceneObject* o = pending.back();
    pending.pop_back();
    const Vec3 d = o->position() - origin;
    // Nodes within 0.00001 units of the group's own origin give no point, but their children are
    // still visited below.
    if (d.x * d.x + d.y * d.y + d.z * d.z >= 1e-10f) points.push_back(o->position());
    pending.insert(pending.end(), o->children().begin(), o->children().end());
  }
  g->SetParent(nullptr, true);
}

Player* BOSS_1::ThePlayer() const {
  return hazards::FindPlayer();
}

bool BOSS_1::SkillAStopsTime() const {
  const Player* p = ThePlayer();
  return p && p->isSkillAWorking;
}

bool BOSS_1::isFacingRight() const {
  // The remainder folds the yaw into -180 to 180 before the test: 350 becomes -10 and counts as
  // right, 180 stays 180 and counts as left.
  return std::fabs(std::remainder(gameObject().localEulerAngles().y, 360.f)) < 90.f;
}

// The stone throw and the speed attack are not in this list, so Walk keeps running during both.
// The speed attack relies on that, since it works through mulSpeed.
bool BOSS_1::isDoingOtherAttacking() const {
  return isFlyingAttack || isFallingObjectAttack_ || isSuperAttacking || disapearing || isTornadoAttacking ||
         isBoomerangeAttacking;
}

void BOSS_1::Flip() {
  _direction = -_direction;
  Vec3 e = gameObject().localEulerAngles();
  // The yaw has not changed yet at this point, so a boss facing right gets 180 and one facing left
  // gets 0. Walk moves by _direction while the facing tests use the yaw, hence both change here.
  e.y = isFacingRight() ? 180.f : 0.f;
  gameObject().SetLocalEulerAngles(e);
}

void BOSS_1::LookAtPlayer() {
  const Player* p = ThePlayer();
  if (!p) return;
  const float px = p->gameObject().position().x, x = gameObject().position().x;
  // With equal x neither side holds and the facing stays as it is.
  if ((isFacingRight() && x > px) || (!isFacingRight() && x < px)) Flip();
}

void BOSS_1::Play() {
  // Keeps a repeated call from starting a second StartSequence, with a second health bar and a
  // second start of the attack order.
  if (isPlaying) return;
  isPlaying = true;
  StartCoroutine(StartSequence());
}

Task BOSS_1::StartSequence() {
  if (bossType == BOSSTYPE::BOSS) {
    if (BossHealthbar::Instance) BossHealthbar::Instance->Init(bossIcon, health);
  } else {
    healthBar = HealthBarEnemyNew::CreateFor(gameObject(), healthBarOffset);
  }
  SoundManager::PlaySfx(showupSound);
  if (anim) anim->SetTrigger("showup");
  co_await WaitForSeconds(1);
  // Until this point Walk leaves the boss standing, so the showup animation has a second to play
  // before any step or special attack.
  moving = true;
  if (boss1AttackOrder) boss1AttackOrder->Play();
}

void BOSS_1::Update() {
  if (anim) anim->SetFloat(speedParameter_, std::fabs(velocity.x));
  // Velocity is left untouched and LateUpdate returns as well, so the boss stops in mid-motion and
  // carries on with the same speed afterwards. A dead boss is excepted, which leaves its animator
  // running.
  if (!isDead && SkillAStopsTime()) {
    if (anim) anim->SetEnabled(false);
    return;
  }
  if (anim && !isDead) anim->SetEnabled(true);
  const Player* p = ThePlayer();
  // Walk is skipped here, so in these frames no punch is tried and no gravity is added. During the
  // super attack the boss still turns to follow the player.
  if (isDead || !Playing() || (p && p->isFinish()) || isDoingOtherAttacking()) {
    velocity.x = 0;
    if (isSuperAttacking) LookAtPlayer();
    return;
  }
  Walk();
}

void BOSS_1::Walk() {
  bool walk = false;
  if (moving) {
    SceneObject* target = checkTargetHelper ? checkTargetHelper->CheckTarget(1) : nullptr;
    isPlayerInRange = target != nullptr;
    if (target) {
      const float dx = std::fabs(target->position().x - gameObject().position().x);
      const Player* p = ThePlayer();
      const bool playerAirborne = p && !p->isGrounded();
      // A player jumping right overhead, less than 0.3 away, does not draw the boss along, and
      // within 0.1 it stands still instead of flipping to and fro. At a distance of 0.2 it walks
      // towards a grounded player but not an airborne one.
      if (!(dx < 0.3f && playerAirborne) && dx > 0.1f) {
        const float x = gameObject().position().x, tx = target->position().x;
        if ((isFacingRight() && x > tx) || (!isFacingRight() && x < tx)) Flip();
        walk = true;
      }
    }
  }
  // Stands outside the moving test, so a boss that is resting can still punch.
  TryPunch();
  const float dt = Time::deltaTime();
  const bool grounded = controller && controller->collisions.below;
  // The goal is facing times speed times mulSpeed: speed 1 and mulSpeed 5 facing left aim at -5
  // units per second. The longer smoothing time off the ground makes changes of speed slower
  // there.
  if (moving)
    velocity.x = SmoothDamp(velocity.x, _direction.x * speed * mulSpeed, velocityXSmoothing,
                            grounded ? 0.1f : 0.2f, dt);
  else
    velocity.x = 0;
  velocity.y -= gravity * dt;
  // Cancels the smoothed speed when there is no one to walk to, so the boss stops at once instead
  // of gliding on.
  if (!walk || !moving) velocity.x = 0;
}

void BOSS_1::TryPunch() {
  // With MA_rate 2, a punch at second 10 lets the next automatic one come only after second 12.
  // The other kind needs both the OnlySpeedAttack setting and a running speed attack.
  const bool autoPunch = !isMeleeAttacking && Time::time() > ME_LastAttack + MA_rate &&
                         punchType == PUNCHTYPE::Auto && !isDoingOtherAttacking();
  const bool speedPunch = punchType == PUNCHTYPE::OnlySpeedAttack && isAttackSpeed;
  if (!autoPunch && !speedPunch) return;
  // Tested before the trigger fires, so the boss does not swing at empty air; AnimMeleeAttack
  // tests the reach again at the blow.
  if (!PlayerIn(PointOf(MeleePoint), meleeDamageZone)) return;
  MeleeAttack();
  StartCoroutine(IdleDelay(1, 3));
}

Vec2 BOSS_1::PointOf(const ObjectRef& point) const {
  // An unset point falls back to the boss's own position, so callers need no null check.
  const SceneObject* o = point.get();
  return (o ? o->position() : gameObject().position()).xy();
}

Collider2D* BOSS_1::PlayerIn(Vec2 at, float radius) const {
  if (!GameManager::Instance) return nullptr;
  return Physics::OverlapCircle(at, radius, GameManager::Instance->playerLayer);
}

void BOSS_1::LateUpdate() {
  if (isDead || SkillAStopsTime()) return;
  // In flight MoveTo sets the position itself; any speed left here would make the controller push
  // the boss off that path.
  if (isFlyingAttack) velocity = {0, 0, 0};
  if (!controller) return;
  controller->Move(velocity * Time::deltaTime());
  // Without this reset gravity would add up while the boss stands, and it would drop at high speed
  // on leaving a ledge.
  if (controller->collisions.above || controller->collisions.below) velocity.y = 0;
}

Task BOSS_1::IdleDelay(float min, float max) {
  // Walk reads this flag, so the rest stops walking only; the special attacks do not look at it.
  moving = false;
  co_await WaitForSeconds(Random::Range(min, max));
  moving = true;
}

// Starts the swing but deals no damage; that comes from AnimMeleeAttack. The punch counts as
// running for one second, ended by the operation that Declare registers under this name.
void BOSS_1::MeleeAttack() {
  isMeleeAttacking = true;
  ME_LastAttack = float(Time::time());
  if (anim) anim->SetTrigger(animMeleeAttackTrigger);
  Invoke("FinishMeleeAttack", 1);
}

void BOSS_1::AnimMeleeAttack() {
  // The player may have left the circle since the swing began, in which case only the sound plays.
  // The collider can sit on a child, so the Player is looked up through the parents.
  if (Collider2D* hit = PlayerIn(PointOf(MeleePoint), meleeDamageZone))
    if (auto* player = hit->gameObject().GetComponentInParent<Player>()) {
      const Vec2 at = PointOf(MeleePoint);
      player->TakeDamage(givePlayerDamage, {0, 3}, &gameObject(), {at.x, at.y, 0});
    }
  SoundManager::PlaySfx(attackSound);
}

void BOSS_1::SetGhost(bool on) {
  if (ghostSprite) ghostSprite->SetOn(on);
}

INKBLADE_COMPONENT(BOSS_1)
