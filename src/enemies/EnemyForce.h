#pragma once
// A push given to a ground enemy: its velocity becomes the force, and it moves by one frame of it at
// once, so the push shows in the frame it is given even while a stun holds the enemy still after.
#include "engine/base/Math.h"

namespace engine {
class SceneObject;
}
class Controller2D;

/// Sets `velocity` to (x, y) and moves `body` by one frame of it: through its collision mover
/// `controller` when it has one (so walls still stop it), else straight.
void SetEnemyForce(engine::Vec3& velocity, Controller2D* controller, engine::SceneObject& body, float x,
                   float y);

/// One frame of a dead enemy dropping out of the level: `velocity` falls under 35 units/s² and `body`
/// moves by it straight, through anything.
void FallOutStep(engine::Vec3& velocity, engine::SceneObject& body);
