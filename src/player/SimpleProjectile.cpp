/*
 * Flies a bullet, straight or homing, and decides what each contact does to it. Update counts down
 * the life, searches if the radar is on, moves by Home or FlyStraight, and then calls
 * CheckContacts, which reports hits back through the OnCollide methods. Most endings go through
 * DestroyProjectile, guarded by isDestroy; losing a homing target is the exception. The object is
 * pooled, so OnEnable resets what the previous flight left behind.
 */
#include "player/SimpleProjectile.h"

#include <algorithm>
#include <cmath>

#include "core/GameManager.h"
#include "core/SoundManager.h"
#include "engine/base/Time.h"
#include "engine/object/Pool.h"
#include "engine/object/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Effects.h"
#include "player/Grenade.h"
#include "player/Player.h"
#include "player/TemplateKinds.h"

using namespace engine;

namespace {
constexpr float kArrivedDistance = 0.1f;  // a homing dart this close to its target lets it go
constexpr std::size_t kPiercedKept = 16;  // room for the victims of one flight before it grows
constexpr float kShakeTime = 0.1f, kShakeSpeed = 60, kShakeSize = 1.5f;

bool IsPlayer(const SceneObject* object) {
  // A null owner counts as not being the player.
  return object && object->GetComponent<Player>();
}
}  // namespace

void SimpleProjectile::Declare(TypeBuilder<SimpleProjectile>& t) {
  t.Inherit<Projectile>();
  t.Field("killMultipleTarget", &SimpleProjectile::killMultipleTarget);
  t.Field("DestroyEffect", &SimpleProjectile::DestroyEffect);
  t.Field("pointToGivePlayer", &SimpleProjectile::pointToGivePlayer);
  t.Field("timeToLive", &SimpleProjectile::timeToLive);
  t.Field("newBulletEffect", &SimpleProjectile::newBulletEffect);
  t.Field("soundHitEnemy", &SimpleProjectile::soundHitEnemy);
  t.Field("soundHitNothing", &SimpleProjectile::soundHitNothing);
}

std::string SimpleProjectile::DataProblem() const {
  return KindProblem<Grenade>("newBulletEffect", newBulletEffect, "Grenade");
}

void SimpleProjectile::Awake() {
  Projectile::Awake();
  pierced_.reserve(kPiercedKept);
  // Stays empty if no layer has this name; Search then passes over no layer.
  platformLayer_ = Layers::NameToLayer("Platform");
}

void SimpleProjectile::OnEnable() {
  Projectile::OnEnable();
  // Cleared for each flight, or a reused dart would spare victims of its earlier one.
  pierced_.clear();
  isDestroy = false;
  isDetect = false;
  target.Set(nullptr);
  timeLiveCounter = timeToLive;
}

void SimpleProjectile::Update() {
  const float dt = Time::deltaTime();
  timeLiveCounter -= dt;
  if (timeLiveCounter <= 0) {
    // Running out of time is a full ending, so a power dart explodes here too.
    DestroyProjectile();
    return;
  }
  if (isUseRadar && !isDetect) Search();
  if (isDetect) {
    if (!Home(dt)) {  // the target was lost: the dart goes with it
      if (DestroyEffect) Pool::Spawn(*DestroyEffect, gameObject().position());
      // Deactivated directly, not through DestroyProjectile, so a power dart that loses its target
      // leaves no blast.
      Deactivate();
      return;
    }
  } else {
    FlyStraight(dt);
  }
  // Has to follow the move: the cast runs from lastPosition to the new position. It also switches
  // on a radar that is due, so searching begins on the next Update.
  CheckContacts();
}

void SimpleProjectile::Search() {
  // The centre lies one radius ahead, so with direction (1, 0) and radius 3 the circle reaches
  // from the dart to 6 units in front.
  const Vec2 centre = gameObject().position().xy() + Direction() * radarRadius;
  Physics::OverlapCircleAll(centre, radarRadius, LayerCollision, found_);
  for (Collider2D* collider : found_) {
    SceneObject& other = collider->gameObject();
    if (&other == object() || (platformLayer_ && other.layer() == *platformLayer_)) continue;
    if (auto* bullet = other.GetComponent<SimpleProjectile>(); bullet && bullet->Owner() == Owner()) continue;
    isDetect = true;
    // The first acceptable collider wins; distances are not compared.
    target.Set(&other);
    return;
  }
}

bool SimpleProjectile::Home(float dt) {
  SceneObject* chased = target.get();
  if (!chased || !chased->activeInHierarchy()) return false;
  const Vec3 here = gameObject().position();
  const Vec3 there = chased->position();
  const Vec2 offset = there.xy() - here.xy();
  const float distance = offset.Length();
  // Reflect makes Speed negative, and the absolute value keeps a struck dart moving towards its
  // target.
  const float step = std::fabs(Speed) * dt;
  // Landing on a target within reach prevents overshooting and a division by zero. At speed 10 and
  // dt 0.02 the step is 0.2: a distance of 0.15 lands, a distance of 1 is covered by a fifth.
  gameObject().SetPosition(distance <= step ? Vec3{there.x, there.y, here.z}
                                            : here + Vec3{offset.x, offset.y, 0} * (step / distance));
  float angle = std::atan2(offset.y, offset.x) * kRad2Deg;
  if (angle < 0) angle += 360;
  const Vec3 euler = gameObject().localEulerAngles();
  gameObject().SetLocalEulerAngles({euler.x, euler.y, angle});
  // Letting go still returns true, so this frame's contacts are checked; if the dart survives
  // them, the next Home returns false and ends it.
  if (distance < kArrivedDistance) target.Set(nullptr);
  return true;
}

void SimpleProjectile::FlyStraight(float dt) {
  const float angle = gameObject().worldRotationZ() * kDeg2Rad;
  // A negative Speed flies the dart backwards along its x axis without turning it.
  const float step = Speed * dt;
  gameObject().Translate({std::cos(angle) * step, std::sin(angle) * step, 0});
}

void SimpleProjectile::OnCollideTakeDamage(const RaycastHit2D& hit, ICanTakeDamage& victim) {
  // PiercedAlready also records the victim, so it is asked only for piercing darts.
  if (isDestroy || (killMultipleTarget && PiercedAlready(*hit.object))) return;
  victim.TakeDamage(Damage, {0, 0}, Owner(), {hit.point.x, hit.point.y, 0});
  if (IsPlayer(Owner())) CameraShake::Shake(kShakeTime, kShakeSpeed, kShakeSize);
  SoundManager::PlaySfx(soundHitEnemy);
  if (!killMultipleTarget) DestroyProjectile();
}

// Tests and records in one call: the first meeting returns false, later ones true.
bool SimpleProjectile::PiercedAlready(const SceneObject& victim) {
  if (std::find(pierced_.begin(), pierced_.end(), victim.id()) != pierced_.end()) return true;
  pierced_.push_back(victim.id());
  return false;
}

// Ends piercing darts as well; killMultipleTarget matters only for things that can be hurt.
void SimpleProjectile::OnCollideOther(const RaycastHit2D&) {
  SoundManager::PlaySfx(soundHitNothing);
  DestroyProjectile();
}

// Any blow ends the bullet, whatever its damage. Points need an instigator that itself carries a
// Projectile owned by the player.
void SimpleProjectile::TakeDamage(int, Vec2, SceneObject* instigator, Vec3) {
  if (pointToGivePlayer != 0 && instigator && GameManager::Instance)
    if (auto* bullet = instigator->GetComponent<Projectile>(); bullet && IsPlayer(bullet->Owner()))
      GameManager::Instance->AddPoint(pointToGivePlayer);
  SoundManager::PlaySfx(soundHitNothing);
  DestroyProjectile();
}

void SimpleProjectile::DestroyProjectile() {
  if (isDestroy) return;
  // Set before anything is spawned, so a call that comes back here during the explosion does
  // nothing.
  isDestroy = true;
  const Vec3 at = gameObject().position();
  if (DestroyEffect) Pool::Spawn(*DestroyEffect, at);
  if (isPower && newBulletEffect)
    if (SceneObject* blast = Pool::Spawn(*newBulletEffect, at))
      if (auto* grenade = blast->GetComponent<Grenade>()) grenade->DoExplosion();
  Deactivate();
}

INKBLADE_COMPONENT(SimpleProjectile)
