/*
 * Start finds the player, and Update redraws the fill when health or its maximum differs from the
 * pair last drawn.
 */
#include "ui/HealthBar.h"

#include <algorithm>

#include "core/GameManager.h"
#include "engine/object/Object.h"
#include "player/Player.h"

using namespace engine;

void HealthBar::Declare(TypeBuilder<HealthBar>& t) {
  t.Field("forceGroundSprite", &HealthBar::forceGroundSprite);
}

void HealthBar::Start() {
  if (!player && GameManager::Instance) player = GameManager::Instance->Player;
  if (!player) player = FindObjectOfType<Player>();
}

void HealthBar::Update() {
  if (!player || !forceGroundSprite) return;
  // Health below zero is drawn as 0, so it can never equal the initial -1 and the first update
  // always draws.
  const int health = std::max(player->Health(), 0), max = player->maxHealth;
  if (health == shownHealth_ && max == shownMax_) return;
  shownHealth_ = health;
  shownMax_ = max;
  // 30 of 120 gives 0.25; a maximum of 0 gives an empty bar instead of a division by zero.
  const float part = max > 0 ? std::min(float(health) / float(max), 1.f) : 0.f;
  forceGroundSprite->SetLocalScale({part, 1, 1});
}

INKBLADE_COMPONENT(HealthBar)
