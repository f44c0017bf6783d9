/*
 * Swings an object back and forth by setting its local z angle each frame. Work chooses the first
 * direction and starts from the middle, called either by Start or by the first hit. Update then
 * moves a 0 to 1 share along the swing, eases it, and swaps the two ends whenever it reaches 1.
 * Once started, nothing here stops it.
 */
#include "world/SmartRotationObject.h"

#include <algorithm>
#include <cmath>

#include "core/SoundManager.h"
#include "engine/base/Time.h"
#include "engine/object/SceneObject.h"
#include "engine/physics/Collider2D.h"

using namespace engine;

namespace {
[[maybe_unused]] const bool kStartNames = DeclareEnum<SmartRotationObject::StartRotate>(
    {{"AutoRotate", SmartRotationObject::StartRotate::AutoRotate},
     {"HitToRotate", SmartRotationObject::StartRotate::HitToRotate}});
[[maybe_unused]] const bool kDirectionNames = DeclareEnum<SmartRotationObject::StartDirection>(
    {{"Left", SmartRotationObject::StartDirection::Left}, {"Right", SmartRotationObject::StartDirection::Right}});

float Ease(float p, float easeAmount) {
  const float e = easeAmount + 1;
  const float a = std::pow(p, e), b = std::pow(1 - p, e);
  return std::clamp(a / (a + b), 0.f, 1.f);
}
}  // namespace

void SmartRotationObject::Declare(TypeBuilder<SmartRotationObject>& t) {
  t.Field("soundHit", &SmartRotationObject::soundHit);
  t.Field("startAction", &SmartRotationObject::startAction);
  t.Field("startDirection", &SmartRotationObject::startDirection);
  t.Field("disableColliderWhenWork", &SmartRotationObject::disableColliderWhenWork);
  // The lower bound keeps the length of the swing, by which Update divides, above zero.
  t.Field("angle", &SmartRotationObject::angle).Min(0.001f);
  t.Field("speed", &SmartRotationObject::speed).Min(0);
  t.Field("easeAmount", &SmartRotationObject::easeAmount).Min(0);
}

void SmartRotationObject::Start() {
  if (startAction == StartRotate::AutoRotate) Work(startDirection);
}

void SmartRotationObject::Work(StartDirection moveDirection) {
  from = moveDirection == StartDirection::Left ? 2 * angle : 0;
  to = moveDirection == StartDirection::Left ? 0 : 2 * angle;
  percentBetweenWaypoints = 0.5f;  // from the middle
  isWorking = true;
  if (disableColliderWhenWork)
    for (Collider2D* c : gameObject().GetComponents<Collider2D>()) c->SetEnabled(false);
}

void SmartRotationObject::Update() {
  if (!isWorking) return;
  float& p = percentBetweenWaypoints;
  // The swing is 2 x angle long, so at 45 degrees and speed 9 a full one takes 90 / 9 = 10
  // seconds.
  p = std::clamp(p + Time::deltaTime() * speed / std::abs(from - to), 0.f, 1.f);
  const float current = from + (to - from) * Ease(p, easeAmount);
  // The angle for this frame is already worked out, and the new `from` equals the old `to`, so the
  // turn makes no jump.
  if (p >= 1) {  // the swing turns
    p = 0;
    if (from == 0) {
      from = to;
      to = 0;
    } else {
      to = from;
      from = 0;
    }
  }
  // Taking off `angle` shifts the range 0 .. 2 x angle to -angle .. +angle.
  gameObject().SetLocalEulerAngles({0, 0, current - angle});
}

void SmartRotationObject::TakeDamage(int, Vec2, SceneObject* instigator, Vec3) {
  SoundManager::PlaySfx(soundHit);
  if (isWorking) return;
  const bool struckFromLeft = !instigator || gameObject().position().x > instigator->position().x;
  Work(struckFromLeft ? StartDirection::Right : StartDirection::Left);
}

INKBLADE_COMPONENT(SmartRotationObject)
