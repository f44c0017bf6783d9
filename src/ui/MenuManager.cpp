/*
 * Runs the panels around a level, mostly as coroutines on one component. Start resets the panels
 * and launches StartScreen, which hands over to the game manager; Gamefinish and GameOver launch
 * the timed sequences that close the level; the scene buttons go through LoadScene to
 * LoadingSequence. Pausing freezes the global time scale, so restart, next level and home set it
 * back to 1 before loading. The sound and music choices live in GlobalValue and are mirrored here
 * in icons and volumes.
 */
#include "ui/MenuManager.h"

#include <algorithm>

#include "ads/AdsManager.h"
#include "core/GameManager.h"
#include "core/GameMode.h"
#include "core/GlobalValue.h"
#include "core/LevelMapType.h"
#include "core/SoundManager.h"
#include "engine/app/Application.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/object/SceneManager.h"
#include "ui/BlackScreenUI.h"

using namespace engine;

void MenuManager::Declare(TypeBuilder<MenuManager>& t) {
  t.Field("Startmenu", &MenuManager::Startmenu);
  t.Field("GUI", &MenuManager::GUI);
  t.Field("Gameover", &MenuManager::Gameover);
  t.Field("GameFinish", &MenuManager::GameFinish);
  t.Field("GamePause", &MenuManager::GamePause);
  t.Field("Controller", &MenuManager::Controller);
  t.Field("SaveMe", &MenuManager::SaveMe);
  t.Field("Loading", &MenuManager::Loading);
  t.Field("passLevelButton", &MenuManager::passLevelButton);
  t.Field("soundImage", &MenuManager::soundImage);
  t.Field("musicImage", &MenuManager::musicImage);
  t.Field("soundImageOn", &MenuManager::soundImageOn);
  t.Field("soundImageOff", &MenuManager::soundImageOff);
  t.Field("musicImageOn", &MenuManager::musicImageOn);
  t.Field("musicImageOff", &MenuManager::musicImageOff);
  t.Field("slider", &MenuManager::slider);
  t.Field("progressText", &MenuManager::progressText);
  t.Field("soundPanel", &MenuManager::soundPanel);
  t.Op("Pause", &MenuManager::Pause);
  t.Op("TurnSound", &MenuManager::TurnSound);
  t.Op("TurnMusic", &MenuManager::TurnMusic);
  t.Op("RestartGame", &MenuManager::RestartGame);
  t.Op("NextLevel", &MenuManager::NextLevel);
  t.Op("HomeScene", &MenuManager::HomeScene);
  t.Op("QuitGame", &MenuManager::QuitGame);
  t.Op("OpenStoreLink", &MenuManager::OpenStoreLink);
  t.Op("OpenSaveMe", &MenuManager::OpenSaveMe);
  t.Op("ForceFinishLevel", &MenuManager::ForceFinishLevel);
  t.Op("TurnController", &MenuManager::TurnController);
  t.Op("TurnGUI", &MenuManager::TurnGUI);
}

// An unassigned panel is skipped, so a scene may leave out panels it does not use.
void MenuManager::Show(ObjectRef& panel, bool show) {
  if (panel) panel->SetActive(show);
}

void MenuManager::ShowBanner(bool show) {
  if (AdsManager::Instance) AdsManager::Instance->ShowAdmobBanner(show);
}

void MenuManager::Awake() {
  Instance = this;
  engine::Current<IGameMenus>::Set(*this);
}

void MenuManager::Start() {
  ShowBanner(false);
  Show(Startmenu, true);
  Show(GUI, false);
  Show(Gameover, false);
  Show(GameFinish, false);
  Show(GamePause, false);
  Show(SaveMe, false);
  Show(Loading, false);
  StartCoroutine(StartScreen(2));
  ShowIcons();
  // Volumes are touched here only to mute; with sound or music on, the current volume stays as it
  // is.
  if (!GlobalValue::isSound) SoundManager::SetSoundVolume(0);
  if (!GlobalValue::isMusic) SoundManager::SetMusicVolume(0);
  Show(passLevelButton, GameMode::Instance && GameMode::Instance->showPassLevelButton);
  // The listener is held outside this component, so it captures a Ref and tests it before the call
  // instead of keeping a bare this. The returned id is what OnDestroy needs to remove it.
  focusListener_ = Application::AddFocusListener([self = Ref<MenuManager>(this)](bool focused) {
    if (self) self->OnWindowFocus(focused);
  });
}

void MenuManager::OnDestroy() {
  Application::RemoveFocusListener(focusListener_);
}

void MenuManager::ShowIcons() {
  if (soundImage) soundImage->sprite = GlobalValue::isSound ? soundImageOn : soundImageOff;
  if (musicImage) musicImage->sprite = GlobalValue::isMusic ? musicImageOn : musicImageOff;
}

Task MenuManager::StartScreen(float time) {
  // With a time of 2 the start panel stands for 1.5 seconds, gets its "play" trigger, and has the
  // last 0.5 seconds to animate before it is hidden.
  co_await WaitForSeconds(time - 0.5f);
  if (Startmenu) Startmenu->SendMessage("SetTrigger", std::string("play"));
  co_await WaitForSeconds(0.5f);
  Show(Startmenu, false);
  Show(GUI, !(GameManager::Instance && GameManager::Instance->hideGUI));
  // Comes last, so the level begins once the start panel is gone and the heads-up display is in
  // place.
  if (GameManager::Instance) GameManager::Instance->StartGame();
}

bool MenuManager::IsPaused() const {
  return GamePause && GamePause->activeSelf();
}

// One button both pauses and resumes. The time scale decides which: 0 means resume, anything else
// means pause. The two branches mirror each other, so a step added to one needs its opposite in
// the other.
void MenuManager::Pause() {
  SoundManager::Click();
  bool hide = GameManager::Instance && GameManager::Instance->hideGUI;
  if (Time::timeScale() == 0) {
    ShowBanner(false);
    Show(GamePause, false);
    Show(GUI, !hide);
    Time::SetTimeScale(1);
    SoundManager::PauseMusic(false);
  } else {
    ShowBanner(true);
    Show(GamePause, true);
    SoundManager::PlaySfx(soundPanel);
    Show(GUI, false);
    Time::SetTimeScale(0);
    SoundManager::PauseMusic(true);
  }
}

void MenuManager::OnWindowFocus(bool focused) {
  // Only a level being played pauses, and it stays paused when the window comes back: the player resumes.
  if (focused || IsPaused() || Time::timeScale() == 0) return;
  if (!GameManager::Instance || GameManager::Instance->State != GameState::Playing) return;
  // Pause is a toggle; the time scale check above guarantees that this call pauses and cannot
  // resume.
  Pause();
}

void MenuManager::TurnSound() {
  GlobalValue::isSound = !GlobalValue::isSound;
  ShowIcons();
  SoundManager::SetSoundVolume(GlobalValue::isSound ? 1.f : 0.f);
}

void MenuManager::TurnMusic() {
  GlobalValue::isMusic = !GlobalValue::isMusic;
  ShowIcons();
  // Music returns to the sound manager's configured level, or 0.5 without a manager, whereas sound
  // effects return to full volume.
  float on = SoundManager::Instance ? SoundManager::Instance->musicsGameVolume : 0.5f;
  SoundManager::SetMusicVolume(GlobalValue::isMusic ? on : 0.f);
}

void MenuManager::RestartGame() {
  // Restart can be pressed from the pause panel, where the scale is 0; without this the reloaded
  // level would begin frozen.
  Time::SetTimeScale(1);
  SoundManager::Click();
  LoadScene(SceneManager::ActiveSceneName());
}

void MenuManager::NextLevel() {
  Time::SetTimeScale(1);
  SoundManager::Click();
  // The same scene is loaded again, so the raised level number is what makes it the next level. It
  // must change before the load starts.
  GlobalValue::levelPlaying += 1;
  LoadScene(SceneManager::ActiveSceneName());
}

void MenuManager::HomeScene() {
  SoundManager::Click();
  Time::SetTimeScale(1);
  LoadScene("MainMenu");
}

void MenuManager::LoadScene(const std::string& name) {
  Show(Loading, true);
  StartCoroutine(LoadingSequence(name));
}

void MenuManager::QuitGame() {
  SoundManager::Click();
  engine::Application::Quit();
}

void MenuManager::OpenStoreLink() {
  if (GameMode::Instance) GameMode::Instance->OpenStoreLink();
}

std::string MenuManager::LoadingText(float progress) {
  // A load that has reported nothing yet shows no number rather than a "0%" that looks stuck.
  if (!(progress > 0)) return kLoadingNoProgress;
  // The percent is cut, not rounded: 0.456 gives "45%". The cap keeps a value above 1 at "100%".
  return std::to_string(int(std::min(progress, 1.f) * 100)) + "%";
}

// The name is taken by value because the coroutine outlives the call that started it, and a
// reference could dangle after the first wait.
Task MenuManager::LoadingSequence(std::string name) {
  if (progressText) progressText->SetText(LoadingText(0));
  co_await NextFrame();  // the loading screen is drawn before the load holds the frame up
  auto operation = SceneManager::LoadSceneAsync(name);
  while (!operation->isDone) {
    // A reported 0.9 counts as complete, so 0.45 fills half the slider and anything from 0.9 up
    // fills it.
    const float progress = std::clamp(operation->progress / 0.9f, 0.f, 1.f);
    if (slider) slider->SetValue(progress);
    if (progressText) progressText->SetText(LoadingText(progress));
    co_await NextFrame();
  }
  // A load that worked replaced this scene, and this sequence with it; here the scene is still ours.
  Log::Error("the scene '" + name + "' could not be loaded; the level goes on");
  Show(Loading, false);
}

void MenuManager::OpenSaveMe(bool open) {
  // Opening waits a second in ShowSaveMeLater, while closing takes effect at once.
  if (open)
    StartCoroutine(ShowSaveMeLater());
  else
    Show(SaveMe, false);
}

Task MenuManager::ShowSaveMeLater() {
  co_await WaitForSeconds(1);
  Show(SaveMe, true);
}

void MenuManager::Gamefinish() {
  StartCoroutine(GameFinishSequence(2));
}

// Hides the heads-up display, waits, offers the ad, then ends in one of two ways: straight into a
// scene named by the level, or on the level-finished panel.
Task MenuManager::GameFinishSequence(float time) {
  Show(GUI, false);
  co_await WaitForSeconds(time);
  if (AdsManager::Instance) AdsManager::Instance->ShowNormalAd(GameState::Finish);
  co_await WaitForSeconds(0.2f);
  if (LevelMapType::Instance && LevelMapType::Instance->forceLoadScene) {
    if (BlackScreenUI::instance) BlackScreenUI::instance->Show(2);
    // The wait matches the 2 passed to the black screen. LoadingSequence is then started directly,
    // not through LoadScene, so the loading panel is not opened over it.
    co_await WaitForSeconds(2);
    StartCoroutine(LoadingSequence(LevelMapType::Instance->sceneName));
    // Leaves before the finish panel, banner and music below, which belong to the other ending.
    co_return;
  }
  ShowBanner(true);
  Show(GameFinish, true);
  SoundManager::PlaySfx(soundPanel);
  SoundManager::SetMusicVolume(1);
  if (SoundManager::Instance) SoundManager::PlayMusic(SoundManager::Instance->musicFinishPanel, false);
}

void MenuManager::GameOver() {
  StartCoroutine(GameOverSequence(2));
}

// The heads-up display goes at once; the panel, its sound and the banner follow after the given
// delay.
Task MenuManager::GameOverSequence(float time) {
  Show(GUI, false);
  co_await WaitForSeconds(time);
  Show(Gameover, true);
  SoundManager::PlaySfx(soundPanel);
  ShowBanner(true);
}

void MenuManager::ForceFinishLevel() {
  if (GameManager::Instance) GameManager::Instance->GameFinish(0);
}

void MenuManager::TurnController(bool turnOn) {
  Show(Controller, turnOn);
}

void MenuManager::TurnGUI(bool turnOn) {
  // The game manager's hideGUI overrules a request to show, but a request to hide always goes
  // through.
  Show(GUI, turnOn && !(GameManager::Instance && GameManager::Instance->hideGUI));
}

void MenuManager::ShowHud(bool show) {
  Show(GUI, show);
}

INKBLADE_COMPONENT(MenuManager)
