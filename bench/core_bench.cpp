// The engine core's costs: a frame over many components, and instantiating and destroying a template.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "engine/base/Time.h"
#include "engine/object/Object.h"
#include "engine/object/TypeRegistry.h"
#include "engine/object/World.h"

using namespace engine;

namespace {
// Update does almost nothing, so a frame over many of these measures the engine's own cost of
// reaching each component rather than any work inside it.
class Idle : public Component {
 public:
  int ticks = 0;
  float speed = 1;
  void Update() override { ++ticks; }
  static void Declare(TypeBuilder<Idle>& t) { t.Field("speed", &Idle::speed); }
};
}  // namespace
INKBLADE_COMPONENT(Idle)

// Target: at most 0.5 ms for 10,000 components.
static void BM_FrameOf10000Components(benchmark::State& state) {
  World::Get().Reset();
  // The objects are made before the loop, so their creation is not timed.
  for (int i = 0; i < 10000; ++i) World::Get().active().CreateObject("o").AddComponent<Idle>();
  auto& w = World::Get();
  for (auto _ : state) {
    // The same order of world steps as RunSimulatedFrame, but without the physics step.
    Time::Advance(1.0f / 60);
    w.RunStarts();
    w.RunUpdates();
    w.ResumeSequences();
    w.RunLateUpdates();
    w.FlushDestroyed();
  }
  World::Get().Reset();
}
BENCHMARK(BM_FrameOf10000Components)->Unit(benchmark::kMicrosecond);

// Target: at most 50 us for a 20-object template.
static void BM_InstantiateAndDestroy20Objects(benchmark::State& state) {
  World::Get().Reset();
  nlohmann::json root = {{"name", "Root"},
                         {"components", {{{"type", "Idle"}, {"speed", 2}}}},
                         {"children", nlohmann::json::array()}};
  // Nineteen children and the root make the 20 objects. The children give no speed, so only the
  // root sets that field from the JSON.
  for (int i = 0; i < 19; ++i)
    root["children"].push_back({{"name", "Child" + std::to_string(i)}, {"components", {{{"type", "Idle"}}}}});
  std::vector<std::string> errors;
  auto t = Templates::FromJson(root, "bench.json", errors);
  for (auto _ : state) {
    SceneObject* o = Instantiate(*t, {1, 2, 0});
    Destroy(*o);
    // Flushing inside the loop makes each iteration pay for the teardown as well as the
    // instantiation.
    World::Get().FlushDestroyed();
  }
  World::Get().Reset();
}
BENCHMARK(BM_InstantiateAndDestroy20Objects)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
