#pragma once
// Drawing onto the logical screen (1280x720 by default, letterboxed into the window). World drawing goes
// through the main camera; the interface draws straight in logical pixels, y down from the top-left.
// Headless runs draw into an off-screen image the same way, so screenshots need no display.
#include <SDL.h>

#include <filesystem>
#include <string>

#include "engine/Math.h"

namespace engine {

/// A loaded image. Owned by Graphics; valid until Graphics::Shutdown.
struct Texture {
  SDL_Texture* sdl = nullptr;
  int width = 0, height = 0;
  std::string name;
};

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

  /// Logical screen size in pixels (what the interface lays out against).
  static Vec2 LogicalSize();
  /// Maps a window pixel (mouse, touch) to a logical pixel, undoing the letterbox.
  static Vec2 WindowToLogical(Vec2 windowPixel);
  static void ToggleFullscreen();

  /// Loads "sprites/player.png" etc. from the data folders (cached); nullptr with an error if missing.
  static const Texture* LoadTexture(const std::string& resourcePath);

  // Drawing in logical pixels (y down).
  static void Clear(Color color);
  static void DrawTexture(const Texture& texture, const SDL_Rect& source, const SDL_FRect& destination, Color tint,
                          bool flipX = false, bool flipY = false, float angleDegrees = 0,
                          const SDL_FPoint* center = nullptr);
  static void FillRect(const SDL_FRect& rect, Color color);
  static void DrawLine(Vec2 a, Vec2 b, Color color);
  /// Shows the finished frame in the window (nothing headless).
  static void Present();
  /// Writes what the screen shows now to a PNG file.
  static bool SaveScreenshot(const std::filesystem::path& file);
};

}  // namespace engine
