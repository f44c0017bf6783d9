#pragma once
// One simulated frame of a benchmark's level: physics, then the world's steps (no input or drawing).
#include "engine/base/Time.h"
#include "engine/object/World.h"
#include "engine/physics/Physics.h"

inline void RunSimulatedFrame(float dt) {
  auto& w = engine::World::Get();
  engine::Time::Advance(dt);
  engine::Physics::Simulate(dt);
  w.RunStarts();
  w.RunUpdates();
  w.ResumeSequences();
  w.RunLateUpdates();
  w.FlushDestroyed();
}
