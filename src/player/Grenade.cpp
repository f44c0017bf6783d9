/*
 * Runs a grenade from first contact to blast: a collision starts the Fuse coroutine, which counts
 * down frame by frame and then calls DoExplosion. Init with blowImmediately goes straight to the
 * blast. The object is deactivated rather than destroyed, so OnEnable has to restore what the last
 * use changed.
 */
#include "player/Grenade.h"

#include <algorithm>

#include "core/GameManager.h"
#include "core/SoundManager.h"
#include "engine/base/Time.h"
#include "engine/object/Pool.h"
#include "engine/object/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics.h"
#include "player/DamageInterfaces.h"

using namespace engine;

namespace {
constexpr float kFastFuseSpeed = 3;  // the animation's speed as the fuse runs out
constexpr float kGroundProbe = 100;  // units below the blast searched for ground to put the effects on
}  // namespace

void Grenade::Declare(TypeBuilder<Grenade>& t) {
  t.Field("delayBlowOnGrounded", &Grenade::delayBlowOnGrounded).Min(0);
  t.Field("soundDestroy", &Grenade::soundDestroy);
  t.Field("DestroyFX", &Grenade::DestroyFX);
  t.Field("collisionLayer", &Grenade::collisionLayer);
  t.Field("makeDamage", &Grenade::makeDamage);
  t.Field("radius", &Grenade::radius).Min(0);
  t.Op("DoExplosion", &Grenade::DoExplosion);
}

void Grenade::Awake() {
  anim_ = gameObject().GetComponent<Animator>();
}

void Grenade::OnEnable() {
  isBlowingUp = false;
  // The previous fuse left the animation running faster.
  if (anim_) anim_->speed = 1;
}

void Grenade::Init(float _delayBlowOnGrounded, int _damage, float _radius, bool blowImmediately) {
  delayBlowOnGrounded = _delayBlowOnGrounded;
  makeDamage = _damage;
  radius = _radius;
  if (blowImmediately) DoExplosion();
}

void Grenade::OnCollisionEnter2D(const Collision2D&) {
  // A bouncing grenade collides repeatedly; without this each contact would start another fuse.
  if (isBlowingUp) return;
  isBlowingUp = true;
  StartCoroutine(Fuse());
}

Task Grenade::Fuse() {
  // A delay of 0 skips the loop and explodes without waiting for a frame.
  for (float left = delayBlowOnGrounded; left > 0;) {
    co_await NextFrame();
    const float dt = Time::deltaTime();
    left -= dt;
    // Closes the share 2 * dt of the gap to the final speed: from 1 with dt = 0.05 it steps to
    // 1.2. The cap at 1 stops a long frame from overshooting.
    if (anim_) anim_->speed += (kFastFuseSpeed - anim_->speed) * std::min(1.f, 2 * dt);
  }
  DoExplosion();
}

void Grenade::DoExplosion() {
  Physics::OverlapCircleAll(gameObject().position().xy(), radius, collisionLayer, found_);
  // Damage is the same at the centre and at the rim.
  for (Collider2D* collider : found_)
    if (auto* victim = collider->gameObject().GetComponent<ICanTakeDamage>())
      victim->TakeDamage(makeDamage, {0, 0}, &gameObject(), {0, 0, 0});
  PlaceEffects();
  SoundManager::PlaySfx(soundDestroy);
  gameObject().SetActive(false);  // back to the pool it came from (one placed in a level just ends)
}

void Grenade::PlaceEffects() {
  Vec3 at = gameObject().position();
  LayerMask ground = GameManager::Instance ? GameManager::Instance->groundLayer : LayerMask{};
  // With no ground in reach the effects stay at the height of the blast.
  if (auto hit = Physics::Raycast(at.xy(), {0, -1}, kGroundProbe, ground))
    at = {hit->point.x, hit->point.y, 0};
  at.z = 0;
  for (Template fx : DestroyFX)
    if (fx) Pool::Spawn(*fx, at);
}

INKBLADE_COMPONENT(Grenade)
