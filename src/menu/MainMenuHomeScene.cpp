/*
 * Runs the main menu by showing and hiding panels, with the named operations as entry points for
 * its buttons. Start launches the Opening coroutine, which sets up the banner, defaults and music,
 * may wait for an introductory sound, and only then shows the start menu. Sound and music switches
 * live in GlobalValue; icons and volumes are derived from them. Choosing a scene swaps the world
 * panel for the loading screen and starts the shared loading coroutine.
 */
#include "menu/MainMenuHomeScene.h"

#include "ads/AdsManager.h"
#include "core/GameMode.h"
#include "core/GlobalValue.h"
#include "core/SoundManager.h"
#include "engine/app/Application.h"
#include "engine/object/Object.h"
#include "menu/SceneLoading.h"

using namespace engine;
using menu::Show;

void MainMenuHomeScene::Declare(TypeBuilder<MainMenuHomeScene>& t) {
  t.Field("StartMenu", &MainMenuHomeScene::StartMenu);
  t.Field("WorldsChoose", &MainMenuHomeScene::WorldsChoose);
  t.Field("LoadingScreen", &MainMenuHomeScene::LoadingScreen);
  t.Field("Shop", &MainMenuHomeScene::Shop);
  t.Field("Characters", &MainMenuHomeScene::Characters);
  t.Field("Settings", &MainMenuHomeScene::Settings);
  t.Field("AskResetPanel", &MainMenuHomeScene::AskResetPanel);
  t.Field("soundImage", &MainMenuHomeScene::soundImage);
  t.Field("musicImage", &MainMenuHomeScene::musicImage);
  t.Field("soundImageOn", &MainMenuHomeScene::soundImageOn);
  t.Field("soundImageOff", &MainMenuHomeScene::soundImageOff);
  t.Field("musicImageOn", &MainMenuHomeScene::musicImageOn);
  t.Field("musicImageOff", &MainMenuHomeScene::musicImageOff);
  t.Field("slider", &MainMenuHomeScene::slider);
  t.Field("progressText", &MainMenuHomeScene::progressText);
  t.Op("TurnSound", &MainMenuHomeScene::TurnSound);
  t.Op("TurnMusic", &MainMenuHomeScene::TurnMusic);
  t.Op("ExitGame", &MainMenuHomeScene::ExitGame);
  t.Op("Exit", &MainMenuHomeScene::Exit);
  t.Op("OpenFacebook", &MainMenuHomeScene::OpenFacebook);
  t.Op("OpenStoreLink", &MainMenuHomeScene::OpenStoreLink);
  t.Op("OpenGooglePlayLink", &MainMenuHomeScene::OpenGooglePlayLink);
  t.Op("AskReset", &MainMenuHomeScene::AskReset);
  t.Op("OpenSettings", &MainMenuHomeScene::OpenSettings);
  t.Op("OpenWorldChoose", &MainMenuHomeScene::OpenWorldChoose);
  t.Op("OpenStartMenu", &MainMenuHomeScene::OpenStartMenu);
  t.Op("OpenShop", &MainMenuHomeScene::OpenShop);
  t.Op("OpenCharacters", &MainMenuHomeScene::OpenCharacters);
  t.Op("LoadScene", &MainMenuHomeScene::LoadScene);
}

void MainMenuHomeScene::Start() {
  soundManager = FindObjectOfType<SoundManager>();
  StartCoroutine(Opening());
}

void MainMenuHomeScene::HideAll() {
  for (ObjectRef* panel : {&StartMenu, &WorldsChoose, &LoadingScreen, &Shop, &AskResetPanel, &Settings})
    Show(*panel, false);
}

// Suspends at most once, for the introductory sound. On later visits, or with no such sound, it
// runs through without waiting and the start menu appears at once.
Task MainMenuHomeScene::Opening() {
  if (AdsManager::Instance) AdsManager::Instance->ShowAdmobBanner(true);
  // Comes before the sound and music settings are read below, so they are read with any defaults
  // already in place.
  GlobalValue::ApplyFirstRunDefaults();
  HideAll();
  if (soundManager) SoundManager::PlayMusic(soundManager->musicsMenu, true);
  if (GlobalValue::isFirstOpenMainMenu) {
    // Cleared before the wait and kept outside this component, so a menu built again later skips
    // the introduction.
    GlobalValue::isFirstOpenMainMenu = false;
    if (soundManager && soundManager->beginSoundInMainMenu) {
      SoundManager::PauseMusic(true);
      SoundManager::PlaySfx(soundManager->beginSoundInMainMenu);
      // Holds the coroutine for the length of the clip, so a 3 second clip keeps the start menu
      // hidden and the music paused for 3 seconds.
      co_await WaitForSeconds(float(soundManager->beginSoundInMainMenu->Length()));
      SoundManager::PauseMusic(false);
      SoundManager::ResetMusic();
    }
  }
  SoundManager::PlayGameMusic();
  Show(StartMenu, true);
  // Looked up again after the possible wait, which also finds a manager that did not exist yet in
  // Start.
  soundManager = FindObjectOfType<SoundManager>();
  ShowIcons();
  // Only settings that are off are applied here; for those that are on, the current volume is left
  // alone.
  if (!GlobalValue::isSound) SoundManager::SetSoundVolume(0);
  if (!GlobalValue::isMusic) SoundManager::SetMusicVolume(0);
}

void MainMenuHomeScene::ShowIcons() {
  // An image that is not set is skipped, so a menu may leave out either icon.
  if (soundImage) soundImage->sprite = GlobalValue::isSound ? soundImageOn : soundImageOff;
  if (musicImage) musicImage->sprite = GlobalValue::isMusic ? musicImageOn : musicImageOff;
}

void MainMenuHomeScene::TurnSound() {
  // The flag flips first, because the icon and the volume are both worked out from its new value.
  GlobalValue::isSound = !GlobalValue::isSound;
  ShowIcons();
  SoundManager::SetSoundVolume(GlobalValue::isSound ? 1.f : 0.f);
}

void MainMenuHomeScene::TurnMusic() {
  GlobalValue::isMusic = !GlobalValue::isMusic;
  ShowIcons();
  // The music's full volume comes from the manager, with 0.5 standing in when there is none; sound
  // effects use 1 instead.
  const float on = soundManager ? soundManager->musicsGameVolume : 0.5f;
  SoundManager::SetMusicVolume(GlobalValue::isMusic ? on : 0.f);
}

void MainMenuHomeScene::ExitGame() { Application::Quit(); }
void MainMenuHomeScene::Exit() { Application::Quit(); }
void MainMenuHomeScene::OpenFacebook() { SoundManager::Click(); }
void MainMenuHomeScene::OpenGooglePlayLink() { SoundManager::Click(); }

void MainMenuHomeScene::OpenStoreLink() {
  SoundManager::Click();
  if (GameMode::Instance) GameMode::Instance->OpenStoreLink();
}

// One operation serves both the opening and the closing button, told apart by its argument.
void MainMenuHomeScene::AskReset(bool open) {
  SoundManager::Click();
  Show(AskResetPanel, open);
}

void MainMenuHomeScene::OpenSettings(bool open) {
  Show(Settings, open);
  Show(StartMenu, !open);
  // The reset question goes away together with the settings, or it would stay up over the start
  // menu. Opening the settings leaves it as it is.
  if (!open) Show(AskResetPanel, false);
}

// The shop and the start menu are always switched in opposite directions, so closing one brings
// back the other.
void MainMenuHomeScene::OpenShop(bool open) {
  Show(Shop, open);
  Show(StartMenu, !open);
}

void MainMenuHomeScene::OpenCharacters(bool open) {
  Show(Characters, open);
  Show(StartMenu, !open);
}

void MainMenuHomeScene::OpenWorldChoose() {
  Show(StartMenu, false);
  Show(WorldsChoose, true);
  SoundManager::Click();
  // The world panel has its own music; OpenStartMenu puts the menu music back. Without a manager
  // the panels still change and the music stays.
  if (soundManager) SoundManager::PlayMusic(soundManager->musicWorldChoose, true);
}

void MainMenuHomeScene::OpenStartMenu() {
  Show(StartMenu, true);
  Show(WorldsChoose, false);
  SoundManager::Click();
  if (soundManager) SoundManager::PlayMusic(soundManager->musicsMenu, true);
}

void MainMenuHomeScene::LoadScene(std::string name) {
  // Hides only the world panel; the loading screen is shown by the call below.
  Show(WorldsChoose, false);
  LoadAsynchronously(name);
}

void MainMenuHomeScene::LoadAsynchronously(const std::string& name) {
  // Shown before the coroutine starts, so the screen is already up when loading begins.
  Show(LoadingScreen, true);
  StartCoroutine(menu::LoadWithProgress(name, slider, progressText));
}

INKBLADE_COMPONENT(MainMenuHomeScene)
