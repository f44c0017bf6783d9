// The short rays a character's mover casts, on level 1's own colliders: ours (Physics::Raycast and
// RaycastAll) against Box2D's b2World::RayCast with the same rays, nearest hit and every hit. The aim is
// ours within 1.3x of Box2D's. The rays stand where a walker's feet and face are along the whole level:
// a short probe down from the sole and short ones sideways at knee and head height.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/LevelFormat.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Layers.h"
#include "engine/base/Resources.h"
#include "engine/object/Object.h"
#include "engine/object/Template.h"
#include "engine/object/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSettings.h"

using namespace engine;

namespace {

struct Ray {
  Vec2 origin, direction;
  float length;
};

LayerMask MoverMask() {
  return Layers::GetMask({"Ground", "Platform"});
}

struct ClosestHit : b2RayCastCallback {
  bool hit = false;
  float ReportFixture(b2Fixture*, const b2Vec2&, const b2Vec2&, float fraction) override {
    hit = true;
    return fraction;
  }
};

struct EveryHit : b2RayCastCallback {
  std::vector<b2Fixture*>* hits;
  float ReportFixture(b2Fixture* f, const b2Vec2&, const b2Vec2&, float) override {
    hits->push_back(f);
    return 1;
  }
};

/// Level 1 in the active scene, and the rays of walkers standing on its surfaces.
std::vector<Ray> LoadLevel1() {
  static std::vector<Ray> rays;
  if (!rays.empty()) return rays;
  Resources::SetRoots({INKBLADE_ASSETS});
  AudioLibrary::SetRoots({INKBLADE_ASSETS});  // the level's templates name sounds
  std::string error;
  if (auto file = Resources::Find("settings", "physics", ".json")) PhysicsSettings::Load(*file, error);
  RegisterLevelFormat();
  World::Get().Reset();
  Physics::Reset();
  const ObjectTemplate* level = Templates::Get("LevelMap/Final Level/Level Map 1");
  if (!level || !Instantiate(*level)) return {};
  Physics::SyncTransforms();
  for (float x = 0.5f; x < 149.5f; x += 0.37f) {
    auto ground = Physics::Raycast({x, 23.5f}, {0, -1}, 30, MoverMask());
    if (!ground) continue;
    Vec2 sole = ground->point + Vec2{0, 0.015f};
    rays.push_back({sole, {0, -1}, 0.06f});
    for (float side : {-1.0f, 1.0f})
      for (float height : {0.1f, 0.6f, 1.05f}) rays.push_back({sole + Vec2{0, height}, {side, 0}, 0.1f});
  }
  return rays;
}

int OursPass(const std::vector<Ray>& rays, bool all) {
  const LayerMask mask = MoverMask();
  int hits = 0;
  for (const Ray& r : rays)
    hits += all ? int(Physics::RaycastAll(r.origin, r.direction, r.length, mask).size())
                : int(Physics::Raycast(r.origin, r.direction, r.length, mask).has_value());
  return hits;
}

int Box2DPass(const std::vector<Ray>& rays, bool all, std::vector<b2Fixture*>& found) {
  b2World& world = Physics::Box2DWorld();
  int hits = 0;
  for (const Ray& r : rays) {
    Vec2 end = r.origin + r.direction * r.length;
    if (all) {
      found.clear();
      EveryHit every;
      every.hits = &found;
      world.RayCast(&every, {r.origin.x, r.origin.y}, {end.x, end.y});
      hits += int(found.size());
    } else {
      ClosestHit closest;
      world.RayCast(&closest, {r.origin.x, r.origin.y}, {end.x, end.y});
      hits += closest.hit;
    }
  }
  return hits;
}

void BM_MoverRaysOurs(benchmark::State& state) {
  std::vector<Ray> rays = LoadLevel1();
  const bool all = state.range(0) == 1;
  int hits = 0;
  for (auto _ : state) benchmark::DoNotOptimize(hits = OursPass(rays, all));
  state.counters["hits"] = hits;
  state.SetItemsProcessed(state.iterations() * int64_t(rays.size()));
  state.SetLabel(all ? "every hit" : "nearest hit");
}
BENCHMARK(BM_MoverRaysOurs)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_MoverRaysBox2D(benchmark::State& state) {
  std::vector<Ray> rays = LoadLevel1();
  const bool all = state.range(0) == 1;
  std::vector<b2Fixture*> found;
  int hits = 0;
  for (auto _ : state) benchmark::DoNotOptimize(hits = Box2DPass(rays, all, found));
  state.counters["hits"] = hits;  // Box2D also sees triggers and layers the mover ignores
  state.SetItemsProcessed(state.iterations() * int64_t(rays.size()));
  state.SetLabel(all ? "every hit" : "nearest hit");
}
BENCHMARK(BM_MoverRaysBox2D)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

constexpr int kCountedPasses = 20;
__attribute__((noinline)) void MeasuredOursNearest(const std::vector<Ray>& rays) {
  for (int i = 0; i < kCountedPasses; ++i) benchmark::DoNotOptimize(OursPass(rays, false));
}
__attribute__((noinline)) void MeasuredOursEvery(const std::vector<Ray>& rays) {
  for (int i = 0; i < kCountedPasses; ++i) benchmark::DoNotOptimize(OursPass(rays, true));
}
__attribute__((noinline)) void MeasuredBox2DNearest(const std::vector<Ray>& rays,
                                                    std::vector<b2Fixture*>& found) {
  for (int i = 0; i < kCountedPasses; ++i) benchmark::DoNotOptimize(Box2DPass(rays, false, found));
}
__attribute__((noinline)) void MeasuredBox2DEvery(const std::vector<Ray>& rays,
                                                  std::vector<b2Fixture*>& found) {
  for (int i = 0; i < kCountedPasses; ++i) benchmark::DoNotOptimize(Box2DPass(rays, true, found));
}

}  // namespace

// `--count` casts every ray the same number of times each way, each way inside its own function, so a
// profiler can compare them (tools/bench does, with callgrind).
int main(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]) == "--count") {
    std::vector<Ray> rays = LoadLevel1();
    std::vector<b2Fixture*> found;
    MeasuredOursNearest(rays);
    MeasuredOursEvery(rays);
    MeasuredBox2DNearest(rays, found);
    MeasuredBox2DEvery(rays, found);
    return rays.empty() ? 1 : 0;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
