#pragma once
// Small visual effects on scaled time: camera shake, colour fades of sprites, and the
// after-image trail left behind a moving sprite.
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Transform.h"
#include "engine/object/TypeRegistry.h"
#include "engine/render/ColorFade.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldRenderer.h"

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

class SpriteFade : public ColorFade<SpriteRenderer> {
 public:
  /// Fades `renderer` to `target` in `duration` seconds, replacing a fade of the same renderer still running.
  static void FadeSprite(SpriteRenderer& renderer, Color target, float duration);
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
