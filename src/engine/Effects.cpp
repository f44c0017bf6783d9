/*
 * Runs three kinds of effect, each advanced by its own component's Update with Time::deltaTime. A
 * shake only computes an offset for the view, a fade writes the colour of its target renderer, and
 * a trail keeps a list of past sprite placements that it draws itself. Shakes and fades enable
 * themselves when started and disable themselves when done, while the trail watches its on flag.
 */
#include "engine/Effects.h"

#include <algorithm>
#include <cmath>

#include "engine/Camera.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"

namespace engine {

INKBLADE_COMPONENT(CameraShake)
INKBLADE_COMPONENT(SpriteFade)
INKBLADE_COMPONENT(TilemapFade)
INKBLADE_COMPONENT(AfterImageTrail)

// ---- camera shake -----------------------------------------------------------------------------------

void CameraShake::Shake(float duration, float speed, float size) {
  Camera* camera = Camera::main();
  if (!camera) return;
  SceneObject& o = camera->gameObject();
  CameraShake* shaker = o.GetComponent<CameraShake>();
  if (!shaker) shaker = &o.AddComponent<CameraShake>();
  shaker->DoShake(duration, speed, size);
}

void CameraShake::DoShake(float duration, float speed, float size) {
  // A duration of 0 or less therefore ends a running shake: IsShaking turns false and the next
  // Update disables the component.
  duration_ = std::max(duration, 0.0f);
  speed_ = speed;
  size_ = size;
  elapsed_ = 0;
  offset_ = {};
  if (duration_ > 0) SetEnabled(true);
}

void CameraShake::Stop() {
  elapsed_ = duration_;
  offset_ = {};
}

void CameraShake::Update() {
  if (!IsShaking()) {
    offset_ = {};
    SetEnabled(false);
    return;
  }
  elapsed_ += Time::deltaTime();
  if (!IsShaking()) {
    offset_ = {};
    return;
  }
  // Two sines of unrelated frequencies give a restless path; the amplitude falls linearly to zero.
  float amplitude = size_ * (1 - elapsed_ / duration_);
  float phase = 2 * 3.14159265f * speed_ * elapsed_;
  // The second sine is shifted by 1.1 radians, so y starts near 0.89 of the amplitude while x
  // starts near 0.
  offset_ = {amplitude * std::sin(phase), amplitude * std::sin(phase * 1.37f + 1.1f)};
}

// ---- fades ------------------------------------------------------------------------------------------

namespace {
template <class Fade, class Target>
void StartFade(Target& renderer, Color target, float duration) {
  SceneObject& o = renderer.gameObject();
  Fade* fade = nullptr;
  // Reuses the piece already fading this renderer, or one without a target. A piece busy with
  // another renderer is left alone, so several renderers on one object can fade together.
  for (Fade* f : o.template GetComponents<Fade>())
    if (f->target() == &renderer || !f->target()) {
      fade = f;
      break;
    }
  if (!fade) fade = &o.template AddComponent<Fade>();
  fade->Begin(renderer, target, duration);
}

// One step of a fade; returns false when it has ended.
template <class Target>
bool StepFade(Target* target, Color from, Color to, float duration, float& elapsed) {
  // A target that has gone away simply ends the fade.
  if (!target) return false;
  elapsed += Time::deltaTime();
  float t = duration > 0 ? elapsed / duration : 1;
  target->color = Lerp(from, to, t);
  return t < 1;
}
}  // namespace

template <class R>
void ColorFade<R>::Begin(R& renderer, Color target, float duration) {
  target_ = &renderer;
  // Starting from the colour shown now lets a fade that replaces a running one continue without a
  // jump.
  from_ = renderer.color;
  to_ = target;
  duration_ = duration;
  elapsed_ = 0;
  running_ = duration > 0;
  if (!running_) renderer.color = target;
  SetEnabled(running_);
}

template <class R>
void ColorFade<R>::Update() {
  running_ = running_ && StepFade(target_.get(), from_, to_, duration_, elapsed_);
  if (!running_) SetEnabled(false);
}

// The member definitions of ColorFade are in this source file, so each renderer type that is to
// fade needs its own instantiation here.
template class ColorFade<SpriteRenderer>;
template class ColorFade<TilemapRenderer>;

void SpriteFade::FadeSprite(SpriteRenderer& renderer, Color target, float duration) {
  StartFade<SpriteFade>(renderer, target, duration);
}

void TilemapFade::FadeTilemap(TilemapRenderer& renderer, Color target, float duration) {
  StartFade<TilemapFade>(renderer, target, duration);
}

// ---- after-image trail ------------------------------------------------------------------------------

void AfterImageTrail::SetOn(bool value) {
  on = value;
}

SpriteRenderer* AfterImageTrail::Source() {
  // Looked up again whenever the reference is empty; the object's own sprite goes before one on a
  // child.
  if (!source_) {
    SpriteRenderer* found = gameObject().GetComponent<SpriteRenderer>();
    if (!found) found = gameObject().GetComponentInChildren<SpriteRenderer>(true);
    source_ = found;
  }
  return source_.get();
}

void AfterImageTrail::Update() {
  float dt = Time::deltaTime();
  for (Ghost& g : ghosts_) g.age += dt;
  std::erase_if(ghosts_, [this](const Ghost& g) { return g.age >= lifetime; });
  if (!on) {
    wasOn_ = false;
    return;
  }
  sinceLast_ = wasOn_ ? sinceLast_ + dt : interval;  // the first ghost comes at once
  wasOn_ = true;
  if (sinceLast_ < interval) return;
  // Time beyond the interval is dropped, so ghosts fall on whole frames: at an interval of 0.05
  // and frames of 0.02 seconds, one comes every 0.06 seconds.
  sinceLast_ = 0;
  SpriteRenderer* src = Source();
  if (!src || !src->sprite || !src->isActiveAndEnabled()) return;
  // A lifetime of 0.3 at an interval of 0.05 keeps about 6 ghosts alive, and 2 spare make the cap
  // 8. New ghosts go to the back, so the front one is the oldest.
  size_t cap = static_cast<size_t>(std::clamp(lifetime / std::max(interval, 0.001f) + 2, 2.0f, 64.0f));
  if (ghosts_.size() >= cap) ghosts_.erase(ghosts_.begin());
  ghosts_.push_back({src->sprite, src->gameObject().LocalToWorld(), src->flipX, src->flipY, 0});
}

void AfterImageTrail::Draw(const RenderView& view) {
  for (const Ghost& g : ghosts_) {
    // The colour is read at drawing time, so changing it also recolours ghosts already left. Alpha
    // 0.6 is down to 0.3 at half the lifetime.
    Color c = color;
    c.a *= 1 - Clamp01(g.age / std::max(lifetime, 1e-4f));
    DrawSprite(view, *g.sprite, g.placement, c, g.flipX, g.flipY);
  }
}

int AfterImageTrail::SortLayerIndex() const {
  return source_ ? source_->SortLayerIndex() : CachedLayerIndex(sortingLayer);
}

// One below the source puts the ghosts behind it; until a source has been found, the trail's own
// order applies.
int AfterImageTrail::SortOrder() const {
  return source_ ? source_->sortingOrder - 1 : sortingOrder;
}

}  // namespace engine
