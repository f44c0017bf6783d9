/*
 * Loads a named scene through the main menu's loading screen, without a level being played.
 */
#include "menu/OpenScene.h"

#include "core/GlobalValue.h"
#include "menu/MainMenuHomeScene.h"
#include "menu/SceneLoading.h"

void OpenScene::Declare(engine::TypeBuilder<OpenScene>& t) {
  t.Field("sceneName", &OpenScene::sceneName);
  t.Op("Open", &OpenScene::Open);
}

void OpenScene::Open() {
  // Level buttons number from 1, so -1 matches none of them.
  GlobalValue::levelPlaying = -1;
  MainMenuHomeScene* home = MainMenuHomeScene::Instance.get();
  if (!home) return;
  menu::Show(home->WorldsChoose, false);
  home->LoadAsynchronously(sceneName);
}

INKBLADE_COMPONENT(OpenScene)
