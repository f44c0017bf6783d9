/*
 * In flight, each Update turns the arrow along its velocity and then checks for contacts. The
 * first contact reaches one of the two OnCollide handlers and sets isHit, which stops further
 * steering and makes later contacts count for nothing. Both handlers end in DestroyArrow, which
 * halts the body and starts the coroutine that spawns the effect and the blast and then
 * deactivates the arrow.
 */
#include "player/ArrowProjectile.h"

#include <climits>
#include <cmath>

#include "core/SoundManager.h"
#include "engine/base/Log.h"
#include "engine/object/Pool.h"
#include "engine/object/SceneObject.h"
#include "player/Grenade.h"
#include "player/TemplateKinds.h"

using namespace engine;

namespace {
constexpr float kStuckSeconds = 3;  // a missed arrow stays this long before it blows
}

void ArrowProjectile::Declare(TypeBuilder<ArrowProjectile>& t) {
  t.Inherit<Projectile>();
  t.Field("parentToHitObject", &ArrowProjectile::parentToHitObject);
  t.Field("destroyWhenContact", &ArrowProjectile::destroyWhenContact);
  t.Field("DestroyEffect", &ArrowProjectile::DestroyEffect);
  t.Field("soundHitEnemy", &ArrowProjectile::soundHitEnemy);
  t.Field("soundHitNothing", &ArrowProjectile::soundHitNothing);
  t.Field("soundHitEnemyVolume", &ArrowProjectile::soundHitEnemyVolume).Min(0);
  t.Field("soundHitNothingVolume", &ArrowProjectile::soundHitNothingVolume).Min(0);
  t.Field("_grenade", &ArrowProjectile::_grenade);
  t.Field("explosionDamage", &ArrowProjectile::explosionDamage);
  t.Field("explosionRadius", &ArrowProjectile::explosionRadius).Min(0);
  t.Field("pointToGivePlayer", &ArrowProjectile::pointToGivePlayer);
  t.Field("timeToLive", &ArrowProjectile::timeToLive);
  t.Field("doExplosionDamage", &ArrowProjectile::doExplosionDamage);
}

std::string ArrowProjectile::DataProblem() const {
  return KindProblem<Grenade>("_grenade", _grenade, "Grenade");
}

void ArrowProjectile::Awake() {
  Projectile::Awake();
  body_ = gameObject().GetComponent<Rigidbody2D>();
  if (!body_)
    Log::Error("ArrowProjectile on '" + gameObject().Path() + "' needs a Rigidbody2D; it cannot fly");
}

void ArrowProjectile::OnEnable() {
  Projectile::OnEnable();
  // An arrow that is enabled again still carries the marks of its last flight: isHit set and the
  // body kinematic. Both are undone here, or it would neither steer nor fall.
  isHit = false;
  if (body_) body_->SetBodyType(RigidbodyType2D::Dynamic);
}

void ArrowProjectile::Init(Vec2 velocityForce, float gravityScale) {
  if (!body_) body_ = gameObject().GetComponent<Rigidbody2D>();  // launched before its first activation
  if (!body_) return;
  body_->SetGravityScale(gravityScale);
  body_->SetVelocity(velocityForce);
}

void ArrowProjectile::Update() {
  if (isHit) return;
  PointAlongFlight();
  CheckContacts();
}

void ArrowProjectile::PointAlongFlight() {
  if (!body_) return;
  const Vec2 v = body_->velocity();
  // A body almost at rest has no useful direction, and atan2 of zeros would snap the arrow to 0
  // degrees. The limit is on the squared length, so it means a speed below 0.001.
  if (v.SqrLength() < 1e-6f) return;
  const Vec3 euler = gameObject().localEulerAngles();
  // Only z turns: a velocity of {1, 1} gives 45 degrees and {0, -1} gives -90. The artwork
  // therefore has to point along +x when unrotated.
  gameObject().SetLocalEulerAngles({euler.x, euler.y, std::atan2(v.y, v.x) * kRad2Deg});
}

void ArrowProjectile::OnCollideTakeDamage(const RaycastHit2D& hit, ICanTakeDamage& victim) {
  if (isHit) return;
  isHit = true;
  // An arrow kills whatever does not ignore the hit (a blinking, shielded or god-mode player does).
  victim.TakeDamage(INT_MAX, {0, 0}, Owner(), {hit.point.x, hit.point.y, 0});
  SoundManager::PlaySfx(soundHitEnemy, soundHitEnemyVolume);
  DestroyArrow(0);
}

void ArrowProjectile::OnCollideOther(const RaycastHit2D& hit) {
  if (isHit) return;
  isHit = true;
  SoundManager::PlaySfx(soundHitNothing, soundHitNothingVolume);
  // Moved to the contact point but kept at its own depth, so the arrow sticks at the surface it
  // struck.
  gameObject().SetPosition({hit.point.x, hit.point.y, gameObject().position().z});
  DestroyArrow(kStuckSeconds);
  if (parentToHitObject && hit.object) gameObject().SetParent(hit.object, true);
}

void ArrowProjectile::DestroyArrow(float delay) {
  if (body_) {
    // Both steps are needed: a kinematic body ignores gravity but would still drift with any
    // velocity left on it.
    body_->SetVelocity({0, 0});
    body_->SetBodyType(RigidbodyType2D::Kinematic);
  }
  // destroyWhenContact overrides the caller's delay, so a miss blows up as promptly as a hit.
  StartCoroutine(DestroySequence(destroyWhenContact ? 0 : delay));
}

Task ArrowProjectile::DestroySequence(float delay) {
  if (delay > 0) co_await WaitForSeconds(delay);
  // Read after the wait, because an arrow stuck to a moving object may have been carried away from
  // where it struck.
  const Vec3 at = gameObject().position();
  if (DestroyEffect) Pool::Spawn(*DestroyEffect, at);
  // Each part is optional: without a template, a spawned object or a Grenade on it, that step is
  // passed over and the arrow is still deactivated.
  if (_grenade)
    if (SceneObject* blast = Pool::Spawn(*_grenade, at))
      if (auto* grenade = blast->GetComponent<Grenade>())
        grenade->Init(0, explosionDamage, explosionRadius, true);
  Deactivate();
}

INKBLADE_COMPONENT(ArrowProjectile)
