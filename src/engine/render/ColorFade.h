#pragma once
// A colour fade of any renderer with a `color`, on scaled time. Sprites use it through SpriteFade; other
// layers (tile maps) add their own thin type on top of it.
#include "engine/base/Math.h"
#include "engine/base/Time.h"
#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/SceneObject.h"

namespace engine {

/// Fades a renderer's colour to a target over a duration of scaled time, then rests. One piece serves
/// sprites and tile maps (`R` has a `color`).
template <class R>
class ColorFade : public Component {
 public:
  /// Fades `renderer` from its colour now to `target` in `duration` seconds (at once when 0 or less).
  void Begin(R& renderer, Color target, float duration) {
    target_ = &renderer;
    from_ = renderer.color;
    to_ = target;
    duration_ = duration;
    elapsed_ = 0;
    running_ = duration > 0;
    if (!running_) renderer.color = target;
    SetEnabled(running_);
  }
  bool IsFading() const { return running_; }
  R* target() const { return target_.get(); }

  void Update() override {
    running_ = running_ && Step();
    if (!running_) SetEnabled(false);
  }

  /// Fades `renderer` with the `Fade` component of its object that already serves it (or a free one, or a
  /// new one), so a second fade of the same renderer replaces the first.
  template <class Fade>
  static void Start(R& renderer, Color target, float duration) {
    SceneObject& o = renderer.gameObject();
    Fade* fade = nullptr;
    for (Fade* f : o.template GetComponents<Fade>())
      if (f->target() == &renderer || !f->target()) {
        fade = f;
        break;
      }
    if (!fade) fade = &o.template AddComponent<Fade>();
    fade->Begin(renderer, target, duration);
  }

 private:
  // One step of the fade; false when it has ended.
  bool Step() {
    R* target = target_.get();
    if (!target) return false;
    elapsed_ += Time::deltaTime();
    float t = duration_ > 0 ? elapsed_ / duration_ : 1;
    target->color = Lerp(from_, to_, t);
    return t < 1;
  }

  Ref<R> target_;
  Color from_, to_;
  float duration_ = 0, elapsed_ = 0;
  bool running_ = false;
};

}  // namespace engine
