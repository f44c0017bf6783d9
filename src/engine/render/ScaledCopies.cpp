/*
 * Keeps a cache of images already scaled and mirrored, keyed by source surface, rectangle, size
 * and flip. A first request only records the key and the frame; a request in a later frame builds
 * the copy, once as a texture and once as a canvas image. The frame counter advances only when the
 * frame is ended, so that call must come once per frame for copies to appear or expire.
 */
#include "engine/render/ScaledCopies.h"

#include <algorithm>
#include <functional>
#include <unordered_map>

namespace engine {
namespace {

struct Key {
  const SDL_Surface* pixels;
  int x, y, w, h, width, height, flip;
  bool operator==(const Key&) const = default;
};

struct KeyHash {
  std::size_t operator()(const Key& k) const {
    std::size_t h = std::hash<const void*>()(k.pixels);
    for (int v : {k.x, k.y, k.w, k.h, k.width, k.height, k.flip}) h = h * 1000003u ^ std::hash<int>()(v);
    return h;
  }
};

// The destructor and the unique_ptr inside rule out copying and moving, so each texture is
// destroyed once, when its map entry goes.
struct Copy {
  ScaledCopy made;
  unsigned firstFrame = 0, lastFrame = 0;
  ~Copy() {
    if (made.texture) SDL_DestroyTexture(made.texture);
  }
};

constexpr unsigned kKeptFrames = 120;  // a copy not drawn for two seconds goes
constexpr long kLargestCopy = 2048L * 2048L;

struct Cache {
  std::unordered_map<Key, Copy, KeyHash> copies;
  // Starts at 1 because a firstFrame of 0 marks a new entry.
  unsigned frame = 1;
};
Cache& C() {
  static Cache cache;
  return cache;
}

Uint32* Row(SDL_Surface* s, int y) {
  return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch);
}

void Mirror(SDL_Surface* s, SDL_RendererFlip flip) {
  if (flip & SDL_FLIP_HORIZONTAL)
    for (int y = 0; y < s->h; ++y) std::reverse(Row(s, y), Row(s, y) + s->w);
  // Stops at half the height: of 5 rows, 0 and 4 swap, 1 and 3 swap, and 2 stays.
  if (flip & SDL_FLIP_VERTICAL)
    for (int y = 0; y < s->h / 2; ++y) std::swap_ranges(Row(s, y), Row(s, y) + s->w, Row(s, s->h - 1 - y));
}

// The pixels are copied as they are (alpha included, no blending), so drawing the copy 1:1 gives the very
// pixels the renderer's own scaled draw gives; mirrored, those of its own mirrored draw.
ScaledCopy Make(SDL_Renderer* renderer, SDL_Surface* pixels, const SDL_Rect& source, int width, int height,
                SDL_RendererFlip flip) {
  SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!scaled) return {};
  SDL_FillRect(scaled, nullptr, 0);
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  SDL_GetSurfaceBlendMode(pixels, &mode);
  // Blending would mix the source with the cleared target; the caller's mode is put back after the
  // blit.
  SDL_SetSurfaceBlendMode(pixels, SDL_BLENDMODE_NONE);
  SDL_Rect from = source, to{0, 0, width, height};
  bool ok = SDL_BlitScaled(pixels, &from, scaled, &to) == 0;
  SDL_SetSurfaceBlendMode(pixels, mode);
  if (ok) Mirror(scaled, flip);
  ScaledCopy copy;
  copy.texture = ok ? SDL_CreateTextureFromSurface(renderer, scaled) : nullptr;
  if (!copy.texture) {
    SDL_FreeSurface(scaled);
    return {};
  }
  SDL_SetTextureBlendMode(copy.texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(copy.texture, SDL_ScaleModeNearest);
  // The canvas image now owns the surface and frees it, so only the failure path above frees it
  // here.
  copy.image = std::make_unique<CanvasImage>(scaled);
  return copy;
}

}  // namespace

const ScaledCopy* ScaledCopies::Find(SDL_Renderer* renderer, SDL_Surface* pixels, const SDL_Rect& source,
                                     int width, int height, SDL_RendererFlip flip) {
  if (!renderer || !pixels || width <= 0 || height <= 0 || long(width) * long(height) > kLargestCopy)
    return nullptr;
  Cache& c = C();
  Copy& copy = c.copies[Key{pixels, source.x, source.y, source.w, source.h, width, height, flip}];
  if (copy.firstFrame == 0) copy.firstFrame = c.frame;
  copy.lastFrame = c.frame;
  // A failed build leaves the texture null, so the next request tries again.
  if (!copy.made.texture && copy.firstFrame < c.frame)
    copy.made = Make(renderer, pixels, source, width, height, flip);
  return copy.made.texture ? &copy.made : nullptr;
}

void ScaledCopies::EndFrame() {
  Cache& c = C();
  ++c.frame;
  if (c.frame % 60 != 0) return;
  // Last drawn in frame 10, a copy survives the sweep at 120 (110 frames) and goes at 180 (170).
  std::erase_if(c.copies, [&](auto& entry) { return c.frame - entry.second.lastFrame > kKeptFrames; });
}

void ScaledCopies::Forget(const SDL_Surface* pixels) {
  // Keys compare surfaces by address, so a new surface at a reused address would otherwise match
  // old copies.
  std::erase_if(C().copies, [&](auto& entry) { return entry.first.pixels == pixels; });
}

void ScaledCopies::Clear() {
  C().copies.clear();
}

}  // namespace engine
