/*
 * Throws one piece of debris and then removes it. Start gives it a random velocity and spin with
 * its collider off; Update runs down two timers, one that turns the collider on and one that
 * begins the fade. The timers count down in the public fields themselves, so those hold the time
 * remaining.
 */
#include "world/BlockDestroyEffect.h"

#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/object/Object.h"
#include "engine/object/SceneObject.h"

using namespace engine;

namespace {
constexpr float kFadeShare = 0.05f;  // of the way to clear, each frame
constexpr float kGoneBelow = 0.05f;
}  // namespace

void BlockDestroyEffect::Declare(TypeBuilder<BlockDestroyEffect>& t) {
  t.Field("forceMin", &BlockDestroyEffect::forceMin);
  t.Field("forceMax", &BlockDestroyEffect::forceMax);
  t.Field("torqueMin", &BlockDestroyEffect::torqueMin);
  t.Field("torqueMax", &BlockDestroyEffect::torqueMax);
  t.Field("timeToLive", &BlockDestroyEffect::timeToLive).Min(0);
  t.Field("color", &BlockDestroyEffect::color);
  t.Field("alpha", &BlockDestroyEffect::alpha);
  t.Field("delayToCollision", &BlockDestroyEffect::delayToCollision).Min(0);
}

void BlockDestroyEffect::Start() {
  body_ = gameObject().GetComponent<Rigidbody2D>();
  collider_ = gameObject().GetComponent<Collider2D>();
  sprite_ = gameObject().GetComponentInChildren<SpriteRenderer>();
  if (collider_) collider_->SetEnabled(false);
  // A piece without a body is not thrown, but it still fades and is removed.
  if (!body_) return;
  body_->SetVelocity({Random::Range(forceMin.x, forceMax.x), Random::Range(forceMin.y, forceMax.y)});
  body_->SetAngularVelocity(Random::Range(torqueMin, torqueMax));
}

void BlockDestroyEffect::Update() {
  const float dt = Time::deltaTime();
  timeToLive -= dt;
  delayToCollision -= dt;
  if (delayToCollision <= 0 && collider_ && !collider_->enabled()) collider_->SetEnabled(true);
  if (timeToLive > 0) return;
  // Each frame keeps 95% of the alpha, so from 1 it takes 59 frames to drop below 0.05 and be
  // destroyed.
  alpha += (0 - alpha) * kFadeShare;
  // The alpha field replaces the alpha of color, whose red, green and blue apply from the first
  // fading frame.
  if (sprite_) sprite_->color = {color.r, color.g, color.b, alpha};
  if (alpha < kGoneBelow) Destroy(gameObject());
}

INKBLADE_COMPONENT(BlockDestroyEffect)
