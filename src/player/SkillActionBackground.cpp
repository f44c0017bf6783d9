/*
 * Fades one sprite in and out by its alpha, with both directions sharing FadeFrom. Awake publishes
 * the object through Instance, and Start makes it transparent.
 */
#include "player/SkillActionBackground.h"

#include "engine/render/Effects.h"

using namespace engine;

void SkillActionBackground::Declare(TypeBuilder<SkillActionBackground>& t) {
  t.Field("spriteRenderer", &SkillActionBackground::spriteRenderer);
}

void SkillActionBackground::Awake() {
  Instance = this;
  if (!spriteRenderer) spriteRenderer = gameObject().GetComponent<SpriteRenderer>();
}

void SkillActionBackground::Start() {
  if (spriteRenderer) spriteRenderer->color = {1, 1, 1, 0};
}

void SkillActionBackground::Show(float timer) {
  FadeFrom(0, 1, timer);
}

void SkillActionBackground::Hide(float timer) {
  FadeFrom(1, 0, timer);
}

void SkillActionBackground::FadeFrom(float fromAlpha, float toAlpha, float timer) {
  if (!spriteRenderer) return;
  // The fade begins at a fixed alpha, so a call during a running fade jumps there first. White
  // leaves the sprite's own colours untinted.
  spriteRenderer->color = {1, 1, 1, fromAlpha};
  SpriteFade::FadeSprite(*spriteRenderer, {1, 1, 1, toAlpha}, timer);
}

INKBLADE_COMPONENT(SkillActionBackground)
