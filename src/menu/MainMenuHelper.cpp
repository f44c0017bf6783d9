/*
 * Passes one panel reference to menu::Show with true or false, and registers both directions as
 * operations so data can call them by name.
 */
#include "menu/MainMenuHelper.h"

#include "menu/SceneLoading.h"

void MainMenuHelper::Declare(engine::TypeBuilder<MainMenuHelper>& t) {
  t.Field("Helper", &MainMenuHelper::Helper);
  t.Op("ShowHelper", &MainMenuHelper::ShowHelper);
  t.Op("HideHelper", &MainMenuHelper::HideHelper);
}

void MainMenuHelper::ShowHelper() { menu::Show(Helper, true); }
void MainMenuHelper::HideHelper() { menu::Show(Helper, false); }

INKBLADE_COMPONENT(MainMenuHelper)
