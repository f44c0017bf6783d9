/*
 * Start finds the player and keeps its energy at that moment as the full mark; Update then
 * compares the current energy with the last value drawn and rescales the fill on a change.
 */
#include "ui/DashEnergyBar.h"

#include <algorithm>

#include "core/GameManager.h"
#include "engine/object/Object.h"
#include "engine/object/SceneObject.h"
#include "player/Player.h"

using namespace engine;

void DashEnergyBar::Declare(TypeBuilder<DashEnergyBar>& t) {
  t.Field("bar", &DashEnergyBar::bar);
  t.Field("fill", &DashEnergyBar::fill);
}

void DashEnergyBar::Start() {
  if (!player && GameManager::Instance) player = GameManager::Instance->Player;
  if (!player) player = FindObjectOfType<Player>();
  if (player) full_ = player->doggePowerBar;
}

void DashEnergyBar::Update() {
  const bool shown = player && !player->unlimitedDogge && full_ > 0;
  if (bar && bar->activeSelf() != shown) bar->SetActive(shown);
  if (!shown || !fill || player->doggePowerBar == shown_) return;
  shown_ = player->doggePowerBar;
  // With 100 at the start and 25 left the scale is 0.25; the clamp stops a larger amount from
  // stretching the fill beyond full width.
  fill->SetLocalScale({std::clamp(shown_ / full_, 0.f, 1.f), 1, 1});
}

INKBLADE_COMPONENT(DashEnergyBar)
