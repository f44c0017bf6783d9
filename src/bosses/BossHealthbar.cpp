/*
 * Turns health numbers into a bar width and shows or hides the whole group. Init sets the maximum
 * that UpdateHealth divides by, so it has to come before the first update.
 */
#include "bosses/BossHealthbar.h"

#include <algorithm>

using namespace engine;

void BossHealthbar::Declare(TypeBuilder<BossHealthbar>& t) {
  t.Field("bossIcon", &BossHealthbar::bossIcon);
  t.Field("forceGroundSprite", &BossHealthbar::forceGroundSprite).NotNull();
  t.Field("canvasG", &BossHealthbar::canvasG);
}

void BossHealthbar::Awake() {
  Instance = this;
  if (!canvasG) canvasG = gameObject().GetComponent<UiGroup>();
  if (canvasG) canvasG->alpha = 0;
}

void BossHealthbar::Init(const Sprite* icon, int _maxHealth) {
  if (bossIcon && icon) bossIcon->sprite = icon;
  // At least 1, which keeps the division in UpdateHealth defined.
  maxHealth = float(std::max(_maxHealth, 1));
  UpdateHealth(_maxHealth);
  if (canvasG) canvasG->alpha = 1;
}

void BossHealthbar::UpdateHealth(int current) {
  fraction_ = float(current) / maxHealth;
  // Only the scale is clamped: -5 of 100 stores -0.05 but draws width 0.
  if (SceneObject* bar = forceGroundSprite.get()) bar->SetLocalScale({std::max(fraction_, 0.f), 1, 1});
  if (canvasG) canvasG->alpha = fraction_ > 0 ? 1.f : 0.f;
}

INKBLADE_COMPONENT(BossHealthbar)
