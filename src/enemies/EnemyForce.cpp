/*
 * Moves a body by one frame of a velocity that the caller owns and keeps between frames.
 */
#include "enemies/EnemyForce.h"

#include "engine/base/Time.h"
#include "engine/object/SceneObject.h"
#include "player/Controller2D.h"

void SetEnemyForce(engine::Vec3& velocity, Controller2D* controller, engine::SceneObject& body, float x,
                   float y) {
  velocity = {x, y, 0};
  const engine::Vec3 step = velocity * engine::Time::deltaTime();
  if (controller)
    controller->Move(step);
  else
    body.Translate(step);
}

void FallOutStep(engine::Vec3& velocity, engine::SceneObject& body) {
  constexpr float kFallOutGravity = 35;  // units/s²
  const float dt = engine::Time::deltaTime();
  // Speed changes before the move: from rest, a 0.02 s frame gives -0.7 units/s and a drop of
  // 0.014.
  velocity.y -= kFallOutGravity * dt;
  body.Translate(velocity * dt);
}
