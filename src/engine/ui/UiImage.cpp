/*
 * Draws a widget's picture or plain colour. Draw works out the tint and the screen rectangle, gets
 * the shape for the fill method from UiGeometry, and passes it to Graphics as rectangles or as a
 * triangle fan. The shapes live in one set of buffers shared by all images. The rest reads borders
 * from JSON, looks up sprites by name and declares the fields and operations open to data.
 */
#include "engine/ui/UiImage.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/Log.h"
#include "engine/object/SceneObject.h"
#include "engine/object/TypeRegistry.h"
#include "engine/render/Graphics.h"
#include "engine/ui/UiGeometry.h"
#include "engine/ui/UiRect.h"

namespace engine {

namespace {
// Exists so that DeclareEnum runs during static initialisation; the value itself is not read,
// hence maybe_unused.
[[maybe_unused]] const bool kFillNames = DeclareEnum<UiFillMethod>({{"None", UiFillMethod::None},
                                                                    {"Horizontal", UiFillMethod::Horizontal},
                                                                    {"Vertical", UiFillMethod::Vertical},
                                                                    {"Radial360", UiFillMethod::Radial360}});

Color Modulate(Color a, Color b, float alpha) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a * alpha};
}

SDL_FRect ToSdl(const Rect& r) {
  return {r.min.x, r.min.y, r.max.x - r.min.x, r.max.y - r.min.y};
}

/// The pixels of the sprite's frame that `uv` (0..1 across the frame, v down) covers.
SDL_Rect SourcePixels(const Sprite& s, const Rect& uv) {
  // Rounds both ends with the same formula, so neighbouring uv ranges meet on the same pixel. In a
  // frame at x 64 and 32 wide, uv 0.25 to 0.75 gives pixels 72 to 88.
  auto at = [](int start, int length, float t) { return start + int(std::lround(t * float(length))); };
  int x0 = at(s.rect.x, s.rect.w, uv.min.x), x1 = at(s.rect.x, s.rect.w, uv.max.x);
  int y0 = at(s.rect.y, s.rect.h, uv.min.y), y1 = at(s.rect.y, s.rect.h, uv.max.y);
  // A thin part can round to no pixels at all (0.01 of 32 is 0), so at least one is kept as the
  // source.
  return {x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
}

void DrawQuad(const Sprite* sprite, const UiQuad& q, Color c) {
  // A linear fill with an amount of 0 arrives here as a rectangle of no size.
  if (q.screen.max.x <= q.screen.min.x || q.screen.max.y <= q.screen.min.y) return;
  if (sprite && sprite->texture)
    Graphics::DrawTexture(*sprite->texture, SourcePixels(*sprite, q.uv), ToSdl(q.screen), c);
  else
    Graphics::FillRect(ToSdl(q.screen), c);
}

// Storage for the shapes of one drawing, kept from draw to draw so a steady frame allocates nothing (images
// are drawn one at a time).
struct Scratch {
  std::vector<UiVertex> fan;
  std::vector<UiQuad> slices;
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
};
// Each image overwrites what the last one left here, so contents must be used before the next
// Draw, and drawing must stay on one thread.
Scratch& Buffers() {
  static Scratch scratch;
  return scratch;
}

// Turns the fan into an indexed triangle list. Fewer than three points make no triangle, which
// covers the empty fan RadialFill leaves for an amount of 0.
void DrawFan(const Sprite* sprite, const std::vector<UiVertex>& fan, Color c) {
  if (fan.size() < 3) return;
  const Texture* texture = sprite ? sprite->texture : nullptr;
  SDL_Color colour = ToSdlColor(c);
  std::vector<SDL_Vertex>& vertices = Buffers().vertices;
  std::vector<int>& indices = Buffers().indices;
  vertices.clear();
  indices.clear();
  for (const UiVertex& v : fan) {
    SDL_FPoint uv{v.uv.x, v.uv.y};
    if (texture && texture->width > 0 && texture->height > 0) {  // frame uv -> uv across the whole image
      // Halfway across a frame at x 64, 32 wide, in a texture of 256 gives (64 + 16) / 256 =
      // 0.3125.
      uv.x = (float(sprite->rect.x) + v.uv.x * float(sprite->rect.w)) / float(texture->width);
      uv.y = (float(sprite->rect.y) + v.uv.y * float(sprite->rect.h)) / float(texture->height);
    }
    vertices.push_back({{v.position.x, v.position.y}, colour, uv});
  }
  // Every triangle shares the centre, vertex 0: five vertices give (0,1,2), (0,2,3) and (0,3,4).
  for (int i = 1; i + 1 < int(fan.size()); ++i) indices.insert(indices.end(), {0, i, i + 1});
  Graphics::DrawGeometry(texture, vertices.data(), int(vertices.size()), indices.data(), int(indices.size()));
}
}  // namespace

bool FieldCodec<UiBorder>::Read(const nlohmann::json& v, UiBorder& out, std::string& error) {
  if (v.is_number()) {
    float all = v.get<float>();
    out = {all, all, all, all};
    return true;
  }
  // Read into a local array first, so a failed read leaves `out` as it was.
  float f[4];
  if (!detail::ReadFloats(v, f, 4, error, "[left, bottom, right, top] or one number")) return false;
  out = {f[0], f[1], f[2], f[3]};
  return true;
}

// An empty reference clears the sprite without a warning. The path in the message needs an owning
// object, so an unattached image is reported as '?'.
void UiImage::SetSpriteByName(const std::string& reference) {
  std::string error;
  sprite = reference.empty() ? nullptr : SpriteSheet::FindSprite(reference, error);
  if (!error.empty())
    Log::Warning("UiImage on '" + (object() ? gameObject().Path() : std::string("?")) + "': " + error);
}

// The choice is between whole borders, not edge by edge: one positive edge on the image is enough
// to set the sprite's slice aside entirely.
UiBorder UiImage::EffectiveBorder() const {
  if (!border.IsZero() || !sprite) return border;
  const SpriteBorder& b = sprite->border;
  return {float(b.left), float(b.bottom), float(b.right), float(b.top)};
}

void UiImage::Draw(const UiFrame& frame, float alpha) {
  Rect r = frame.ScreenRect();
  Color c = Modulate(color, stateTint, alpha);
  if (c.a <= 0 || r.max.x <= r.min.x || r.max.y <= r.min.y) return;
  const UiQuad whole{r, {{0, 0}, {1, 1}}};
  switch (fillMethod) {
    case UiFillMethod::Horizontal:
    case UiFillMethod::Vertical:
      DrawQuad(sprite, UiGeometry::LinearFill(r, fillMethod, fillAmount, fillOrigin), c);
      return;
    case UiFillMethod::Radial360:
      // A full ring is just the rectangle, so it skips the fan. Amounts above 1 written straight
      // to the field also end here, and UiGeometry clamps the others.
      if (fillAmount >= 1) {
        DrawQuad(sprite, whole, c);
      } else {
        UiGeometry::RadialFill(r, fillAmount, fillOrigin, fillClockwise, Buffers().fan);
        DrawFan(sprite, Buffers().fan, c);
      }
      return;
    case UiFillMethod::None:
      break;
  }
  UiBorder slice = EffectiveBorder();
  if (sprite && sprite->texture && !slice.IsZero()) {
    // The frame's size, not the texture's, because the uv from NineSlice run across the frame.
    Vec2 frameSize{float(sprite->rect.w), float(sprite->rect.h)};
    std::vector<UiQuad>& parts = Buffers().slices;
    // The horizontal scale sets the border on both axes, so corners keep their proportions even
    // when the widget is scaled unevenly.
    UiGeometry::NineSlice(r, frameSize, slice, frame.scale.x, parts);
    for (const UiQuad& q : parts) DrawQuad(sprite, q, c);
    return;
  }
  DrawQuad(sprite, whole, c);
}

// The SetSprite operation takes a name and goes through SetSpriteByName.
void UiImage::Declare(TypeBuilder<UiImage>& t) {
  t.Field("sprite", &UiImage::sprite);
  t.Field("color", &UiImage::color);
  t.Field("fillMethod", &UiImage::fillMethod);
  t.Field("fillAmount", &UiImage::fillAmount);
  t.Field("fillOrigin", &UiImage::fillOrigin);
  t.Field("fillClockwise", &UiImage::fillClockwise);
  t.Field("border", &UiImage::border);
  t.Field("raycastTarget", &UiImage::raycastTarget);
  t.Op("SetFillAmount", &UiImage::SetFillAmount);
  t.Op("SetSprite", &UiImage::SetSpriteByName);
}

}  // namespace engine

using engine::UiImage;
INKBLADE_COMPONENT(UiImage)
