/*
 * Owns the window or off-screen image, the SDL renderer and the texture cache, and does the
 * drawing. All functions share one State. Textures are kept as CPU pixels and uploaded by
 * SdlTexture when first drawn, so they can be loaded before Init and outlive a Shutdown. On a
 * software renderer, unrotated images may be drawn from scaled copies, and a headless run may
 * write them straight into its image through a SoftwareCanvas. Init must succeed before drawing
 * shows anything; Present ends a frame.
 */
#include "engine/render/Graphics.h"

#include <SDL_image.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/base/Resources.h"
#include "engine/render/ScaledCopies.h"
#include "engine/render/SoftwareCanvas.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Every texture keeps its pixels, so the renderer's copy can be made again after a new Init.
struct TextureEntry {
  std::unique_ptr<Texture> texture;
  SurfacePtr pixels;
};

struct State {
  GraphicsConfig config;
  bool initialised = false;
  // Set once SDL's video subsystem has started, so Shutdown quits just what Init began, even when
  // opening the window failed afterwards.
  bool videoStarted = false;
  bool fullscreen = false;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SurfacePtr target;                                          // the off-screen image of a headless run
  std::map<std::string, TextureEntry, std::less<>> textures;  // by file path or "memory:" name
  // Finds the pixels from the Texture that callers hold. The surfaces belong to `textures`, so
  // Store must update both maps together.
  std::unordered_map<const Texture*, SDL_Surface*> pixelsOf;
  bool softwareRenderer = false;  // scales and blends on the CPU: draws scaled images from scaled copies
  std::optional<SoftwareCanvas> canvas;  // draws plain images and fills into `target` itself
};

State& S() {
  static State state;
  return state;
}

// Makes a new surface in the one pixel format the cache uses. The input stays with the caller, and
// the result is null when SDL cannot convert it.
SurfacePtr ToTextureFormat(SDL_Surface* surface) {
  return SurfacePtr(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0));
}

// Both paths are resolved first, so ".." and links cannot hide where the file really is. A root
// that cannot be resolved is skipped.
bool InsideRoots(const fs::path& file) {
  std::error_code ec;
  fs::path target = fs::weakly_canonical(file, ec);
  if (ec) return false;
  for (const auto& root : Resources::Roots()) {
    fs::path base = fs::weakly_canonical(root, ec);
    if (ec) continue;
    // Compares whole path components rather than characters: with the root /game/data,
    // /game/data/a.png matches, but /game/data2/a.png differs at the last root component.
    auto [rootEnd, fileEnd] = std::mismatch(base.begin(), base.end(), target.begin(), target.end());
    if (rootEnd == base.end()) return true;
  }
  return false;
}

// Stores `pixels` under `key`, reusing the Texture of an earlier entry so its pointer stays valid.
const Texture* Store(const std::string& key, const std::string& name, SurfacePtr pixels) {
  auto& s = S();
  TextureEntry& entry = s.textures[key];
  if (!entry.texture) entry.texture = std::make_unique<Texture>();
  Texture& t = *entry.texture;
  // This must come before the old surface is released below, while its address still identifies
  // the copies made from it.
  if (entry.pixels) ScaledCopies::Forget(entry.pixels.get());  // copies of the pixels being replaced
  if (t.sdl) SDL_DestroyTexture(t.sdl);
  // A null handle makes SdlTexture upload the new pixels at the next draw.
  t.sdl = nullptr;
  t.width = pixels->w;
  t.height = pixels->h;
  t.name = name;
  entry.pixels = std::move(pixels);
  s.pixelsOf[&t] = entry.pixels.get();
  return &t;
}

// On a software renderer at scale 1, the copy of `source` scaled to the drawn size and mirrored by `flip`
// (then drawn 1:1: `source` and `destination` are changed to match), or nullptr to draw as asked. With a
// canvas an image drawn at its own size has a copy too, for the canvas's runs.
const ScaledCopy* ScaledCopyFor(const Texture& texture, SDL_Rect& source, SDL_FRect& destination,
                                SDL_RendererFlip flip) {
  auto& s = S();
  if (!s.softwareRenderer) return nullptr;
  float scaleX = 1, scaleY = 1;
  SDL_RenderGetScale(s.renderer, &scaleX, &scaleY);
  // Copies are made in output pixels, so at another render scale their size would not match what
  // reaches the screen.
  if (scaleX != 1 || scaleY != 1) return nullptr;
  // Fractions are cut off, so a destination 32.7 wide uses a copy 32 wide.
  int width = static_cast<int>(destination.w), height = static_cast<int>(destination.h);
  if (width == source.w && height == source.h && flip == SDL_FLIP_NONE && !s.canvas) return nullptr;
  auto pixels = s.pixelsOf.find(&texture);
  if (pixels == s.pixelsOf.end()) return nullptr;
  const ScaledCopy* copy = ScaledCopies::Find(s.renderer, pixels->second, source, width, height, flip);
  if (!copy) return nullptr;
  // The copy holds just the wanted part, so it is read from its own corner: a 16x16 source at (32,
  // 0) drawn at 48x48 becomes {0, 0, 48, 48}. On the null returns above, both rectangles are left
  // as they were.
  source = {0, 0, width, height};
  destination.w = static_cast<float>(width);
  destination.h = static_cast<float>(height);
  return copy;
}

// True when the software renderer would scale `source` into `destination` as it blends it (rounding the
// blend its own way); mirrored, or reaching past an edge of the screen, it scales the image apart first and
// blends it 1:1, as a copy is drawn.
bool ScaledAsDrawn(const SDL_Rect& source, const SDL_FRect& destination, SDL_RendererFlip flip) {
  int x = static_cast<int>(destination.x), y = static_cast<int>(destination.y);
  int w = static_cast<int>(destination.w), h = static_cast<int>(destination.h);
  int screenW = 0, screenH = 0;
  SDL_GetRendererOutputSize(S().renderer, &screenW, &screenH);
  // On a 1280x720 output, a 16x16 source drawn at 32x32 from (10, 10) is inside and gives true;
  // from (-4, 10) it crosses the left edge and gives false.
  bool inside = x >= 0 && y >= 0 && x + w <= screenW && y + h <= screenH;
  return (w != source.w || h != source.h) && flip == SDL_FLIP_NONE && inside;
}

// The size limit keeps the value within the range of int for the casts that callers make
// afterwards.
bool Whole(float v) {
  return std::floor(v) == v && std::fabs(v) < 1e8f;
}

// The canvas of a headless run, after the renderer's queued drawing is done, when `where` lies on whole
// pixels (where the renderer's own rounding has nothing to decide); nullptr to let the renderer draw.
const SoftwareCanvas* CanvasAt(const SDL_FRect& where) {
  auto& s = S();
  if (!s.canvas || !Whole(where.x) || !Whole(where.y) || !Whole(where.w) || !Whole(where.h) || where.w < 1 ||
      where.h < 1)
    return nullptr;
  // SDL queues its drawing while the canvas writes to the image at once. Without the flush,
  // earlier draws would land on top of later canvas ones.
  SDL_RenderFlush(s.renderer);
  return &*s.canvas;
}

// Clamps first, so values outside 0 to 1 cannot wrap round in the byte. 0.5 becomes 127.5 and
// rounds to 128.
Uint8 Channel(float v) {
  return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f));
}

void SetTint(SDL_Texture* texture, Color tint) {
  SDL_SetTextureColorMod(texture, Channel(tint.r), Channel(tint.g), Channel(tint.b));
  SDL_SetTextureAlphaMod(texture, Channel(tint.a));
}

// A tint the renderer would not change a pixel by.
bool IsPlain(Color tint) {
  // Compared after rounding to bytes, so a tint of 0.999 (254.7, rounded to 255) counts as plain
  // too.
  return Channel(tint.r) == 255 && Channel(tint.g) == 255 && Channel(tint.b) == 255 && Channel(tint.a) == 255;
}

}  // namespace

// Calling it again while running shuts down first. Cached textures survive that and are uploaded
// to the new renderer as they are drawn.
bool Graphics::Init(const GraphicsConfig& config) {
  auto& s = S();
  if (s.initialised) Shutdown();
  if (config.logicalWidth <= 0 || config.logicalHeight <= 0) {
    Log::Error("graphics: the logical size must be above zero");
    return false;
  }
  s.config = config;
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  if (config.headless) {
    s.target.reset(SDL_CreateRGBSurfaceWithFormat(0, config.logicalWidth, config.logicalHeight, 32,
                                                  SDL_PIXELFORMAT_ARGB8888));
    // The renderer draws into the memory of `target`, so the surface has to outlive it; Shutdown
    // releases them in that order.
    if (s.target) s.renderer = SDL_CreateSoftwareRenderer(s.target.get());
    if (!s.renderer) {
      Log::Error(std::string("graphics: cannot make the off-screen image: ") + SDL_GetError());
      s.target.reset();
      return false;
    }
    // The canvas is used only if its blending is reported to match SDL's; otherwise the renderer
    // draws everything.
    if (SoftwareCanvas::BlendsLikeSdl()) s.canvas.emplace(s.target.get());
  } else {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      Log::Error(std::string("graphics: cannot start video: ") + SDL_GetError());
      return false;
    }
    s.videoStarted = true;
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    s.window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                config.windowWidth, config.windowHeight, flags);
    if (s.window) {
      Uint32 rendererFlags = SDL_RENDERER_ACCELERATED | (config.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
      s.renderer = SDL_CreateRenderer(s.window, -1, rendererFlags);
      // Falls back to software rendering when no accelerated renderer can be made;
      // softwareRenderer below picks this up, so scaled copies serve windows too.
      if (!s.renderer) s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!s.renderer) {
      Log::Error(std::string("graphics: cannot open the window: ") + SDL_GetError());
      // Shutdown does not depend on `initialised`, so it can also undo a half-finished start: the
      // window, if there is one, and the video subsystem.
      Shutdown();
      return false;
    }
    // Lets callers draw in logical pixels whatever the window size; SDL scales and letterboxes
    // them. The headless image already has the logical size.
    SDL_RenderSetLogicalSize(s.renderer, config.logicalWidth, config.logicalHeight);
    s.fullscreen = config.fullscreen;
  }
  SDL_SetRenderDrawBlendMode(s.renderer, SDL_BLENDMODE_BLEND);
  SDL_RendererInfo info;
  s.softwareRenderer = SDL_GetRendererInfo(s.renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  s.initialised = true;
  return true;
}

// The order matters: SDL_DestroyRenderer also frees the renderer's textures, so scaled copies and
// texture handles go first, and the canvas goes before the image it draws on. The cache entries
// stay, which keeps Texture pointers held elsewhere valid.
void Graphics::Shutdown() {
  auto& s = S();
  ScaledCopies::Clear();
  for (auto& [key, entry] : s.textures)
    if (entry.texture && entry.texture->sdl) {
      SDL_DestroyTexture(entry.texture->sdl);
      // Without this, SdlTexture would return a handle of the destroyed renderer after the next
      // Init.
      entry.texture->sdl = nullptr;
    }
  s.canvas.reset();
  if (s.renderer) SDL_DestroyRenderer(s.renderer);
  if (s.window) SDL_DestroyWindow(s.window);
  s.renderer = nullptr;
  s.window = nullptr;
  s.target.reset();
  if (s.videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  s.videoStarted = false;
  s.initialised = false;
  s.fullscreen = false;
  s.config = {};  // the logical size falls back to the default while nothing is shown
}

bool Graphics::IsHeadless() {
  return S().initialised && !S().window;
}
bool Graphics::IsInitialised() {
  return S().initialised;
}
SDL_Renderer* Graphics::Renderer() {
  return S().renderer;
}
SDL_Window* Graphics::Window() {
  return S().window;
}

Vec2 Graphics::LogicalSize() {
  return {static_cast<float>(S().config.logicalWidth), static_cast<float>(S().config.logicalHeight)};
}

Vec2 Graphics::WindowToLogical(Vec2 windowPixel) {
  auto& s = S();
  // Without a window there is no scaling or letterbox to undo, so the point comes back unchanged.
  if (!s.window || !s.renderer) return windowPixel;
  float x = 0, y = 0;
  // Takes off the letterbox and the scale: with a 1280x720 logical screen filling a 1920x1080
  // window, (960, 540) becomes (640, 360).
  SDL_RenderWindowToLogical(s.renderer, static_cast<int>(std::lround(windowPixel.x)),
                            static_cast<int>(std::lround(windowPixel.y)), &x, &y);
  return {x, y};
}

void Graphics::SetFullscreen(bool fullscreen) {
  auto& s = S();
  if (!s.window || fullscreen == s.fullscreen) return;
  if (SDL_SetWindowFullscreen(s.window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Warning(std::string("graphics: cannot switch fullscreen: ") + SDL_GetError());
    return;
  }
  // Changed only after SDL has succeeded, so a failed switch leaves the flag true to the window
  // and the next toggle tries the same change again.
  s.fullscreen = fullscreen;
}

void Graphics::RequestWindowSize(int width, int height) {
  auto& s = S();
  if (!s.window || s.fullscreen || width <= 0 || height <= 0) return;
  SDL_SetWindowSize(s.window, width, height);  // the logical screen is letterboxed into the new size
}

void Graphics::ToggleFullscreen() {
  SetFullscreen(!S().fullscreen);
}
bool Graphics::IsFullscreen() {
  return S().fullscreen;
}

bool Graphics::HandleEvent(const SDL_Event& event) {
  // Key repeats are ignored, or holding the key down would keep flipping the mode back and forth.
  if (!S().window || event.type != SDL_KEYDOWN || event.key.repeat) return false;
  SDL_Keycode key = event.key.keysym.sym;
  bool altEnter = (key == SDLK_RETURN || key == SDLK_KP_ENTER) && (event.key.keysym.mod & KMOD_ALT);
  if (key != SDLK_F11 && !altEnter) return false;
  ToggleFullscreen();
  return true;
}

const Texture* Graphics::LoadTexture(const std::string& resourcePath) {
  // Resolved on every call (the data roots may change between runs of tests); loaded once per file.
  if (!Resources::IsSafeRelative(resourcePath)) {
    Log::Error("texture '" + resourcePath + "': the path must stay inside the data folders");
    return nullptr;
  }
  if (auto file = Resources::Find("", resourcePath, "")) return LoadTextureFile(*file);
  Log::Error("texture '" + resourcePath + "': not found in the data folders");
  return nullptr;
}

const Texture* Graphics::LoadTextureFile(const fs::path& file) {
  auto& s = S();
  std::error_code ec;
  // The resolved path is the key, so different spellings of one file, such as a/../b.png and
  // b.png, share a single Texture. If resolving fails, the path is used as given.
  std::string key = fs::weakly_canonical(file, ec).generic_string();
  if (ec) key = file.generic_string();
  if (auto it = s.textures.find(key); it != s.textures.end()) return it->second.texture.get();
  std::string shown = Resources::Display(file);
  if (!InsideRoots(file)) {
    Log::Error("texture '" + shown + "': the file lies outside the data folders");
    return nullptr;
  }
  SurfacePtr loaded(IMG_Load(file.string().c_str()));
  // Failures are not cached: a later call tries the file again and logs the error again.
  if (!loaded) {
    Log::Error("texture '" + shown + "': cannot read the image: " + IMG_GetError());
    return nullptr;
  }
  SurfacePtr converted = ToTextureFormat(loaded.get());
  if (!converted) {
    Log::Error("texture '" + shown + "': cannot convert the image: " + SDL_GetError());
    return nullptr;
  }
  return Store(key, shown, std::move(converted));
}

// Converts a copy, so the caller keeps `surface`. Using a name again replaces the pixels inside
// the same Texture, and pointers handed out before show the new image.
const Texture* Graphics::AddTexture(const std::string& name, SDL_Surface* surface) {
  if (!surface) return nullptr;
  SurfacePtr converted = ToTextureFormat(surface);
  if (!converted) {
    Log::Error("texture '" + name + "': cannot convert the image: " + SDL_GetError());
    return nullptr;
  }
  // The prefix keeps these names apart from the file paths that share the map.
  return Store("memory:" + name, name, std::move(converted));
}

SDL_Texture* Graphics::SdlTexture(const Texture& texture) {
  auto& s = S();
  // Returns the handle made earlier, or null while there is no renderer; the first draw after Init
  // gets past this line and uploads.
  if (texture.sdl || !s.renderer) return texture.sdl;
  auto it = s.pixelsOf.find(&texture);
  // A Texture that did not come from this cache has no pixels to upload.
  if (it == s.pixelsOf.end()) return nullptr;
  SDL_Texture* made = SDL_CreateTextureFromSurface(s.renderer, it->second);
  if (!made) {
    Log::Error("texture '" + texture.name + "': cannot upload: " + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(made, SDL_ScaleModeNearest);
  // The cache owns every Texture it hands out, so writing through the const reference is safe.
  const_cast<Texture&>(texture).sdl = made;
  return made;
}

void Graphics::Clear(Color color) {
  SDL_Renderer* r = S().renderer;
  if (!r) return;
  // The letterbox bars stay black; the colour fills the logical screen only.
  if (S().window) {
    // SDL_RenderClear covers the whole output, bars included, while the fill below keeps to the
    // logical screen.
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
  }
  // Written without blending, so a background with alpha below 1 replaces the last frame instead
  // of mixing with it. Blending is restored afterwards because FillRect and DrawLine rely on it.
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r, Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a));
  Vec2 size = LogicalSize();
  SDL_FRect all{0, 0, size.x, size.y};
  SDL_RenderFillRectF(r, &all);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
}

// Picks one of three ways to draw. Without rotation it tries a scaled copy, put down by the canvas
// if the tint is plain and the position whole, or else by the renderer. Anything left over goes to
// SDL with the original rectangles.
void Graphics::DrawTexture(const Texture& texture, const SDL_Rect& source, const SDL_FRect& destination,
                           Color tint, bool flipX, bool flipY, float angleDegrees, const SDL_FPoint* center) {
  SDL_Renderer* r = S().renderer;
  if (!r || tint.a <= 0) return;
  SDL_Texture* t = SdlTexture(texture);
  if (!t) return;
  auto flip =
      static_cast<SDL_RendererFlip>((flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0));
  if (angleDegrees == 0) {
    // Worked on as local copies, because ScaledCopyFor rewrites them and the fallback below still
    // needs the originals.
    SDL_Rect from = source;
    SDL_FRect to = destination;
    // Has to be computed before ScaledCopyFor makes both sizes equal, after which it would be
    // false in every case.
    bool scaledAsDrawn = ScaledAsDrawn(from, to, flip) && IsPlain(tint);
    if (const ScaledCopy* copy = ScaledCopyFor(texture, from, to, flip)) {
      // The canvas call takes no tint, so a tinted image is left to the renderer.
      if (const SoftwareCanvas* canvas = IsPlain(tint) ? CanvasAt(to) : nullptr) {
        canvas->Copy(*copy->image, static_cast<int>(to.x), static_cast<int>(to.y),
                     scaledAsDrawn ? SdlBlend::ScalingBlit : SdlBlend::Blit);
        return;
      }
      // When SDL would blend while scaling, a copy drawn 1:1 could round differently, so that case
      // falls through to SDL's own scaling.
      if (!scaledAsDrawn) {
        SetTint(copy->texture, tint);
        SDL_RenderCopyF(r, copy->texture, &from, &to);  // the copy is mirrored already
        return;
      }
    }
  }
  SetTint(t, tint);
  if (angleDegrees == 0 && flip == SDL_FLIP_NONE)
    SDL_RenderCopyF(r, t, &source, &destination);
  else
    SDL_RenderCopyExF(r, t, &source, &destination, angleDegrees, center, flip);
}

void Graphics::FillRect(const SDL_FRect& rect, Color color) {
  SDL_Renderer* r = S().renderer;
  if (!r) return;
  // A rectangle on whole pixels, such as 10, 20, 30, 40, is filled by the canvas when there is
  // one; one starting at 10.5 goes to the renderer.
  if (const SoftwareCanvas* canvas = CanvasAt(rect)) {
    canvas->Fill({static_cast<int>(rect.x), static_cast<int>(rect.y), static_cast<int>(rect.w),
                  static_cast<int>(rect.h)},
                 ToSdlColor(color));
    return;
  }
  SDL_SetRenderDrawColor(r, Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a));
  SDL_RenderFillRectF(r, &rect);
}

void Graphics::DrawLine(Vec2 a, Vec2 b, Color color) {
  SDL_Renderer* r = S().renderer;
  if (!r) return;
  SDL_SetRenderDrawColor(r, Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a));
  SDL_RenderDrawLineF(r, a.x, a.y, b.x, b.y);
}

// Without a texture the triangles show their vertex colours alone. With one, a failed upload skips
// the draw instead of showing untextured shapes.
void Graphics::DrawGeometry(const Texture* texture, const SDL_Vertex* vertices, int vertexCount,
                            const int* indices, int indexCount) {
  SDL_Renderer* r = S().renderer;
  if (!r || vertexCount <= 0) return;
  SDL_Texture* t = nullptr;
  if (texture) {
    t = SdlTexture(*texture);
    if (!t) return;
    // DrawTexture leaves its last tint on the shared SDL texture. It is reset here so that the
    // vertex colours alone tint the geometry.
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
  }
  SDL_RenderGeometry(r, t, vertices, vertexCount, indices, indexCount);
}

void Graphics::Present() {
  auto& s = S();
  // Comes before the renderer check, so the scaled copies are told of the frame's end even when
  // nothing is shown.
  ScaledCopies::EndFrame();
  if (!s.renderer) return;
  if (s.window)
    SDL_RenderPresent(s.renderer);
  else
    SDL_RenderFlush(s.renderer);
}

bool Graphics::SaveScreenshot(const fs::path& file) {
  auto& s = S();
  if (!s.renderer) {
    Log::Error("screenshot '" + file.generic_string() + "': graphics are not running");
    return false;
  }
  SurfacePtr shot;
  if (!s.window) {
    // Queued draws have to reach the image before it is duplicated, or the picture would lack
    // them.
    SDL_RenderFlush(s.renderer);
    shot.reset(SDL_DuplicateSurface(s.target.get()));
  } else {
    // The drawing area inside the letterbox, in the window's pixels.
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(s.renderer, &outW, &outH);
    SurfacePtr full(SDL_CreateRGBSurfaceWithFormat(0, outW, outH, 32, SDL_PIXELFORMAT_ARGB8888));
    if (full &&
        SDL_RenderReadPixels(s.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, full->pixels, full->pitch) == 0) {
      SDL_Rect viewport;
      float sx = 1, sy = 1;
      SDL_RenderGetViewport(s.renderer, &viewport);
      SDL_RenderGetScale(s.renderer, &sx, &sy);
      // The viewport is in logical units, so the scale turns it into pixels: in a 1920x1200 window
      // with a 1280x720 logical screen the scale is 1.5 and the area 1920x1080. The cap keeps it
      // within the surface that was read.
      int w = std::min(outW, static_cast<int>(viewport.w * sx));
      int h = std::min(outH, static_cast<int>(viewport.h * sy));
      shot.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
      // Starts at the corner because SDL_RenderReadPixels without a rectangle reads from the
      // viewport's origin, so the bars are already left out at the top and left.
      SDL_Rect area{0, 0, w, h};
      if (shot) {
        // Copies pixels and alpha as they are; blending would mix them with the empty new surface.
        SDL_SetSurfaceBlendMode(full.get(), SDL_BLENDMODE_NONE);
        SDL_BlitSurface(full.get(), &area, shot.get(), nullptr);
      }
    }
  }
  // Both routes end here: a failed duplicate, read or allocation leaves `shot` null, and no file
  // is written.
  if (!shot) {
    Log::Error("screenshot '" + file.generic_string() + "': cannot read the screen: " + SDL_GetError());
    return false;
  }
  if (IMG_SavePNG(shot.get(), file.string().c_str()) != 0) {
    Log::Error("screenshot '" + file.generic_string() + "': cannot write: " + IMG_GetError());
    return false;
  }
  return true;
}

}  // namespace engine
