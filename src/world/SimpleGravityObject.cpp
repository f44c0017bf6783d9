/*
 * Keeps a velocity of its own and lets a Controller2D carry it out. Update damps the sideways
 * speed toward zero and adds gravity, then LateUpdate makes the move and reads the collisions it
 * met. What lies beneath is told so in each frame of contact, if it has an IStandOnEvent. A hit
 * replaces the velocity outright, and the following frames slow it down again.
 */
#include "world/SimpleGravityObject.h"

#include "core/SoundManager.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/object/SceneObject.h"

using namespace engine;

namespace {
constexpr float kSlideStopGrounded = 0.1f;
constexpr float kSlideStopAirborne = 0.2f;
}  // namespace

void SimpleGravityObject::Declare(TypeBuilder<SimpleGravityObject>& t) {
  t.Field("soundHit", &SimpleGravityObject::soundHit);
  t.Field("gravity", &SimpleGravityObject::gravity);
  t.Field("canBeHit", &SimpleGravityObject::canBeHit);
  t.Field("forceBeHit", &SimpleGravityObject::forceBeHit);
}

void SimpleGravityObject::Start() {
  controller = gameObject().GetComponent<Controller2D>();
  if (!controller)
    Log::Error("SimpleGravityObject on '" + gameObject().Path() +
               "' needs a Controller2D on the same object; it will not fall");
}

void SimpleGravityObject::Update() {
  Controller2D* mover = controller.get();
  if (!mover) return;
  const float dt = Time::deltaTime();
  float smoothing = mover->collisions.below ? kSlideStopGrounded : kSlideStopAirborne;
  velocity.x = SmoothDamp(velocity.x, 0, velocityXSmoothing, smoothing, dt);
  velocity.y -= gravity * dt;
}

void SimpleGravityObject::LateUpdate() {
  Controller2D* mover = controller.get();
  if (!mover) return;
  mover->Move(velocity * Time::deltaTime(), false);
  const CollisionInfo& c = mover->collisions;
  // Without this, gravity would keep building up speed while the object rests, and it would drop
  // at that speed once its support went.
  if (c.above || c.below) velocity.y = 0;
  if (!c.below) return;
  if (SceneObject* below = c.ClosestHitObject())
    if (auto* standOn = below->GetComponent<IStandOnEvent>()) standOn->StandOnEvent(&gameObject());
}

void SimpleGravityObject::TakeDamage(int, Vec2, SceneObject* instigator, Vec3) {
  if (!canBeHit) return;
  // An instigator to the right sends it left; one to the left, or none, sends it right.
  float direction = instigator && instigator->position().x > gameObject().position().x ? -1.f : 1.f;
  velocity = {forceBeHit.x * direction, forceBeHit.y * direction, 0};
  SoundManager::PlaySfx(soundHit);
}

INKBLADE_COMPONENT(SimpleGravityObject)
