/*
 * Polls the stored god charges each frame to show or hide the button and refresh its count, while
 * Active, registered as an operation, spends a charge.
 */
#include "ui/GodActiveUI.h"

#include "core/GameManager.h"
#include "core/GlobalValue.h"
#include "player/Player.h"

using namespace engine;

void GodActiveUI::Declare(TypeBuilder<GodActiveUI>& t) {
  t.Field("godLeftTxt", &GodActiveUI::godLeftTxt);
  t.Field("godBtn", &GodActiveUI::godBtn);
  t.Op("Active", &GodActiveUI::Active);
}

void GodActiveUI::Update() {
  const int stored = GlobalValue::storeGod();
  if (godBtn && godBtn->activeSelf() != (stored > 0)) godBtn->SetActive(stored > 0);
  charges_.Show(godLeftTxt.get(), stored);
}

void GodActiveUI::Active() {
  Player* player = GameManager::Instance ? GameManager::Instance->Player.get() : nullptr;
  // A press during god mode or with no charge left costs nothing, so the stored count is not taken
  // below zero here.
  if (!player || player->GodMode || GlobalValue::storeGod() <= 0) return;
  GlobalValue::SetStoreGod(GlobalValue::storeGod() - 1);
  player->InitGodmode();
}

INKBLADE_COMPONENT(GodActiveUI)
