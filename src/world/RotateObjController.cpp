/*
 * Turns a target by one step per hit. TakeDamage raises isRotating and starts the Turn coroutine,
 * which spreads the step over several frames and lowers the flag at the end, so hits in between
 * are ignored.
 */
#include "world/RotateObjController.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Time.h"
#include "engine/object/SceneObject.h"

using namespace engine;

void RotateObjController::Declare(TypeBuilder<RotateObjController>& t) {
  t.Field("anim", &RotateObjController::anim);
  t.Field("angleStep", &RotateObjController::angleStep);
  t.Field("target", &RotateObjController::target);
  t.Field("speedRotate", &RotateObjController::speedRotate).Min(0.001f);
}

void RotateObjController::TakeDamage(int, Vec2, SceneObject*, Vec3) {
  if (isRotating) return;
  if (Animator* a = anim.get()) a->SetBool("open", true);
  isRotating = true;  // set at once, so a second hit in the same frame turns nothing
  StartCoroutine(Turn());
}

Task RotateObjController::Turn() {
  const SceneObject* turned = target.get();
  // Brings the angle into 0..360, so -90 becomes 270.
  const float fromAngle = turned ? std::fmod(std::fmod(turned->localEulerAngles().z, 360.f) + 360.f, 360.f) : 0;
  // Left unwrapped so the blend runs the right way: 350 plus 45 goes up to 395, not back to 35.
  const float toAngle = fromAngle + angleStep;
  float progress = 0;
  while (progress < 1) {
    // Capped at 1, so the last step lands exactly on toAngle.
    progress = std::min(progress + Time::deltaTime() * speedRotate, 1.f);
    if (SceneObject* o = target.get()) o->SetLocalEulerAngles({0, 0, fromAngle + (toAngle - fromAngle) * progress});
    co_await NextFrame();
  }
  isRotating = false;
  if (Animator* a = anim.get()) a->SetBool("open", false);
}

INKBLADE_COMPONENT(RotateObjController)
