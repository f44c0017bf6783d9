// Frames of a busy level (enemies of the game's enemy templates, mostly idle and asleep when far, moving
// planks with riders, the game's coins, hazards and checkpoints; made by tools/levels/make_busy_level.py at
// build time) run headless as the game runs them, at three sizes of the same density, with the coins along
// the level or all far from the player, and the destruction of each level's scene.
//
// `bench_busy_bench --frames-of NAME N` runs N frames of one level after its warm-up and nothing else,
// inside MeasuredFrames, so a profiler can count that function alone (tools/bench does, with callgrind).
// `bench_busy_bench --destroy-of NAME` loads one level, runs its warm-up and then destroys its scene
// inside MeasuredDestroy, for the same kind of count of the teardown.
// `bench_busy_bench --tree-of NAME` prints the shape of Box2D's broad-phase tree after the warm-up: every
// query walks it, so a frame's cost grows with its height and with how much its nodes overlap (the
// quality, Box2D's sum of node perimeters over the root's).
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "core/GlobalValue.h"
#include "core/LevelFormat.h"
#include "core/LevelMapType.h"
#include "engine/app/Application.h"
#include "engine/base/Log.h"
#include "engine/object/Object.h"
#include "engine/object/Scene.h"
#include "engine/object/SceneManager.h"
#include "engine/object/Template.h"
#include "engine/object/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/WorldRenderer.h"
#include "engine/tiled/TiledLevel.h"
#include "engine/ui/UiRenderer.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kWarmUpFrames = 60;  // past the level's start-up (placing the player, first animations)

bool StartGame() {
  static bool started = false;
  if (started) return true;
  engine::LaunchOptions options;
  options.headless = true;
  options.fixedDt = kDt;
  options.seed = 1;
  options.dataDirs = {INKBLADE_BENCH_DATA};
  options.saveDir = std::filesystem::temp_directory_path() / "inkblade-bench-busy";
  RegisterLevelFormat();
  if (!engine::Application::Init(options, INKBLADE_ASSETS, "inkblade-bench")) return false;
  if (const auto* kept = engine::Templates::Get("Game/KeptObjects"))
    if (engine::SceneObject* o = engine::Instantiate(*kept)) engine::DontDestroyOnLoad(*o);
  GlobalValue::ApplyFirstRunDefaults();
  started = true;
  return true;
}

/// Loads level 1 (name "level1") or the generated level NAME (busy_1, busy_4, busy_16, busy_far,
/// busy_nocoins) into the Playing scene.
bool Play(const std::string& name) {
  if (!StartGame()) return false;
  static std::map<std::string, engine::ObjectTemplate> levels;
  if (name == "level1") {
    LevelManager::overrideLevel = nullptr;
    GlobalValue::levelPlaying = 1;
    if (!engine::SceneManager::LoadNow("Playing")) return false;
    for (int i = 0; i < kWarmUpFrames; ++i) engine::Application::RunFrame(kDt);
    return true;
  }
  engine::ObjectTemplate& level = levels[name];
  if (!level.valid) {
    std::filesystem::path file = std::filesystem::path(INKBLADE_BUSY_LEVELS) / (name + ".tmj");
    level.path = level.file = file.string();
    std::vector<std::string> errors;
    if (!engine::TiledLevel::Load(file, level, errors)) {
      for (const auto& e : errors) engine::Log::Error(e);
      return false;
    }
  }
  LevelManager::overrideLevel = &level;
  if (!engine::SceneManager::LoadNow("Playing")) return false;
  for (int i = 0; i < kWarmUpFrames; ++i) engine::Application::RunFrame(kDt);
  return true;
}

__attribute__((noinline)) void MeasuredFrames(int frames) {
  for (int i = 0; i < frames; ++i) engine::Application::RunFrame(kDt);
}

const char* const kLevels[] = {"busy_1", "busy_4", "busy_16", "busy_far", "busy_nocoins"};

void BM_BusyFrame(benchmark::State& state) {
  const std::string name = kLevels[state.range(0)];
  if (!Play(name)) return state.SkipWithError("the busy level does not load");
  for (auto _ : state) engine::Application::RunFrame(kDt);
  state.SetLabel(name);
}
BENCHMARK(BM_BusyFrame)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->MinTime(1);

__attribute__((noinline)) void MeasuredDestroy() {
  engine::World::Get().ReplaceActiveScene(std::make_unique<engine::Scene>("Empty", -1));
}

// Loading is outside the timing; the timed part is the scene's destruction when the next one loads.
void BM_DestroyBusyScene(benchmark::State& state) {
  const std::string name = kLevels[state.range(0)];
  for (auto _ : state) {
    state.PauseTiming();
    if (!Play(name)) return state.SkipWithError("the busy level does not load");
    state.ResumeTiming();
    MeasuredDestroy();
  }
  state.SetLabel(name);
}
BENCHMARK(BM_DestroyBusyScene)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(3);

// A drawn frame of level 1 at the start, in the software renderer (1280x720, headless), with 0 or 250
// coins in view.
void BM_DrawnLevel1Frame(benchmark::State& state) {
  if (!Play("level1")) return state.SkipWithError("level 1 does not load");
  const engine::ObjectTemplate* coin = engine::Templates::Get("Items/Coin");
  if (!coin) return state.SkipWithError("no coin template");
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return state.SkipWithError("level 1 has no camera");
  engine::Rect view = camera->ViewRect();
  for (int i = 0; i < state.range(0); ++i) {
    float x = view.min.x + 1 + float(i % 25) * (view.Size().x - 2) / 25;
    float y = view.min.y + 1 + float(i / 25) * (view.Size().y - 2) / 10;
    engine::Instantiate(*coin, {x, y, 0}, {}, nullptr);
  }
  for (auto _ : state) {
    engine::Application::RunFrame(kDt);
    engine::WorldRenderer::Render();
    engine::UiRenderer::Render();
    engine::Graphics::Present();
  }
  state.counters["drawn"] = float(engine::WorldRenderer::lastStats().renderers);
}
BENCHMARK(BM_DrawnLevel1Frame)->Arg(0)->Arg(250)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--tree-of") == 0) {
    if (!Play(argv[2])) return 1;
    const b2BroadPhase& tree = engine::Physics::Box2DWorld().GetContactManager().m_broadPhase;
    std::printf("%s: %d proxies, height %d, quality %.1f\n", argv[2], tree.GetProxyCount(), tree.GetTreeHeight(),
                tree.GetTreeQuality());
    return 0;
  }
  if (argc == 3 && std::strcmp(argv[1], "--destroy-of") == 0) {
    if (!Play(argv[2])) return 1;
    auto start = std::chrono::steady_clock::now();
    MeasuredDestroy();
    std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
    std::printf("%s: %.3f ms to destroy\n", argv[2], spent.count());
    return 0;
  }
  if (argc == 4 && std::strcmp(argv[1], "--frames-of") == 0) {
    if (!Play(argv[2])) return 1;
    auto start = std::chrono::steady_clock::now();
    MeasuredFrames(std::atoi(argv[3]));
    std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
    std::printf("%s: %.3f ms a frame\n", argv[2], spent.count() / std::atoi(argv[3]));
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
