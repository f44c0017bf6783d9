/*
 * Shows a level button's state from the saved progress and starts its level. Refresh decides
 * between locked, open and passed, then leaves the stars to ShowStars. LoadScene records the level
 * in GlobalValue::levelPlaying and hands the load to MainMenuHomeScene, so without that object no
 * scene is loaded.
 */
#include "menu/MainMenu_Level.h"

#include "ads/AdsManager.h"
#include "core/GlobalValue.h"
#include "core/LevelMapType.h"
#include "engine/object/Object.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiNavigation.h"
#include "menu/MainMenuHomeScene.h"
#include "menu/SceneLoading.h"

using namespace engine;
using menu::Show;

void MainMenu_Level::Declare(TypeBuilder<MainMenu_Level>& t) {
  t.Field("loadSceneManual", &MainMenu_Level::loadSceneManual);
  t.Field("loadSceneManualName", &MainMenu_Level::loadSceneManualName);
  t.Field("levelNumber", &MainMenu_Level::levelNumber).Min(1);
  t.Field("imgLock", &MainMenu_Level::imgLock);
  t.Field("imgOpen", &MainMenu_Level::imgOpen);
  t.Field("imgPass", &MainMenu_Level::imgPass);
  t.Field("TextLevel", &MainMenu_Level::TextLevel);
  t.Field("disableStarGroup", &MainMenu_Level::disableStarGroup);
  t.Field("StarGroup", &MainMenu_Level::StarGroup);
  t.Field("Star1", &MainMenu_Level::Star1);
  t.Field("Star2", &MainMenu_Level::Star2);
  t.Field("Star3", &MainMenu_Level::Star3);
  t.Field("animated", &MainMenu_Level::animated);
  t.Op("LoadScene", &MainMenu_Level::LoadScene);
}

void MainMenu_Level::Refresh() {
  const int highest = GlobalValue::LevelHighest();
  // Two limits are in play: the lock follows HighestPlayable, while the open and passed marks
  // follow the saved number itself. If 31 is saved and HighestPlayable answers 30, level 30 can be
  // played, shows as passed, and no playable button is animated.
  const bool playable = levelNumber <= LevelManager::HighestPlayable(highest);
  // The three marks are cleared first, so a repeated Refresh leaves nothing over from an earlier
  // state.
  Show(imgLock, false);
  Show(imgOpen, false);
  Show(imgPass, false);
  Show(animated, playable && levelNumber == highest);
  if (auto* button = gameObject().GetComponent<UiButton>()) button->SetInteractable(playable);
  if (!playable) {
    if (TextLevel) TextLevel->gameObject().SetActive(false);
    Show(imgLock, true);
    Show(StarGroup, false);
    return;
  }
  if (TextLevel) {
    TextLevel->gameObject().SetActive(true);
    TextLevel->SetText(std::to_string(levelNumber));
  }
  Show(StarGroup, !disableStarGroup);
  Show(imgOpen, levelNumber == highest);
  Show(imgPass, levelNumber < highest);
  ShowStars();
}

void MainMenu_Level::ShowStars() {
  bool any = false;
  const ObjectRef* stars[] = {&Star1, &Star2, &Star3};
  for (int n = 1; n <= 3; ++n) {
    const bool found = GlobalValue::IsScrollLevelAte(levelNumber, n);
    // Scrolls count from 1 and the array from 0, so scroll 3 lights stars[2].
    Show(*stars[n - 1], found);
    any = any || found;
  }
  // Hides the whole group when no scroll was found. With disableStarGroup set, Refresh has already
  // hidden it and it must not be shown again here.
  if (!disableStarGroup) Show(StarGroup, any);
}

void MainMenu_Level::OnEnable() {
  // Compares with HighestPlayable and not the saved number, so a button that can be pressed takes
  // the selection even when the saved number lies beyond it.
  if (levelNumber != LevelManager::HighestPlayable(GlobalValue::LevelHighest())) return;
  if (auto* button = gameObject().GetComponent<UiButton>(); button && button->navigable)
    UiNavigation::Select(button);
}

void MainMenu_Level::LoadScene() {
  // Set before the load starts: the "Playing" scene serves all levels without a scene of their
  // own, so its name alone does not tell which level was pressed.
  GlobalValue::levelPlaying = levelNumber;
  if (AdsManager::Instance) AdsManager::Instance->ShowAdmobBanner(false);
  MainMenuHomeScene* home = MainMenuHomeScene::Instance.get();
  if (!home) return;
  Show(home->WorldsChoose, false);
  home->LoadAsynchronously(loadSceneManual ? loadSceneManualName : "Playing");
}

INKBLADE_COMPONENT(MainMenu_Level)
