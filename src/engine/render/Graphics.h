#pragma once
// Drawing onto the logical screen (1280x720 by default, letterboxed into the window). World drawing goes
// through the main camera; the interface draws straight in logical pixels, y down from the top-left.
// Headless runs draw into an off-screen image the same way, so screenshots need no display.
#include <SDL.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/base/Math.h"

namespace engine {

/// A loaded image. Owned by Graphics and kept for the whole run (a Shutdown and a new Init keep it usable:
/// the renderer's copy is made again on first use).
struct Texture {
  SDL_Texture* sdl = nullptr;
  int width = 0, height = 0;
  std::string name;
};

/// A colour as SDL's 8-bit channels (rounded, clamped to 0..255).
inline SDL_Color ToSdlColor(Color c) {
  auto channel = [](float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f)); };
  return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

struct GraphicsConfig {
  bool headless = false;
  bool fullscreen = false;
  int logicalWidth = 1280;
  int logicalHeight = 720;
  int windowWidth = 1280;
  int windowHeight = 720;
  bool vsync = true;
  std::string title = "Inkblade";
};

class Graphics {
 public:
  static bool Init(const GraphicsConfig& config);
  static void Shutdown();
  static bool IsHeadless();
  static SDL_Renderer* Renderer();
  static SDL_Window* Window();

  /// Logical screen size in pixels (what the interface lays out against); the default 1280x720 while the
  /// graphics are not running.
  static Vec2 LogicalSize();
  /// Maps a window pixel to a logical pixel, undoing the letterbox: for touch positions (normalised, times
  /// the window size). Mouse events need none of this: SDL already delivers them in logical pixels.
  static Vec2 WindowToLogical(Vec2 windowPixel);
  static void ToggleFullscreen();
  /// Asks for a window of this size (ignored headless and in full screen).
  static void RequestWindowSize(int width, int height);
  static void SetFullscreen(bool fullscreen);
  static bool IsFullscreen();
  /// True between a successful Init and Shutdown.
  static bool IsInitialised();
  /// Window keys handled by the graphics: F11 and Alt+Enter toggle fullscreen. Returns true when the
  /// event was used. The frame loop passes every event here.
  static bool HandleEvent(const SDL_Event& event);

  /// Loads "sprites/player.png" etc. from the data folders (cached); nullptr with an error if missing.
  static const Texture* LoadTexture(const std::string& resourcePath);
  /// Loads an image by file path (e.g. a Tiled tileset image); the file must lie inside one of the data
  /// roots. Cached by path; nullptr with an error naming the file when missing, unreadable or outside.
  static const Texture* LoadTextureFile(const std::filesystem::path& file);
  /// A texture made from pixels in memory (generated art, tests). The surface is copied; a texture of
  /// the same name is replaced in place, so pointers to it stay valid.
  static const Texture* AddTexture(const std::string& name, SDL_Surface* surface);
  /// The renderer's copy of `texture`, made on first use; nullptr before Init.
  static SDL_Texture* SdlTexture(const Texture& texture);

  // Drawing in logical pixels (y down).
  static void Clear(Color color);
  static void DrawTexture(const Texture& texture, const SDL_Rect& source, const SDL_FRect& destination,
                          Color tint, bool flipX = false, bool flipY = false, float angleDegrees = 0,
                          const SDL_FPoint* center = nullptr);
  static void FillRect(const SDL_FRect& rect, Color color);
  static void DrawLine(Vec2 a, Vec2 b, Color color);
  /// Triangles in logical pixels, textured when `texture` is given (uv 0..1 across the whole image).
  static void DrawGeometry(const Texture* texture, const SDL_Vertex* vertices, int vertexCount,
                           const int* indices, int indexCount);
  /// Shows the finished frame in the window (nothing headless).
  static void Present();
  /// Writes what the screen shows now to a PNG file (with a window: call it before Present). Headless
  /// runs write the logical resolution; windowed runs the window's drawing area.
  static bool SaveScreenshot(const std::filesystem::path& file);
};

}  // namespace engine
