#pragma once
// Small visual effects on scaled time: camera shake, colour fades of sprites and tile maps, and the
// after-image trail left behind a moving sprite.
#include <vector>

#include "engine/Component.h"
#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"
#include "engine/TilemapRenderer.h"
#include "engine/Transform.h"
#include "engine/TypeRegistry.h"
#include "engine/WorldRenderer.h"

namespace engine {

/// Shakes the camera it sits on. The shake moves only what is drawn: the camera object's own transform is
/// never touched, so following and limits work on the steady position.
class CameraShake : public Component {
 public:
  /// Shakes the main camera (giving it a CameraShake when it has none); nothing without a camera.
  /// `duration` seconds, `speed` oscillations a second, `size` the starting amplitude in world units.
  static void Shake(float duration, float speed, float size);
  /// Starts a shake here, replacing one still running.
  void DoShake(float duration, float speed, float size);
  void Stop();
  bool IsShaking() const { return elapsed_ < duration_; }
  /// The current displacement of the view, world units.
  Vec2 offset() const { return offset_; }

  void Update() override;

 private:
  float duration_ = 0, speed_ = 0, size_ = 0, elapsed_ = 0;
  Vec2 offset_;
};

/// Fades a renderer's colour to a target over a duration of scaled time, then rests. One piece serves
/// sprites and tile maps (`R` has a `color`).
template <class R>
class ColorFade : public Component {
 public:
  /// Fades `renderer` from its colour now to `target` in `duration` seconds (at once when 0 or less).
  void Begin(R& renderer, Color target, float duration);
  bool IsFading() const { return running_; }
  R* target() const { return target_.get(); }

  void Update() override;

 private:
  Ref<R> target_;
  Color from_, to_;
  float duration_ = 0, elapsed_ = 0;
  bool running_ = false;
};

class SpriteFade : public ColorFade<SpriteRenderer> {
 public:
  /// Fades `renderer` to `target` in `duration` seconds, replacing a fade of the same renderer still running.
  static void FadeSprite(SpriteRenderer& renderer, Color target, float duration);
};

class TilemapFade : public ColorFade<TilemapRenderer> {
 public:
  static void FadeTilemap(TilemapRenderer& renderer, Color target, float duration);
};

/// While on, leaves a ghost of the object's sprite every `interval` seconds, each fading out over
/// `lifetime` seconds, drawn just behind the sprite. Ghosts left when switched off still fade out.
class AfterImageTrail : public Renderer {
 public:
  bool on = false;
  float interval = 0.05f;
  float lifetime = 0.3f;
  /// Colour of a new ghost; its alpha falls to 0 over the lifetime.
  Color color{1, 1, 1, 0.6f};

  void SetOn(bool value);
  bool IsOn() const { return on; }
  int ghostCount() const { return static_cast<int>(ghosts_.size()); }

  void Update() override;
  void Draw(const RenderView& view) override;
  bool HasContent() const override { return !ghosts_.empty(); }
  int SortLayerIndex() const override;
  int SortOrder() const override;

  static void Declare(TypeBuilder<AfterImageTrail>& t) {
    t.Field("on", &AfterImageTrail::on);
    t.Field("interval", &AfterImageTrail::interval);
    t.Field("lifetime", &AfterImageTrail::lifetime);
    t.Field("color", &AfterImageTrail::color);
    t.Op("SetOn", &AfterImageTrail::SetOn);
  }

 private:
  struct Ghost {
    const Sprite* sprite;
    Affine2 placement;
    bool flipX, flipY;
    float age;
  };
  SpriteRenderer* Source();
  std::vector<Ghost> ghosts_;
  Ref<SpriteRenderer> source_;
  float sinceLast_ = 0;
  bool wasOn_ = false;
};

}  // namespace engine
