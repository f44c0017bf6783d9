/*
 * Spins an object about its z axis by a fixed step each frame.
 */
#include "world/RotateAround.h"

#include <cmath>

#include "engine/object/SceneObject.h"

using namespace engine;

namespace {
[[maybe_unused]] const bool kTypeNames =
    DeclareEnum<RotateAround::Type>({{"Clk", RotateAround::Type::Clk}, {"CClk", RotateAround::Type::CClk}});
}

void RotateAround::Update() {
  SceneObject& o = gameObject();
  // The sign of speed is dropped, so rotateType alone sets the direction; a positive step is
  // counter-clockwise.
  const float step = rotateType == Type::CClk ? std::abs(speed) : -std::abs(speed);
  Vec3 angles = o.localEulerAngles();
  angles.z = std::fmod(angles.z + step, 360.f);
  o.SetLocalEulerAngles(angles);
}

INKBLADE_COMPONENT(RotateAround)
