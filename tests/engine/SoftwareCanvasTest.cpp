// The software canvas draws headless frames in place of SDL's software renderer; every pixel it writes must
// be the one the renderer would have written, wherever the image or fill lands against the edges.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/render/SoftwareCanvas.h"

using namespace engine;

namespace {

constexpr int kWidth = 64, kHeight = 40;

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

SurfacePtr MakeSurface(int width, int height) {
  return SurfacePtr(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
}

Uint32& PixelAt(SDL_Surface* s, int x, int y) {
  // The pitch is in bytes and may be larger than width times 4, so the row is found on a byte
  // pointer before the cast to pixels.
  return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x];
}

// The fixed start state gives the same pixels in each run, so a failing case can be repeated.
struct Random {
  Uint32 state = 7;
  // Unsigned overflow wraps at 2 to the 32nd, which is the modulus this generator relies on.
  Uint32 Next() { return state = state * 1664525u + 1013904223u; }
  // The low bits of such a generator repeat after short periods, so eight of them are dropped
  // before the remainder is taken. n must be above zero.
  int Below(int n) { return static_cast<int>((Next() >> 8) % static_cast<Uint32>(n)); }
};

void Scribble(SDL_Surface* s, Random& random) {
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) PixelAt(s, x, y) = random.Next();
}

// An image of runs of 1 to 9 pixels that are clear, opaque, or partly clear (every alpha 1..254 appears).
SurfacePtr RunsImage(int width, int height, Random& random) {
  SurfacePtr image = MakeSurface(width, height);
  int partial = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width;) {
      // Kind 0 is clear, 1 opaque and 2 partly clear. A run that reaches the right edge is cut
      // there, and the next row draws a new one.
      int kind = random.Below(3), length = 1 + random.Below(9);
      for (; length > 0 && x < width; --length, ++x) {
        // The counter moves on only for partly clear pixels and runs on across rows: 0 gives alpha
        // 1, 253 gives 254, and 254 starts again at 1.
        Uint32 alpha = kind == 0 ? 0 : kind == 1 ? 255 : 1 + (partial++ % 254);
        PixelAt(image.get(), x, y) = alpha << 24 | (random.Next() & 0xffffff);
      }
    }
  return image;
}

// Two surfaces start with the same random pixels; SDL draws on one and the canvas on the other, so
// a difference afterwards comes from the drawing.
struct Targets {
  SurfacePtr bySdl = MakeSurface(kWidth, kHeight), byCanvas = MakeSurface(kWidth, kHeight);
  // The renderer draws straight into bySdl, so it is declared after that surface, and the
  // destructor destroys it before the surface is freed.
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(bySdl.get());

  explicit Targets(Random& random) {
    Scribble(bySdl.get(), random);
    // One block copy is enough because both surfaces have the same size and format and so the same
    // pitch.
    std::memcpy(byCanvas->pixels, bySdl->pixels, static_cast<size_t>(bySdl->pitch) * kHeight);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  }
  ~Targets() { SDL_DestroyRenderer(renderer); }
  int Differing() {
    // SDL may queue draw commands; without the flush the comparison could read pixels that are not
    // drawn yet.
    SDL_RenderFlush(renderer);
    int differing = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        differing += PixelAt(bySdl.get(), x, y) != PixelAt(byCanvas.get(), x, y);
    return differing;
  }
};

TEST(SoftwareCanvasTest, ImagesAndFillsGiveTheSoftwareRenderersPixels) {
#if defined(__x86_64__)
  // Here SDL's arithmetic is known; should it change, the canvas would quietly stay off.
  ASSERT_TRUE(SoftwareCanvas::BlendsLikeSdl()) << "SDL blends differently: headless frames skip the canvas";
#else
  if (!SoftwareCanvas::BlendsLikeSdl()) GTEST_SKIP() << "SDL blends differently here; the canvas is not used";
#endif

  struct Placement {
    const char* what;
    int x, y, width, height;
  };
  // Sizes differ from the target so that clipping is met on each side. The bottom-right image
  // starts at (55, 36), for example, which leaves 9 by 4 of its pixels visible.
  const Placement images[] = {
      {"inside", 5, 3, 37, 21},
      {"over the top-left corner", -7, -5, 30, 19},
      {"over the bottom-right corner", kWidth - 9, kHeight - 4, 30, 19},
      {"larger than the target", -3, -6, kWidth + 11, kHeight + 9},
      {"wholly outside", kWidth + 2, 4, 10, 10},
  };
  Random random;
  for (const Placement& p : images) {
    SCOPED_TRACE(p.what);
    Targets targets(random);
    SurfacePtr image = RunsImage(p.width, p.height, random);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(targets.renderer, image.get());
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // The destination has the size of the image, so SDL does not scale and both sides copy pixel
    // for pixel.
    SDL_Rect to{p.x, p.y, p.width, p.height};
    SDL_RenderCopy(targets.renderer, texture, nullptr, &to);
    SDL_Surface* copy = SDL_DuplicateSurface(image.get());
    SoftwareCanvas(targets.byCanvas.get()).Copy(CanvasImage(copy), p.x, p.y, SdlBlend::Blit);
    EXPECT_EQ(targets.Differing(), 0);
    SDL_DestroyTexture(texture);
  }

  struct Fill {
    SDL_Rect rect;
    SDL_Color color;
  };
  // The alphas include 0, 1, 254 and 255, where rounding or a shortcut for clear and opaque fills
  // would show. The second rectangle covers columns 0 to 16 and rows 7 to 39 after clipping.
  const Fill fills[] = {
      {{0, 0, kWidth, kHeight}, {15, 13, 26, 199}},
      {{-4, 7, 21, 50}, {255, 255, 255, 1}},
      {{50, -3, 30, 9}, {90, 180, 20, 254}},
      {{3, 4, 5, 6}, {200, 40, 90, 0}},
      {{10, 11, 13, 3}, {0, 0, 0, 255}},
      {{kWidth - 1, kHeight - 1, 1, 1}, {128, 64, 32, 128}},
  };
  for (const Fill& f : fills) {
    SCOPED_TRACE(testing::Message() << "fill alpha " << int(f.color.a) << " at " << f.rect.x << ","
                                    << f.rect.y);
    Targets targets(random);
    SDL_SetRenderDrawColor(targets.renderer, f.color.r, f.color.g, f.color.b, f.color.a);
    SDL_RenderFillRect(targets.renderer, &f.rect);
    SoftwareCanvas(targets.byCanvas.get()).Fill(f.rect, f.color);
    EXPECT_EQ(targets.Differing(), 0);
  }
}

}  // namespace
