/*
 * Locks or opens a world button once, at Start, from the saved WorldReached.
 */
#include "menu/MainMenu_World.h"

#include "core/GlobalValue.h"
#include "engine/object/Object.h"
#include "engine/object/SaveStore.h"
#include "engine/ui/UiButton.h"
#include "menu/SceneLoading.h"

using namespace engine;

void MainMenu_World::Declare(TypeBuilder<MainMenu_World>& t) {
  t.Field("worldNumber", &MainMenu_World::worldNumber).Min(1);
  t.Field("Locked", &MainMenu_World::Locked);
}

void MainMenu_World::Start() {
  // With nothing saved the world reached is 1, so world 2 and up start locked. An open world's
  // button keeps the interactable setting it has in the scene.
  const bool open = worldNumber <= SaveStore::GetInt(GlobalValue::WorldReached, 1);
  menu::Show(Locked, !open);
  if (auto* button = gameObject().GetComponent<UiButton>(); button && !open) button->SetInteractable(false);
}

INKBLADE_COMPONENT(MainMenu_World)
