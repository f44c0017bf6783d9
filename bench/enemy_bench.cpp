// Enemy costs: one frame of a level holding 200 idle enemies (each with its sensor, health bar and
// collision mover), and the same enemies each asking their look-ahead sensor once, as patrolling kinds
// of enemy do every frame. The target for a whole frame of a busy level is 1.0 ms on one core; this
// part should stay well under half of it.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "SimulatedFrame.h"
#include "enemies/CheckTargetHelper.h"
#include "enemies/Enemy.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Resources.h"
#include "engine/base/Time.h"
#include "engine/object/Object.h"
#include "engine/object/Template.h"
#include "engine/object/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSettings.h"

using namespace engine;

namespace {
constexpr int kEnemies = 200;
constexpr float kFrame = 1.0f / 60;

void RunFrame() {
  RunSimulatedFrame(kFrame);
}

/// A long floor with the practice dummies standing on it two units apart, settled past their first frames.
std::vector<Enemy*> BuildLevel() {
  World::Get().Reset();
  Resources::SetRoots({INKBLADE_ASSETS});
  AudioLibrary::SetRoots({INKBLADE_ASSETS});
  std::string error;
  PhysicsSettings::Load(std::string(INKBLADE_ASSETS) + "/settings/physics.json", error);
  Physics::Reset();
  auto& floor = World::Get().active().CreateObject("Floor");
  floor.SetLayer(*Layers::NameToLayer("Ground"));
  floor.SetPosition({kEnemies, -0.5f, 0});
  floor.AddComponent<BoxCollider2D>().SetSize({kEnemies * 2 + 10, 1});
  const ObjectTemplate* dummy = Templates::Get("Enemies/TrainingDummy");
  for (int i = 0; i < kEnemies; ++i) Instantiate(*dummy, Vec3{2.f * i, 0, 0});
  for (int i = 0; i < 3; ++i) RunFrame();
  return FindObjectsOfType<Enemy>();
}
}  // namespace

// Target: at most 100 us.
static void BM_FrameOf200IdleEnemies(benchmark::State& state) {
  BuildLevel();
  for (auto _ : state) RunFrame();
  World::Get().Reset();
}
BENCHMARK(BM_FrameOf200IdleEnemies)->Unit(benchmark::kMicrosecond);

// Target: at most 150 us with no player near (the usual case).
static void BM_200LookAheadSensors(benchmark::State& state) {
  std::vector<Enemy*> enemies = BuildLevel();
  for (auto _ : state)
    for (Enemy* e : enemies) benchmark::DoNotOptimize(e->checkTarget->CheckTarget(1));
  World::Get().Reset();
}
BENCHMARK(BM_200LookAheadSensors)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
