#pragma once
// Sprites and sprite sheets. A sheet is assets/sprites/NAME.json next to its image:
//   { "image": "NAME.png", "pixelsPerUnit": 32,
//     "frames": { "idle_0": { "x": 0, "y": 0, "w": 48, "h": 48, "pivotX": 24, "pivotY": 48 }, ... },
//     "animations": { "idle": { "frames": ["idle_0", ...], "fps": 8, "loop": true }, ... } }
// A frame may carry "slice": {"left","top","right","bottom"} (pixels kept unscaled when stretched).
// A plain NAME.png with no json is a sheet of one frame: the whole image, pivot at its centre, 32 px a unit.
// Data names a sprite as "sheet:frame", or "sheet" alone for a sheet of one frame.
#include <SDL.h>

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"
#include "engine/object/FieldCodec.h"
#include "engine/render/Graphics.h"

namespace engine {

/// Borders of a stretchable (nine-slice) sprite, in pixels.
struct SpriteBorder {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool Empty() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
};

struct Sprite {
  std::string name;  ///< "sheet:frame"
  const Texture* texture = nullptr;
  SDL_Rect rect{0, 0, 0, 0};  ///< pixels of the texture
  Vec2 pivot;  ///< pixels from the frame's top-left (y down); the point placed at the object's position
  float pixelsPerUnit = 32;
  SpriteBorder border;

  /// Size in world units at scale 1.
  Vec2 WorldSize() const {
    return {static_cast<float>(rect.w) / pixelsPerUnit, static_cast<float>(rect.h) / pixelsPerUnit};
  }
};

/// The fastest frame rate data may ask for; it keeps frame counts far from overflow.
inline constexpr float kMaxAnimationFps = 1000;

struct SpriteAnimation {
  std::string name;  ///< "sheet:animation"
  std::vector<const Sprite*> frames;
  float fps = 12;
  bool loop = true;
};

class SpriteSheet {
 public:
  std::string name;  ///< resource name below sprites/, e.g. "player"
  std::string file;  ///< for messages
  const Texture* texture = nullptr;
  float pixelsPerUnit = 32;

  const Sprite* Frame(std::string_view frameName) const;
  const SpriteAnimation* Animation(std::string_view animationName) const;
  size_t FrameCount() const { return frames_.size(); }
  std::vector<std::string> FrameNames() const;
  std::vector<std::string> AnimationNames() const;

  /// The sheet sprites/NAME (json, else a plain png), loaded once; nullptr with an error logged once when
  /// missing or bad.
  static const SpriteSheet* Get(std::string_view name);
  /// "sheet:frame", or "sheet" for a sheet of one frame; nullptr with `error` naming the sheet or frame.
  static const Sprite* FindSprite(std::string_view reference, std::string& error);
  /// "sheet:animation"; nullptr with `error` naming the sheet or animation.
  static const SpriteAnimation* FindAnimation(std::string_view reference, std::string& error);
  /// Reads sheet metadata held in memory; "image" is a file beside sprites/NAME (in NAME's folder).
  /// Errors name `file`, the frame or animation and the field.
  static std::unique_ptr<SpriteSheet> FromJson(const nlohmann::json& data, const std::string& name,
                                               const std::string& file, std::string& error);
  /// A sheet of one frame: the whole texture, pivot at the centre.
  static std::unique_ptr<SpriteSheet> FromTexture(const Texture& texture, const std::string& name,
                                                  float pixelsPerUnit = 32);
  /// Forgets loaded sheets so the next Get reads the files again. Sheets handed out stay valid.
  static void ClearCache();

 private:
  std::map<std::string, std::unique_ptr<Sprite>, std::less<>> frames_;
  std::map<std::string, std::unique_ptr<SpriteAnimation>, std::less<>> animations_;
};

/// Sprite fields in data: "sheet:frame", "sheet", or null for none.
template <>
struct FieldCodec<const Sprite*> {
  static std::string Kind() { return "sprite"; }
  static bool Read(const nlohmann::json& v, const Sprite*& out, std::string& error);
  static nlohmann::json Write(const Sprite* s) {
    return s ? nlohmann::json(s->name) : nlohmann::json(nullptr);
  }
};

}  // namespace engine
