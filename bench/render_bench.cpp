// One 1280x720 frame in the software renderer (headless): a 200x30 tile level under the camera and 500
// sprites in view, drawn through WorldRenderer. The frame budget is 8 ms; this reports, it does not judge.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/object/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldRenderer.h"
#include "engine/tiled/TilemapRenderer.h"

using namespace engine;

namespace {

// A texture of `columns` x `rows` cells of `cell` pixels, each a flat colour with a transparent notch, so
// blending is exercised as real art would.
const Texture* MakeAtlas(const char* name, int cell, int columns, int rows) {
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormat(0, cell * columns, cell * rows, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      SDL_Rect all{c * cell, r * cell, cell, cell};
      SDL_FillRect(s, &all, SDL_MapRGBA(s->format, Uint8(40 + 20 * c), Uint8(60 + 25 * r), 90, 255));
      SDL_Rect notch{c * cell, r * cell, cell / 2, cell / 4};
      SDL_FillRect(s, &notch, SDL_MapRGBA(s->format, 0, 0, 0, 0));
    }
  const Texture* texture = Graphics::AddTexture(name, s);
  SDL_FreeSurface(s);
  return texture;
}

class Level {
 public:
  explicit Level(int rotatedSprites) {
    Log::SetQuiet(true);
    World::Get().Reset();
    GraphicsConfig config;
    config.headless = true;
    Graphics::Init(config);
    Scene& scene = World::Get().active();

    auto& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.tag = "MainCamera";
    camera_ = &cameraObject.AddComponent<Camera>();

    const Texture* tiles = MakeAtlas("bench_tiles", 32, 8, 8);
    std::vector<uint32_t> cells(200 * 30);
    for (size_t i = 0; i < cells.size(); ++i) cells[i] = 1 + static_cast<uint32_t>(i % 64);
    scene.CreateObject("Level").AddComponent<TilemapRenderer>().SetTiles(200, 30, 32, 32, tiles, 8, cells,
                                                                         {0, 0});

    const Texture* hero = MakeAtlas("bench_hero", 48, 1, 1);
    sheet_ = SpriteSheet::FromTexture(*hero, "bench_hero");
    const Sprite* sprite = sheet_->Frame("bench_hero");
    Random::Seed(7);
    for (int i = 0; i < 500; ++i) {
      auto& o = scene.CreateObject("Sprite");
      o.SetPosition({Random::Range(-10.0f, 10.0f), Random::Range(-5.5f, 5.5f), 0});
      if (i % 2) o.SetLocalScale({-1, 1, 1});
      if (i < rotatedSprites) o.SetLocalEulerAngles({0, 0, Random::Range(0.0f, 360.0f)});
      auto& r = o.AddComponent<SpriteRenderer>();
      r.sprite = sprite;
      r.sortingOrder = i % 7;
      sprites_.push_back(&o);
    }
  }
  ~Level() {
    World::Get().Reset();
    Graphics::Shutdown();
  }

  // Scrolls the camera (and the sprites with it, so they stay in view) and draws one frame.
  void Frame() {
    x_ += 0.37f;
    if (x_ > 180) x_ = 10;
    camera_->gameObject().SetPosition({x_, 15, -10});
    for (SceneObject* o : sprites_) o->Translate({0.37f, 0, 0});
    WorldRenderer::Render();
    Graphics::Present();
  }

 private:
  Camera* camera_ = nullptr;
  std::unique_ptr<SpriteSheet> sheet_;
  std::vector<SceneObject*> sprites_;
  float x_ = 10;
};

void BM_TileLevelWith500Sprites(benchmark::State& state) {
  Level level(static_cast<int>(state.range(0)));
  level.Frame();
  for (auto _ : state) level.Frame();
  state.counters["renderers"] = WorldRenderer::lastStats().renderers;
}
BENCHMARK(BM_TileLevelWith500Sprites)->Arg(0)->Arg(50)->ArgName("rotated")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
