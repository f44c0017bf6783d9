// The collision mover crossing a slope-rich course, one Move per iteration, against the bare ray casts
// that the same moves issue (recorded from a first pass along the course). The ratio of the two is the
// mover's own overhead: bookkeeping, the hit filtering and the object's translation.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string_view>
#include <vector>

#include "engine/base/Layers.h"
#include "engine/base/Time.h"
#include "engine/object/SceneObject.h"
#include "engine/object/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSettings.h"
#include "player/Controller2D.h"

using namespace engine;

namespace {

constexpr int kGround = 8;
constexpr float kStep = 3.0f / 60.0f;  // running speed 3 units per second at 60 frames per second
constexpr float kGravityStep = 37.5f / 60.0f / 60.0f;
constexpr float kCourseEnd = 190;

void Box(Vec2 centre, Vec2 size) {
  auto& o = World::Get().active().CreateObject("Box");
  o.SetLayer(kGround);
  o.SetPosition({centre.x, centre.y, 0});
  o.AddComponent<BoxCollider2D>().SetSize(size);
}

void Polygon(std::vector<Vec2> points) {
  auto& o = World::Get().active().CreateObject("Slope");
  o.SetLayer(kGround);
  o.AddComponent<PolygonCollider2D>().SetPoints(std::move(points));
}

/// Repeats a 20-unit pattern: flat, a 30 degree rise, a plateau, a 45 degree descent, flat with a small
/// 30 degree bump; a one-way platform and a block hang overhead.
void BuildCourse() {
  for (float x0 = 0; x0 < 200; x0 += 20) {
    Box({x0 + 2, -0.5f}, {4, 1});                                    // flat
    Polygon({{x0 + 4, 0}, {x0 + 8, 0}, {x0 + 8, 2.309f}});           // 30 degrees up to 2.31
    Box({x0 + 10, 2.309f - 1.5f}, {4, 3});                           // plateau
    Polygon({{x0 + 12, 0}, {x0 + 14.309f, 0}, {x0 + 12, 2.309f}});   // 45 degrees down
    Box({x0 + 17.15f, -0.5f}, {5.7f, 1});                            // flat
    Polygon({{x0 + 17, 0}, {x0 + 18.04f, 0}, {x0 + 17.52f, 0.3f}});  // bump
    auto& platform = World::Get().active().CreateObject("Through");
    platform.tag = "Through";
    platform.SetLayer(kGround);
    platform.SetPosition({x0 + 3, 2.5f, 0});
    platform.AddComponent<BoxCollider2D>().SetSize({2, 0.2f});
    Box({x0 + 16, 6}, {3, 1});  // overhead block
  }
}

struct Course {
  Controller2D* mover = nullptr;
  float vy = 0;
  int laps = 0;

  Course() {
    World::Get().Reset();
    Time::Reset();
    PhysicsSettings::ResetToDefaults();
    Physics::Reset();
    BuildCourse();
    auto& o = World::Get().active().CreateObject("Mover");
    o.SetPosition({1, 0.5f, 0});
    o.AddComponent<BoxCollider2D>().SetSize({0.5f, 1});
    mover = &o.AddComponent<Controller2D>();
    mover->collisionMask = LayerMask::Of(kGround);
    World::Get().RunStarts();
  }
  ~Course() { World::Get().Reset(); }

  /// One frame of a walker: run right, fall under gravity, stand on what it lands on.
  void Step() {
    vy -= kGravityStep;
    mover->Move({kStep, vy, 0});
    if (mover->collisions.below || mover->collisions.above) vy = 0;
    if (mover->gameObject().position().x > kCourseEnd) {
      mover->gameObject().SetPosition({1, 0.5f, 0});
      vy = 0;
      ++laps;
    }
  }
};

void BM_Move(benchmark::State& state) {
  Course course;
  for (auto _ : state) course.Step();
  state.SetItemsProcessed(state.iterations());
  state.counters["laps"] = float(course.laps);  // proves the walker crosses the whole course
}
BENCHMARK(BM_Move);

/// The rays one Move issued, rebuilt from what the move recorded.
struct MoveRays {
  RaycastOrigins origins;
  Vec3 velocity;  // requested
  bool climbed = false;
};

/// The course's first 4,000 moves, recorded.
std::vector<MoveRays> RecordMoves(Course& course) {
  std::vector<MoveRays> moves;
  for (int i = 0; i < 4000; ++i) {
    Vec3 requested{kStep, course.vy - kGravityStep, 0};
    course.Step();
    moves.push_back({course.mover->raycastOrigins, requested, course.mover->collisions.climbingSlope});
  }
  return moves;
}

/// The rays the move `m` of mover `c` issued.
void CastRaysOf(const MoveRays& m, const Controller2D& c) {
  const LayerMask mask = c.collisionMask;
  const float skin = RaycastController::skinWidth;
  const RaycastOrigins& o = m.origins;
  if (m.velocity.y < 0)
    benchmark::DoNotOptimize(Physics::RaycastAll(o.bottomLeft, {0, -1}, Physics::kInfinity, mask));
  float side = std::fabs(m.velocity.x) < skin ? 0.075f : std::fabs(m.velocity.x) + skin;
  for (int r = 0; r < c.horizontalRayCount; ++r)
    benchmark::DoNotOptimize(
        Physics::RaycastAll(o.bottomRight + Vec2{0, c.horizontalRaySpacing * float(r)}, {1, 0}, side, mask));
  float dirY = m.velocity.y < 0 ? -1.f : 1.f;
  Vec2 corner = dirY < 0 ? o.bottomLeft : o.topLeft;
  for (int r = 0; r < c.verticalRayCount; ++r)
    benchmark::DoNotOptimize(
        Physics::RaycastAll(corner + Vec2{c.verticalRaySpacing * float(r) + m.velocity.x, 0}, {0, dirY},
                            std::fabs(m.velocity.y) + 0.045f, mask));
  if (m.climbed) benchmark::DoNotOptimize(Physics::RaycastAll(o.bottomRight, {1, 0}, side, mask));
}

void BM_RaysOfMove(benchmark::State& state) {
  Course course;
  std::vector<MoveRays> moves = RecordMoves(course);
  size_t i = 0;
  for (auto _ : state) {
    CastRaysOf(moves[i], *course.mover);
    i = (i + 1) % moves.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RaysOfMove);

__attribute__((noinline)) void MeasuredMoves(Course& course, int n) {
  for (int i = 0; i < n; ++i) course.Step();
}

__attribute__((noinline)) void MeasuredRaysOfMoves(const std::vector<MoveRays>& moves,
                                                   const Controller2D& c) {
  for (const MoveRays& m : moves) CastRaysOf(m, c);
}

}  // namespace

// `--count` runs the course's first 4,000 moves, then the rays of those moves, each inside its own
// function, so a profiler can compare the two (tools/bench does, with callgrind).
int main(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]) == "--count") {
    Course moving;
    MeasuredMoves(moving, 4000);
    Course recording;
    std::vector<MoveRays> moves = RecordMoves(recording);
    MeasuredRaysOfMoves(moves, *recording.mover);
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
