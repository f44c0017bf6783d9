/*
 * Runs three effects on scaled time: a shake of the main camera, sprite colour fades and a trail
 * of ghosts. The shake never moves the camera's object; it computes an offset in Update for others
 * to read. The trail ages and records ghosts in Update, and Draw only paints what is stored.
 */
#include "engine/render/Effects.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Time.h"
#include "engine/object/SceneObject.h"
#include "engine/render/Camera.h"

namespace engine {

INKBLADE_COMPONENT(CameraShake)
INKBLADE_COMPONENT(SpriteFade)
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
  duration_ = std::max(duration, 0.0f);
  speed_ = speed;
  size_ = size;
  elapsed_ = 0;
  offset_ = {};
  if (duration_ > 0) SetEnabled(true);
}

void CameraShake::Stop() {
  // Makes IsShaking() false at once; the next Update then disables the component.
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
  // The step may have passed the end, where the amplitude below would turn negative. The component
  // stays enabled until the next Update switches it off.
  if (!IsShaking()) {
    offset_ = {};
    return;
  }
  // Two sines of unrelated frequencies give a restless path; the amplitude falls linearly to zero.
  float amplitude = size_ * (1 - elapsed_ / duration_);
  float phase = 2 * 3.14159265f * speed_ * elapsed_;
  offset_ = {amplitude * std::sin(phase), amplitude * std::sin(phase * 1.37f + 1.1f)};
}

// ---- fades ------------------------------------------------------------------------------------------

void SpriteFade::FadeSprite(SpriteRenderer& renderer, Color target, float duration) {
  ColorFade<SpriteRenderer>::Start<SpriteFade>(renderer, target, duration);
}

// ---- after-image trail ------------------------------------------------------------------------------

void AfterImageTrail::SetOn(bool value) {
  on = value;
}

SpriteRenderer* AfterImageTrail::Source() {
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
  // Keep this before wasOn_ is set, since it tells a fresh start from a running trail.
  sinceLast_ = wasOn_ ? sinceLast_ + dt : interval;  // the first ghost comes at once
  wasOn_ = true;
  if (sinceLast_ < interval) return;
  // Leftover time is dropped, so a long frame leaves one ghost. The reset comes before the sprite
  // check, so a hidden sprite is tried again after a full interval.
  sinceLast_ = 0;
  SpriteRenderer* src = Source();
  if (!src || !src->sprite || !src->isActiveAndEnabled()) return;
  // Room for the ghosts alive at once plus two, within 2 to 64: 0.3 / 0.05 + 2 = 8. When full, the
  // oldest goes first.
  size_t cap = static_cast<size_t>(std::clamp(lifetime / std::max(interval, 0.001f) + 2, 2.0f, 64.0f));
  if (ghosts_.size() >= cap) ghosts_.erase(ghosts_.begin());
  ghosts_.push_back({src->sprite, src->gameObject().LocalToWorld(), src->flipX, src->flipY, 0});
}

void AfterImageTrail::Draw(const RenderView& view) {
  for (const Ghost& g : ghosts_) {
    Color c = color;
    // With alpha 0.6 and lifetime 0.3, a ghost aged 0.15 is drawn at alpha 0.3.
    c.a *= 1 - Clamp01(g.age / std::max(lifetime, 1e-4f));
    DrawSprite(view, *g.sprite, g.placement, c, g.flipX, g.flipY);
  }
}

int AfterImageTrail::SortLayerIndex() const {
  return source_ ? source_->SortLayerIndex() : CachedLayerIndex(sortingLayer);
}

int AfterImageTrail::SortOrder() const {
  // One below the source puts the ghosts behind it; until a source is found the trail's own order
  // counts.
  return source_ ? source_->sortingOrder - 1 : sortingOrder;
}

}  // namespace engine
