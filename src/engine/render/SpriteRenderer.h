#pragma once
// Sprites drawn with their object's world placement, and parallax backdrops repeated behind the world.
#include "engine/object/Transform.h"
#include "engine/object/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/WorldRenderer.h"

namespace engine {

/// Draws `sprite` with its pivot at `world`'s origin, placed by `world` (position, rotation, scale,
/// mirroring), tinted by `color` and flipped about the pivot. Sprites off the screen cost nothing.
void DrawSprite(const RenderView& view, const Sprite& sprite, const Affine2& world, Color color,
                bool flipX = false, bool flipY = false);

class SpriteRenderer : public Renderer {
 public:
  const Sprite* sprite = nullptr;
  /// Tint; alpha 0 hides the sprite.
  Color color = Color::White();
  /// Mirrors the sprite about its pivot (on top of any mirroring by the transform).
  bool flipX = false;
  bool flipY = false;

  void Draw(const RenderView& view) override;
  bool HasContent() const override { return sprite && color.a > 0; }
  /// The world box the sprite covers now (zero size at the position when there is no sprite).
  Rect WorldBounds() const;

  static void Declare(TypeBuilder<SpriteRenderer>& t) {
    t.Field("sprite", &SpriteRenderer::sprite);
    t.Field("color", &SpriteRenderer::color);
    t.Field("flipX", &SpriteRenderer::flipX);
    t.Field("flipY", &SpriteRenderer::flipY);
    t.Field("sortingLayer", &SpriteRenderer::sortingLayer);
    t.Field("sortingOrder", &SpriteRenderer::sortingOrder);
  }
};

/// A backdrop image repeated across the screen, drawn before every renderer. Its anchor is the object's
/// position plus `offset`; `parallaxFactor` says how much it moves with the world: 1 = like any object,
/// 0 = fixed to the camera, between = farther away. (Game components may also move the object itself.)
class ParallaxLayer : public Component {
 public:
  const Sprite* sprite = nullptr;
  Color color = Color::White();
  Vec2 parallaxFactor{1, 1};
  Vec2 offset;  ///< world units
  bool repeatX = true;
  bool repeatY = false;
  /// Among parallax layers: lower draws first (farther back).
  int sortingOrder = 0;

  ParallaxLayer();
  ~ParallaxLayer() override;
  void Draw(const RenderView& view) const;
  unsigned long serial() const { return serial_; }
  /// Every live parallax layer, in creation order.
  static const std::vector<ParallaxLayer*>& All();

  static void Declare(TypeBuilder<ParallaxLayer>& t) {
    t.Field("sprite", &ParallaxLayer::sprite);
    t.Field("color", &ParallaxLayer::color);
    t.Field("parallaxFactor", &ParallaxLayer::parallaxFactor);
    t.Field("offset", &ParallaxLayer::offset);
    t.Field("repeatX", &ParallaxLayer::repeatX);
    t.Field("repeatY", &ParallaxLayer::repeatY);
    t.Field("sortingOrder", &ParallaxLayer::sortingOrder);
  }

 private:
  unsigned long serial_;
};

}  // namespace engine
