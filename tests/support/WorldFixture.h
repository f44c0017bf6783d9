#pragma once
// A clean world for each test, and a way to run frames of the world's own steps.
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/object/World.h"

namespace testing_support {

/// Runs one frame of the world's steps with `dt` real seconds (no physics, input or drawing).
inline void StepWorld(float dt = 1.0f / 60.0f) {
  auto& w = engine::World::Get();
  engine::Time::Advance(dt);
  w.RunStarts();
  w.RunUpdates();
  w.ResumeSequences();
  w.RunLateUpdates();
  w.FlushDestroyed();
}

class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::World::Get().Reset();
    engine::Time::Reset();
    engine::Log::Clear();
  }
  void TearDown() override { engine::World::Get().Reset(); }
  engine::Scene& scene() { return engine::World::Get().active(); }
};

}  // namespace testing_support
