#pragma once
// One passenger's share of a carrying platform's frame: where it goes and whether before the platform.
#include "engine/base/Math.h"
#include "engine/object/ObjectRef.h"
#include "player/Controller2D.h"

struct PassengerMovement {
  engine::ObjectRef transform;
  /// Its collision mover; passengers without one are never listed.
  engine::Ref<Controller2D> controller;
  engine::Vec3 velocity;  ///< displacement for this frame, world units
  bool standingOnPlatform = false;
  bool moveBeforePlatform = false;
};
