// Physics costs: ray casts through a level of 2,000 static boxes (ours against Box2D's own b2World::RayCast
// with the same rays; the aim is ours within 1.3x of Box2D's), and one step of 300 dynamic bodies.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/object/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/Rigidbody2D.h"

using namespace engine;

namespace {

constexpr int kColumns = 100, kRows = 20;  // 2,000 boxes of 0.8 on a 1-unit grid

// The direction has length 1, so origin + direction * length is the ray's end.
struct Ray {
  Vec2 origin, direction;
  float length;
};

// The fixed seed gives every benchmark in a run the same 1,000 rays, which is what makes their
// times comparable. Adding or reordering draws changes the whole set.
std::vector<Ray> MakeRays() {
  std::mt19937 random(42);
  std::uniform_real_distribution<float> x(0, kColumns), y(0, kRows), angle(0, 2 * 3.14159265f), length(2, 30);
  std::vector<Ray> rays(1000);
  for (Ray& r : rays) {
    float a = angle(random);
    r = {{x(random), y(random)}, {std::cos(a), std::sin(a)}, length(random)};
  }
  return rays;
}

// The level as a tile layer makes it (one object holding every box), or as one object per box.
void BuildLevel(bool oneObject) {
  World::Get().Reset();
  Physics::Reset();
  Scene& scene = World::Get().active();
  SceneObject* layer = oneObject ? &scene.CreateObject("Ground") : nullptr;
  for (int i = 0; i < kColumns; ++i)
    for (int j = 0; j < kRows; ++j) {
      // Both layouts put the boxes in the same places: for i = 3, j = 2 the centre is (3, 2),
      // reached by the collider's offset on the shared object or by the position of the box's own
      // object.
      SceneObject& holder = oneObject ? *layer : scene.CreateObject("Tile");
      if (!oneObject) holder.SetPosition({float(i), float(j), 0});
      auto& box = holder.AddComponent<BoxCollider2D>();
      box.SetSize({0.8f, 0.8f});
      if (oneObject) box.SetOffset({float(i), float(j)});
    }
  // Done before any timing, and needed by BM_RaycastBox2D, which queries the b2World directly
  // instead of going through Physics.
  Physics::SyncTransforms();
}

void BM_RaycastOurs(benchmark::State& state) {
  BuildLevel(state.range(0) == 1);
  std::vector<Ray> rays = MakeRays();
  int hits = 0;
  for (auto _ : state) {
    // Cleared on each pass, so the counter reports the hits of one pass over the 1,000 rays, not a
    // total that grows with the iterations.
    hits = 0;
    for (const Ray& r : rays) hits += Physics::Raycast(r.origin, r.direction, r.length).has_value();
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hits"] = hits;
  state.SetItemsProcessed(state.iterations() * int64_t(rays.size()));
  state.SetLabel(state.range(0) == 1 ? "one object holds all boxes" : "one object per box");
}

// Box2D reports fixtures in no set order. Returning the fraction shortens the ray to that hit, so
// only nearer fixtures can follow; returning 1 would keep the full length and cost more.
struct ClosestHit : b2RayCastCallback {
  bool hit = false;
  float ReportFixture(b2Fixture*, const b2Vec2&, const b2Vec2&, float fraction) override {
    hit = true;
    return fraction;
  }
};

void BM_RaycastBox2D(benchmark::State& state) {
  BuildLevel(state.range(0) == 1);
  std::vector<Ray> rays = MakeRays();
  b2World& world = Physics::Box2DWorld();
  int hits = 0;
  for (auto _ : state) {
    hits = 0;
    for (const Ray& r : rays) {
      // A new callback for each ray, because hit is never set back to false.
      ClosestHit closest;
      Vec2 end = r.origin + r.direction * r.length;
      world.RayCast(&closest, {r.origin.x, r.origin.y}, {end.x, end.y});
      hits += closest.hit;
    }
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hits"] = hits;  // fewer than ours: Box2D skips boxes that hold the ray's origin
  state.SetItemsProcessed(state.iterations() * int64_t(rays.size()));
  state.SetLabel(state.range(0) == 1 ? "one object holds all boxes" : "one object per box");
}

// The usual frame: a character moves by its transform, then casts; every query re-places it.
void BM_RaycastAfterMove(benchmark::State& state) {
  BuildLevel(true);
  SceneObject& mover = World::Get().active().CreateObject("Mover");
  mover.AddComponent<BoxCollider2D>();
  std::vector<Ray> rays = MakeRays();
  int hits = 0, step = 0;
  for (auto _ : state) {
    hits = 0;
    for (const Ray& r : rays) {
      // The mover has a new x before every cast, from 0 to 96. The step count runs on across
      // passes: after 1,000 casts the next x is 1000 % 97 = 30.
      mover.SetPosition({float(step++ % 97), 5.5f, 0});
      hits += Physics::Raycast(r.origin, r.direction, r.length).has_value();
    }
    benchmark::DoNotOptimize(hits);
  }
  state.SetItemsProcessed(state.iterations() * int64_t(rays.size()));
}

void BM_Step300Dynamic(benchmark::State& state) {
  World::Get().Reset();
  Physics::Reset();
  PhysicsSettings::ResetToDefaults();
  Scene& scene = World::Get().active();
  auto wall = [&](Vec2 at, Vec2 size) {
    SceneObject& o = scene.CreateObject("Wall");
    o.SetPosition({at.x, at.y, 0});
    o.AddComponent<BoxCollider2D>().SetSize(size);
  };
  // A floor with its top at y = 0 and two walls whose inner faces are at x = -12 and 12, so the
  // bodies pile up between them.
  wall({0, -0.5f}, {24, 1});
  wall({-12.5f, 15}, {1, 30});
  wall({12.5f, 15}, {1, 30});
  for (int i = 0; i < 300; ++i) {
    SceneObject& o = scene.CreateObject("Body");
    // Twenty columns and fifteen rows: body 45 is in column 5, row 2, at (-5, 3.2). Shapes are 0.8
    // across, so none overlap at the start.
    o.SetPosition({-10 + float(i % 20), 1 + float(i / 20) * 1.1f, 0});
    o.AddComponent<Rigidbody2D>();
    if (i % 2)
      o.AddComponent<BoxCollider2D>().SetSize({0.8f, 0.8f});
    else
      o.AddComponent<CircleCollider2D>().SetRadius(0.4f);
  }
  Physics::Box2DWorld().SetAllowSleeping(false);  // keep every body simulated
  // One simulated second, untimed, so that timing does not begin with the untouched grid.
  for (int i = 0; i < 50; ++i) Physics::Simulate(0.02f);
  // Each iteration steps the same world onward, so the pile keeps changing while it is timed.
  for (auto _ : state) Physics::Simulate(0.02f);
  state.counters["bodies"] = Physics::Box2DWorld().GetBodyCount();
  state.counters["contacts"] = Physics::Box2DWorld().GetContactCount();
}

}  // namespace

// The argument picks the layout, 1 for one shared object and 0 for one object per box; compare the
// two ray benchmarks at equal arguments.
BENCHMARK(BM_RaycastOurs)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RaycastBox2D)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RaycastAfterMove)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Step300Dynamic)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
