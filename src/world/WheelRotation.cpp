/*
 * Compares the position with last frame's and turns the object about z at a fixed rate, however
 * far it moved; moving left and up at once counts as up.
 */
#include "world/WheelRotation.h"

#include "engine/base/Time.h"
#include "engine/object/SceneObject.h"

using namespace engine;

void WheelRotation::Update() {
  Vec2 now = gameObject().position().xy();
  float turn = 0;
  if (now.x > lastPos.x || now.y > lastPos.y)
    turn = -speed * Time::deltaTime();
  else if (now.x < lastPos.x || now.y < lastPos.y)
    turn = speed * Time::deltaTime();
  if (turn != 0) {
    Vec3 euler = gameObject().localEulerAngles();
    gameObject().SetLocalEulerAngles({euler.x, euler.y, euler.z + turn});
  }
  lastPos = now;
}

INKBLADE_COMPONENT(WheelRotation)
