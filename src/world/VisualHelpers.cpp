/*
 * Holds three independent components that share no state. The flip-book turns elapsed time into a
 * frame number, the timer switches its object off after a delay, and the lantern swaps its sprite
 * on first touch.
 */
#include "world/VisualHelpers.h"

#include <cmath>

#include "core/SoundManager.h"
#include "engine/base/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "player/Player.h"

using namespace engine;

void SpriteFlipBook::Declare(TypeBuilder<SpriteFlipBook>& t) {
  t.Field("sheet", &SpriteFlipBook::sheet);
  t.Field("animation", &SpriteFlipBook::animation);
  t.Field("speed", &SpriteFlipBook::speed);
}

void SpriteFlipBook::OnEnable() {
  time_ = 0;
  // The clip is looked up once and kept, while the time restarts at every enable; a failed lookup
  // is tried again next time.
  if (clip_) return;
  const SpriteSheet* s = SpriteSheet::Get(sheet);
  if (!s) return;
  std::string name = animation;
  if (name.empty() && !s->AnimationNames().empty()) name = s->AnimationNames().front();
  clip_ = s->Animation(name);
}

void SpriteFlipBook::Update() {
  auto* renderer = gameObject().GetComponent<SpriteRenderer>();
  if (!clip_ || clip_->frames.empty() || !renderer) return;
  time_ += Time::deltaTime() * speed;
  int frame = int(std::floor(time_ * clip_->fps));
  int count = int(clip_->frames.size());
  // With 4 frames at 10 fps, 1.3 s gives frame 13: a looping clip shows 13 % 4 = 1, any other
  // stays on its last frame, 3.
  frame = clip_->loop ? frame % count : std::min(frame, count - 1);
  renderer->sprite = clip_->frames[frame];
}

void AutoDisable::Declare(TypeBuilder<AutoDisable>& t) {
  t.Field("time", &AutoDisable::time);
  t.Op("Disable", &AutoDisable::Disable);
}

void AutoDisable::OnEnable() {
  // The name has to match the operation registered in Declare.
  Invoke("Disable", time);
}
void AutoDisable::Disable() {
  gameObject().SetActive(false);
}

void CheckpointLantern::Declare(TypeBuilder<CheckpointLantern>& t) {
  t.Field("litSprite", &CheckpointLantern::litSprite);
  t.Field("sound", &CheckpointLantern::sound);
}

void CheckpointLantern::OnTriggerEnter2D(Collider2D& other) {
  // Searching the parents also accepts a collider on a child of the player.
  if (isLit || !other.gameObject().GetComponentInParent<Player>()) return;
  isLit = true;
  if (auto* renderer = gameObject().GetComponent<SpriteRenderer>()) renderer->sprite = litSprite;
  SoundManager::PlaySfx(sound, 0.6f);
}

INKBLADE_COMPONENT(SpriteFlipBook)
INKBLADE_COMPONENT(AutoDisable)
INKBLADE_COMPONENT(CheckpointLantern)
