/*
 * Turns world placements into pixel rectangles for Graphics::DrawTexture. DrawSprite takes the
 * transform apart to support rotation and mirroring, while ParallaxLayer::Draw uses only its
 * position and axis lengths and tiles the image over the visible area. Both convert through the
 * view's ToPixel and snap unrotated cells to whole pixels. Parallax layers enter a shared list
 * when constructed and leave it when destroyed.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/object/SceneObject.h"
#include "engine/render/Graphics.h"

namespace engine {
namespace {

// Destroying the static list at exit sets `gone`, a plain static flag that can still be read
// afterwards. A layer destroyed later checks it and leaves the dead vector alone.
struct ParallaxList {
  std::vector<ParallaxLayer*> layers;
  static inline bool gone = false;
  ~ParallaxList() { gone = true; }
};
ParallaxList& Parallax() {
  static ParallaxList list;
  return list;
}
unsigned long g_nextParallaxSerial = 1;

// Destination of one image cell with edges snapped to whole pixels, so neighbours never leave a seam.
SDL_FRect SnappedRect(float left, float top, float right, float bottom) {
  // Edges are rounded, not the width: cells spanning 0 to 10.5 and 10.5 to 21 become 0 to 11 and
  // 11 to 21, widths 11 and 10, sharing an edge.
  float x0 = std::round(left), y0 = std::round(top);
  return {x0, y0, std::round(right) - x0, std::round(bottom) - y0};
}

}  // namespace

INKBLADE_COMPONENT(SpriteRenderer)
INKBLADE_COMPONENT(ParallaxLayer)

void DrawSprite(const RenderView& view, const Sprite& sprite, const Affine2& world, Color color, bool flipX,
                bool flipY) {
  if (!sprite.texture || color.a <= 0 || sprite.rect.w <= 0 || sprite.rect.h <= 0) return;
  // Split the placement into rotation, scale and mirror: M = R(theta) * diag(sx, sy) * [diag(-1, 1)].
  float a = world.a, b = world.b;
  // A negative determinant means the transform mirrors. Negating the x axis moves that mirror into
  // the flip flag; otherwise a plain x mirror (a = -1, b = 0) would read as a half turn.
  bool mirrored = world.Determinant() < 0;
  if (mirrored) a = -a, b = -b;
  float sx = std::hypot(a, b);
  if (sx < 1e-6f) return;
  // Area over width gives the height at right angles to the x axis, so any shear is dropped. sx is
  // tested first because it is the divisor.
  float sy = std::fabs(world.Determinant()) / sx;
  if (sy < 1e-6f) return;
  float theta = std::atan2(b, a);
  // Acts as exclusive or: flipX on an already mirrored object cancels out.
  bool fx = flipX != mirrored;

  // Screen pixels per image pixel: a view at 64 per unit and a sprite at 32 give 2, so a 48 pixel
  // frame is 96 wide at scale 1.
  float k = view.pixelsPerUnit / sprite.pixelsPerUnit;
  float width = static_cast<float>(sprite.rect.w) * sx * k;
  float height = static_cast<float>(sprite.rect.h) * sy * k;
  // Flipping turns the image around inside its rectangle, so the pivot is measured from the
  // opposite edge: 10 in a 48 wide frame becomes 38.
  float pivotX = (fx ? static_cast<float>(sprite.rect.w) - sprite.pivot.x : sprite.pivot.x) * sx * k;
  float pivotY = (flipY ? static_cast<float>(sprite.rect.h) - sprite.pivot.y : sprite.pivot.y) * sy * k;
  Vec2 origin = view.ToPixel({world.tx, world.ty});

  // Distance from the pivot to the farthest corner, which bounds the sprite at every angle. A
  // 60x80 sprite with a centred pivot reaches hypot(30, 40) = 50.
  float reach = std::hypot(std::max(pivotX, width - pivotX), std::max(pivotY, height - pivotY));
  if (origin.x + reach < 0 || origin.y + reach < 0 || origin.x - reach > view.screenSize.x ||
      origin.y - reach > view.screenSize.y)
    return;

  // World y points up and screen y down, so the turn changes sign.
  float angle = -theta * kRad2Deg;
  if (std::fabs(angle) < 1e-3f) {
    SDL_FRect dst = SnappedRect(origin.x - pivotX, origin.y - pivotY, origin.x - pivotX + width,
                                origin.y - pivotY + height);
    Graphics::DrawTexture(*sprite.texture, sprite.rect, dst, color, fx, flipY);
    return;
  }
  // Rotated sprites are not snapped. `center` is relative to dst's corner, which keeps the pivot
  // on `origin` while turning.
  SDL_FRect dst{origin.x - pivotX, origin.y - pivotY, width, height};
  SDL_FPoint center{pivotX, pivotY};
  Graphics::DrawTexture(*sprite.texture, sprite.rect, dst, color, fx, flipY, angle, &center);
}

void SpriteRenderer::Draw(const RenderView& view) {
  if (!sprite) return;
  DrawSprite(view, *sprite, gameObject().LocalToWorld(), color, flipX, flipY);
}

Rect SpriteRenderer::WorldBounds() const {
  Affine2 world = object() ? gameObject().LocalToWorld() : Affine2{};
  if (!sprite) return {{world.tx, world.ty}, {world.tx, world.ty}};
  float ppu = sprite->pixelsPerUnit;
  // Local box around the pivot, y up: a 48x48 frame with pivot (24, 48) at 32 per unit has left
  // -0.75, top 1.5 and bottom 0.
  float left = -(flipX ? sprite->rect.w - sprite->pivot.x : sprite->pivot.x) / ppu;
  float top = (flipY ? sprite->rect.h - sprite->pivot.y : sprite->pivot.y) / ppu;
  Vec2 size = sprite->WorldSize();
  Vec2 corners[4] = {{left, top}, {left + size.x, top}, {left, top - size.y}, {left + size.x, top - size.y}};
  // Starts from a real corner, then grows over all four, so a rotated sprite gets the upright box
  // enclosing it.
  Rect box{world.Apply(corners[0]), world.Apply(corners[0])};
  for (Vec2 corner : corners) {
    Vec2 p = world.Apply(corner);
    box.min = {std::min(box.min.x, p.x), std::min(box.min.y, p.y)};
    box.max = {std::max(box.max.x, p.x), std::max(box.max.y, p.y)};
  }
  return box;
}

ParallaxLayer::ParallaxLayer() : serial_(g_nextParallaxSerial++) {
  Parallax().layers.push_back(this);
}

ParallaxLayer::~ParallaxLayer() {
  if (ParallaxList::gone) return;
  auto& list = Parallax().layers;
  // remove keeps the order of the remaining layers, which All() promises.
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

const std::vector<ParallaxLayer*>& ParallaxLayer::All() {
  return Parallax().layers;
}

void ParallaxLayer::Draw(const RenderView& view) const {
  if (!sprite || !sprite->texture || color.a <= 0 || !object()) return;
  Affine2 world = gameObject().LocalToWorld();
  float scaleX = std::hypot(world.a, world.b), scaleY = std::hypot(world.c, world.d);
  Vec2 size{sprite->WorldSize().x * scaleX, sprite->WorldSize().y * scaleY};
  if (size.x < 1e-4f || size.y < 1e-4f) return;
  // With factor 0.25, a camera move of 8 shifts the anchor by 6, so the layer seems to move by 2.
  Vec2 anchor{world.tx + offset.x + view.center.x * (1 - parallaxFactor.x),
              world.ty + offset.y + view.center.y * (1 - parallaxFactor.y)};
  // The image's top-left corner in world units (y up).
  Vec2 corner{anchor.x - sprite->pivot.x / sprite->pixelsPerUnit * scaleX,
              anchor.y + sprite->pivot.y / sprite->pixelsPerUnit * scaleY};
  Rect visible = view.WorldRect();
  float firstLeft = corner.x, firstTop = corner.y;
  int columns = 1, rows = 1;
  constexpr int kMaxRepeats = 1024;  // a tiny image would otherwise mean a huge loop
  if (repeatX) {
    // Steps by whole widths to the last cell edge at or before the left of the view: corner 1,
    // width 4 and view 10 to 20 start at 9 and need 3 columns.
    firstLeft = corner.x + std::floor((visible.min.x - corner.x) / size.x) * size.x;
    columns = std::min(kMaxRepeats, static_cast<int>(std::ceil((visible.max.x - firstLeft) / size.x)));
  }
  if (repeatY) {
    // The same with y up, so ceil finds the first top edge at or above the view.
    firstTop = corner.y + std::ceil((visible.max.y - corner.y) / size.y) * size.y;
    rows = std::min(kMaxRepeats, static_cast<int>(std::ceil((firstTop - visible.min.y) / size.y)));
  }
  for (int row = 0; row < rows; ++row) {
    float top = firstTop - static_cast<float>(row) * size.y;
    for (int column = 0; column < columns; ++column) {
      float left = firstLeft + static_cast<float>(column) * size.x;
      Vec2 p0 = view.ToPixel({left, top}), p1 = view.ToPixel({left + size.x, top - size.y});
      // Still needed without repeats, when the single cell may lie outside the screen.
      if (p1.x < 0 || p0.x > view.screenSize.x || p1.y < 0 || p0.y > view.screenSize.y) continue;
      Graphics::DrawTexture(*sprite->texture, sprite->rect, SnappedRect(p0.x, p0.y, p1.x, p1.y), color);
    }
  }
}

}  // namespace engine
