// Bullet costs: one frame of a level with 200 darts in flight (each sweeping the stretch it covered for
// contacts) and 50 grenades falling through the air, the same frame with only the darts, and with darts
// that carry no collider of their own. Read beside the 200 idle enemies of enemy_bench.
#include <benchmark/benchmark.h>

#include <string>

#include "SimulatedFrame.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Resources.h"
#include "engine/base/Time.h"
#include "engine/object/Object.h"
#include "engine/object/Pool.h"
#include "engine/object/Template.h"
#include "engine/object/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/Rigidbody2D.h"
#include "player/SimpleProjectile.h"

using namespace engine;

namespace {
constexpr int kDarts = 200;
constexpr float kFrame = 1.0f / 60;

void RunFrame() {
  RunSimulatedFrame(kFrame);
}

/// A long floor; darts in rows above it flying right with nothing in their way (they never end), and
/// grenades high above it that have not landed yet (their fall is what the physics steps). Without
/// `dartColliders` the darts still sweep for contacts but cannot be hit themselves.
void BuildLevel(int grenades, bool dartColliders = true) {
  World::Get().Reset();
  Resources::SetRoots({INKBLADE_ASSETS});
  AudioLibrary::SetRoots({INKBLADE_ASSETS});
  std::string error;
  PhysicsSettings::Load(std::string(INKBLADE_ASSETS) + "/settings/physics.json", error);
  Physics::Reset();
  Scene& scene = World::Get().active();
  auto& floor = scene.CreateObject("Floor");
  floor.SetLayer(*Layers::NameToLayer("Ground"));
  floor.SetPosition({500, -0.5f, 0});
  floor.AddComponent<BoxCollider2D>().SetSize({2000, 1});
  SceneObject& thrower = scene.CreateObject("Thrower");

  const ObjectTemplate* dart = Templates::Get("Projectiles/Dart");
  for (int i = 0; i < kDarts; ++i) {
    SceneObject* o = Pool::Spawn(*dart, Vec3{0.5f * float(i % 20), 2 + 0.5f * float(i / 20), 0}, false);
    auto* bullet = o->GetComponent<SimpleProjectile>();
    bullet->timeToLive = 1e9f;
    if (!dartColliders) o->GetComponent<BoxCollider2D>()->SetEnabled(false);
    bullet->Initialize(&thrower, {1, 0}, {0, 0}, false, false, 30, 14);
    o->SetActive(true);
  }
  const ObjectTemplate* grenade = Templates::Get("Projectiles/Grenade");
  for (int i = 0; i < grenades; ++i) {
    SceneObject* o = Pool::Spawn(*grenade, Vec3{2.f * float(i), 1e6f, 0});
    o->GetComponent<Rigidbody2D>()->SetGravityScale(0.001f);
  }
  for (int i = 0; i < 3; ++i) RunFrame();
}
}  // namespace

// 200 darts at once is far more than play makes; the whole busy frame's target is 1.0 ms.
static void BM_FrameOf200DartsAnd50Grenades(benchmark::State& state) {
  BuildLevel(50);
  for (auto _ : state) RunFrame();
  World::Get().Reset();
}
BENCHMARK(BM_FrameOf200DartsAnd50Grenades)->Unit(benchmark::kMicrosecond);

static void BM_FrameOf200Darts(benchmark::State& state) {
  BuildLevel(0);
  for (auto _ : state) RunFrame();
  World::Get().Reset();
}
BENCHMARK(BM_FrameOf200Darts)->Unit(benchmark::kMicrosecond);

// What the darts' own moving trigger colliders cost (kept so enemy bullets and swords can hit them).
static void BM_FrameOf200DartsWithoutTheirColliders(benchmark::State& state) {
  BuildLevel(0, false);
  for (auto _ : state) RunFrame();
  World::Get().Reset();
}
BENCHMARK(BM_FrameOf200DartsWithoutTheirColliders)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
