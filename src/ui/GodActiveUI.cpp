#include "ui/GodActiveUI.h"

#include "core/GameManager.h"
#include "core/GlobalValue.h"
#include "engine/base/Log.h"
#include "player/Player.h"

using namespace engine;

void GodActiveUI::Declare(TypeBuilder<GodActiveUI>& t) {
  t.Field("godLeftTxt", &GodActiveUI::godLeftTxt);
  t.Field("godBtn", &GodActiveUI::godBtn);
  t.Field("godSkill", &GodActiveUI::godSkill);
  t.Op("Active", &GodActiveUI::Active);
}

void GodActiveUI::Update() {
  const int stored = GlobalValue::storeGod();
  if (godBtn && godBtn->activeSelf() != (stored > 0)) godBtn->SetActive(stored > 0);
  charges_.Show(godLeftTxt.get(), stored);
}

void GodActiveUI::Active() {
  Player* player = GameManager::Instance ? GameManager::Instance->Player.get() : nullptr;
  if (!player || player->GodMode || GlobalValue::storeGod() <= 0) return;
  // A charge is spent only when the player has the skill to spend it on.
  if (player->gameObject().SendMessage(godSkill) == 0) {
    Log::Warning("god-mode button: the player has no operation '" + godSkill + "'; no charge spent");
    return;
  }
  GlobalValue::SetStoreGod(GlobalValue::storeGod() - 1);
}

INKBLADE_COMPONENT(GodActiveUI)
