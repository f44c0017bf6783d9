/*
 * Turns sheet JSON or a bare image into SpriteSheet objects and resolves "sheet:frame" and
 * "sheet:animation" references against them. Lookups share one cache, whose loader, Load, picks
 * the JSON or the PNG and hands over to FromJson or FromTexture. FromJson works in a fixed order,
 * image, then frames, then animations, because frames are checked against the image size and
 * animations point at frames already stored. Failures come back as null or false with a message in
 * `error`, whose location prefix grows on the way down from file to frame to field.
 */
#include "engine/render/Sprite.h"

#include <fstream>

#include "engine/base/AssetCache.h"
#include "engine/base/JsonFile.h"
#include "engine/base/Log.h"
#include "engine/base/Resources.h"

namespace engine {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Reads data[key] as a whole number into `out`; absent keys keep `out`.
bool ReadInt(const json& data, const char* key, int& out, bool required, const std::string& at,
             std::string& error) {
  auto it = data.find(key);
  if (it == data.end()) {
    if (required) error = at + ": field '" + key + "' is missing";
    // For an optional key, absence counts as success and `out` is untouched, so the caller must
    // have put the default there first.
    return !required;
  }
  std::string why;
  if (!FieldCodec<int>::Read(*it, out, why)) {
    error = at + ": field '" + key + "': " + why;
    return false;
  }
  return true;
}

// Floats are optional in sheet data: an absent key succeeds and leaves `out` as the caller preset
// it, which is how the centred pivot and the default fps survive.
bool ReadFloat(const json& data, const char* key, float& out, const std::string& at, std::string& error) {
  auto it = data.find(key);
  if (it == data.end()) return true;
  std::string why;
  if (!FieldCodec<float>::Read(*it, out, why)) {
    error = at + ": field '" + key + "': " + why;
    return false;
  }
  return true;
}

// Fills rect, pivot and border of `out` from one entry. The sheet's texture must already be set,
// since the bounds test reads its size. On failure `out` may be half filled, so the caller has to
// drop it.
bool ReadFrame(const json& data, const SpriteSheet& sheet, Sprite& out, const std::string& at,
               std::string& error) {
  // The comma form used throughout assigns the message first and then returns the value after the
  // comma.
  if (!data.is_object()) return error = at + ": expected an object with x, y, w, h", false;
  SDL_Rect& r = out.rect;
  if (!ReadInt(data, "x", r.x, true, at, error) || !ReadInt(data, "y", r.y, true, at, error) ||
      !ReadInt(data, "w", r.w, true, at, error) || !ReadInt(data, "h", r.h, true, at, error))
    return false;
  if (r.w <= 0 || r.h <= 0) return error = at + ": fields 'w' and 'h' must be above zero", false;
  if (r.x < 0 || r.y < 0 || r.x + r.w > sheet.texture->width || r.y + r.h > sheet.texture->height)
    return error = at + ": the rectangle " + std::to_string(r.x) + "," + std::to_string(r.y) + " " +
                   std::to_string(r.w) + "x" + std::to_string(r.h) + " leaves the " +
                   std::to_string(sheet.texture->width) + "x" + std::to_string(sheet.texture->height) +
                   " image",
           false;
  // The centre default needs the final width and height, and must be set before the optional reads
  // below. Each axis is overridden on its own: a 48x48 frame giving only pivotY 48 ends up with
  // (24, 48).
  out.pivot = {r.w * 0.5f, r.h * 0.5f};
  if (!ReadFloat(data, "pivotX", out.pivot.x, at, error) ||
      !ReadFloat(data, "pivotY", out.pivot.y, at, error))
    return false;
  // Sides left out of the slice keep SpriteBorder's 0, so {"left": 4} alone gives a border on one
  // side.
  if (auto slice = data.find("slice"); slice != data.end()) {
    if (!slice->is_object())
      return error = at + ": field 'slice': expected {left, top, right, bottom}", false;
    std::string sliceAt = at + ": slice";
    SpriteBorder& b = out.border;
    if (!ReadInt(*slice, "left", b.left, false, sliceAt, error) ||
        !ReadInt(*slice, "top", b.top, false, sliceAt, error) ||
        !ReadInt(*slice, "right", b.right, false, sliceAt, error) ||
        !ReadInt(*slice, "bottom", b.bottom, false, sliceAt, error))
      return false;
  }
  return true;
}

// The cache's loader. A JSON file wins over a PNG of the same name, and a JSON file that is found
// but bad fails the load instead of falling back to the image.
std::unique_ptr<SpriteSheet> Load(const std::string& name, std::string& error) {
  if (!Resources::IsSafeRelative(name + ".json")) {
    error = "sprite sheet '" + name + "': the name must stay inside the data folders";
    return nullptr;
  }
  if (auto file = Resources::Find("sprites", name, ".json")) {
    std::string shown = Resources::Display(*file);
    auto data = ReadJsonFile(*file, error, shown);
    if (!data) return nullptr;
    return CatchJsonErrors(shown, error, [&] { return SpriteSheet::FromJson(*data, name, shown, error); });
  }
  if (auto file = Resources::Find("sprites", name, ".png")) {
    const Texture* texture = Graphics::LoadTextureFile(*file);
    if (!texture) {
      error = Resources::Display(*file) + ": cannot load the image";
      return nullptr;
    }
    return SpriteSheet::FromTexture(*texture, name);
  }
  error = "unknown sprite sheet '" + name + "' (no sprites/" + name + ".json or .png in the data folders)";
  return nullptr;
}

// Built on first use, so the order in which static objects of different files are set up does not
// matter.
AssetCache<SpriteSheet>& Cache() {
  static AssetCache<SpriteSheet> cache(&Load);
  return cache;
}

}  // namespace

// The pointer belongs to the sheet and lives as long as it does. The map's std::less<> lets a
// string_view be looked up without building a string.
const Sprite* SpriteSheet::Frame(std::string_view frameName) const {
  auto it = frames_.find(frameName);
  return it == frames_.end() ? nullptr : it->second.get();
}

const SpriteAnimation* SpriteSheet::Animation(std::string_view animationName) const {
  auto it = animations_.find(animationName);
  return it == animations_.end() ? nullptr : it->second.get();
}

// Names come out in the map's sorted order, not the order of the JSON, and without the "sheet:"
// prefix.
std::vector<std::string> SpriteSheet::FrameNames() const {
  std::vector<std::string> out;
  for (const auto& [key, frame] : frames_) out.push_back(key);
  return out;
}

std::vector<std::string> SpriteSheet::AnimationNames() const {
  std::vector<std::string> out;
  for (const auto& [key, animation] : animations_) out.push_back(key);
  return out;
}

// Builds the sheet step by step; an early return destroys the partial sheet, so callers get a
// complete one or null.
std::unique_ptr<SpriteSheet> SpriteSheet::FromJson(const json& data, const std::string& name,
                                                   const std::string& file, std::string& error) {
  if (!data.is_object()) return error = file + ": expected an object", nullptr;
  auto sheet = std::make_unique<SpriteSheet>();
  sheet->name = name;
  sheet->file = file;

  auto image = data.find("image");
  if (image == data.end() || !image->is_string())
    return error = file + ": field 'image': expected a file name", nullptr;
  // The image is looked for in the sheet's own folder: sheet "enemies/bat" with image "bat.png"
  // gives "sprites/enemies/bat.png", and sheet "player" has no folder part to add.
  std::string folder = fs::path(name).parent_path().generic_string();
  std::string imagePath = "sprites/" + (folder.empty() ? "" : folder + "/") + image->get<std::string>();
  if (!Resources::IsSafeRelative(imagePath))
    return error = file + ": field 'image': '" + image->get<std::string>() + "' leaves the data folders",
           nullptr;
  sheet->texture = Graphics::LoadTexture(imagePath);
  if (!sheet->texture) return error = file + ": field 'image': cannot load '" + imagePath + "'", nullptr;

  if (!ReadFloat(data, "pixelsPerUnit", sheet->pixelsPerUnit, file, error)) return nullptr;
  // Sizes in world units are divided by this value, so zero cannot be let through. An absent field
  // keeps the member's default of 32.
  if (sheet->pixelsPerUnit <= 0) return error = file + ": field 'pixelsPerUnit' must be above zero", nullptr;

  auto frames = data.find("frames");
  if (frames == data.end() || !frames->is_object())
    return error = file + ": field 'frames': expected an object", nullptr;
  for (const auto& [frameName, frameData] : frames->items()) {
    auto sprite = std::make_unique<Sprite>();
    // This full name is what FieldCodec writes to data and FindSprite splits again, so the two
    // forms must stay in step.
    sprite->name = name + ":" + frameName;
    sprite->texture = sheet->texture;
    sprite->pixelsPerUnit = sheet->pixelsPerUnit;
    if (!ReadFrame(frameData, *sheet, *sprite, file + ": frame '" + frameName + "'", error)) return nullptr;
    // Sprites are held by unique_ptr, so their addresses stay put while the map grows; the
    // animations below rely on that.
    sheet->frames_[frameName] = std::move(sprite);
  }

  auto animations = data.find("animations");
  if (animations == data.end()) return sheet;
  if (!animations->is_object()) return error = file + ": field 'animations': expected an object", nullptr;
  for (const auto& [animName, animData] : animations->items()) {
    std::string at = file + ": animation '" + animName + "'";
    if (!animData.is_object()) return error = at + ": expected an object", nullptr;
    auto animation = std::make_unique<SpriteAnimation>();
    animation->name = name + ":" + animName;
    auto list = animData.find("frames");
    if (list == animData.end() || !list->is_array() || list->empty())
      return error = at + ": field 'frames': expected a list of frame names", nullptr;
    for (const auto& frameName : *list) {
      // Only frames of this sheet can be used. A non-string entry takes the same error path as an
      // unknown name, and a repeated name simply adds the same pointer again.
      const Sprite* frame = frameName.is_string() ? sheet->Frame(frameName.get<std::string>()) : nullptr;
      if (!frame)
        return error = at + ": field 'frames': no frame " + frameName.dump() + " in the sheet", nullptr;
      animation->frames.push_back(frame);
    }
    if (!ReadFloat(animData, "fps", animation->fps, at, error)) return nullptr;
    // Written as a negated range so that a NaN, which fails both comparisons, is rejected too.
    if (!(animation->fps > 0 && animation->fps <= kMaxAnimationFps))
      return error = at + ": field 'fps' must be above zero and at most 1000", nullptr;
    if (auto loop = animData.find("loop"); loop != animData.end()) {
      std::string why;
      if (!FieldCodec<bool>::Read(*loop, animation->loop, why))
        return error = at + ": field 'loop': " + why, nullptr;
    }
    sheet->animations_[animName] = std::move(animation);
  }
  return sheet;
}

// The sheet only points at `texture`, which must outlive it. `pixelsPerUnit` is not checked here
// and must be above zero.
std::unique_ptr<SpriteSheet> SpriteSheet::FromTexture(const Texture& texture, const std::string& name,
                                                      float pixelsPerUnit) {
  auto sheet = std::make_unique<SpriteSheet>();
  sheet->name = name;
  sheet->file = texture.name;
  sheet->texture = &texture;
  sheet->pixelsPerUnit = pixelsPerUnit;
  auto sprite = std::make_unique<Sprite>();
  // The bare sheet name is enough as a reference, because FindSprite accepts it for a sheet of one
  // frame.
  sprite->name = name;
  sprite->texture = &texture;
  sprite->rect = {0, 0, texture.width, texture.height};
  sprite->pivot = {texture.width * 0.5f, texture.height * 0.5f};
  sprite->pixelsPerUnit = pixelsPerUnit;
  // The frame is keyed by the last part of the path, so "ui/heart" and "ui/heart:heart" both find
  // it.
  sheet->frames_[fs::path(name).filename().string()] = std::move(sprite);
  return sheet;
}

const SpriteSheet* SpriteSheet::Get(std::string_view name) {
  return Cache().Get(name);
}

// Splits at the first colon, so "hud:a:b" means frame "a:b" of sheet "hud". Without a colon,
// substr takes the whole reference as the sheet name.
const Sprite* SpriteSheet::FindSprite(std::string_view reference, std::string& error) {
  size_t colon = reference.find(':');
  std::string_view sheetName = reference.substr(0, colon);
  const SpriteSheet* found = Cache().Find(sheetName, error);
  if (!found) return nullptr;
  const SpriteSheet& sheet = *found;
  if (colon == std::string_view::npos) {
    if (sheet.FrameCount() == 1) return sheet.frames_.begin()->second.get();
    error = "sprite sheet '" + std::string(sheetName) + "' has " + std::to_string(sheet.FrameCount()) +
            " frames; name one as '" + std::string(sheetName) + ":FRAME'";
    return nullptr;
  }
  std::string_view frameName = reference.substr(colon + 1);
  if (const Sprite* sprite = sheet.Frame(frameName)) return sprite;
  error = "sprite sheet '" + std::string(sheetName) + "' has no frame '" + std::string(frameName) + "'";
  return nullptr;
}

// Unlike FindSprite, this insists on the colon, even when the sheet has a single animation.
const SpriteAnimation* SpriteSheet::FindAnimation(std::string_view reference, std::string& error) {
  size_t colon = reference.find(':');
  if (colon == std::string_view::npos) {
    error = "expected 'sheet:animation', found '" + std::string(reference) + "'";
    return nullptr;
  }
  std::string_view sheetName = reference.substr(0, colon);
  const SpriteSheet* sheet = Cache().Find(sheetName, error);
  if (!sheet) return nullptr;
  std::string_view animationName = reference.substr(colon + 1);
  if (const SpriteAnimation* animation = sheet->Animation(animationName)) return animation;
  error =
      "sprite sheet '" + std::string(sheetName) + "' has no animation '" + std::string(animationName) + "'";
  return nullptr;
}

void SpriteSheet::ClearCache() {
  Cache().Clear();
}

// Resolves the name while the field is read, so reading data can load a sheet that is not cached
// yet.
bool FieldCodec<const Sprite*>::Read(const json& v, const Sprite*& out, std::string& error) {
  return detail::ReadNamed(
      v, out, error, "a sprite name like \"sheet:frame\"",
      [](const std::string& name, std::string& e) { return SpriteSheet::FindSprite(name, e); });
}

}  // namespace engine
