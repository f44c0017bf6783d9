#include "ui/MenuManager.h"

#include <algorithm>
#include <cmath>

#include "core/GameManager.h"
#include "core/GameMode.h"
#include "core/GlobalValue.h"
#include "core/LevelMapType.h"
#include "core/SoundManager.h"
#include "engine/base/Time.h"
#include "engine/object/Template.h"
#include "engine/object/World.h"
#include "engine/render/Animator.h"
#include "engine/ui/UiText.h"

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
  t.Op("Pause", &MenuManager::Pause);
  t.Op("TurnSound", &MenuManager::TurnSound);
  t.Op("TurnMusic", &MenuManager::TurnMusic);
  t.Op("RestartGame", &MenuManager::RestartGame);
  t.Op("NextLevel", &MenuManager::NextLevel);
  t.Op("HomeScene", &MenuManager::HomeScene);
  t.Op("OpenSaveMe", &MenuManager::OpenSaveMe);
  t.Op("ForceFinishLevel", &MenuManager::ForceFinishLevel);
  t.Op("TurnController", &MenuManager::TurnController);
  t.Op("TurnGUI", &MenuManager::TurnGUI);
}

void MenuManager::Show(ObjectRef& panel, bool show) {
  if (panel) panel->SetActive(show);
}

void MenuManager::Start() {
  Show(Startmenu, true);
  Show(GUI, false);
  Show(Gameover, false);
  Show(GameFinish, false);
  Show(GamePause, false);
  Show(SaveMe, false);
  Show(Loading, false);
  StartCoroutine(StartScreen(2));
  if (!GlobalValue::isSound) SoundManager::SetSoundVolume(0);
  if (!GlobalValue::isMusic) SoundManager::SetMusicVolume(0);
  Show(passLevelButton, GameMode::Instance && GameMode::Instance->showPassLevelButton);
}

Task MenuManager::StartScreen(float time) {
  co_await WaitForSeconds(time - 0.5f);
  if (Startmenu) Startmenu->SendMessage("SetTrigger", std::string("play"));
  co_await WaitForSeconds(0.5f);
  Show(Startmenu, false);
  Show(GUI, !(GameManager::Instance && GameManager::Instance->hideGUI));
  if (GameManager::Instance) GameManager::Instance->StartGame();
}

void MenuManager::Pause() {
  SoundManager::Click();
  bool hide = GameManager::Instance && GameManager::Instance->hideGUI;
  if (Time::timeScale() == 0) {
    Show(GamePause, false);
    Show(GUI, !hide);
    Time::SetTimeScale(1);
    SoundManager::PauseMusic(false);
  } else {
    Show(GamePause, true);
    Show(GUI, false);
    Time::SetTimeScale(0);
    SoundManager::PauseMusic(true);
  }
}

void MenuManager::TurnSound() {
  GlobalValue::isSound = !GlobalValue::isSound;
  SoundManager::SetSoundVolume(GlobalValue::isSound ? 1.f : 0.f);
}

void MenuManager::TurnMusic() {
  GlobalValue::isMusic = !GlobalValue::isMusic;
  float on = SoundManager::Instance ? SoundManager::Instance->musicsGameVolume : 0.5f;
  SoundManager::SetMusicVolume(GlobalValue::isMusic ? on : 0.f);
}

void MenuManager::RestartGame() {
  Time::SetTimeScale(1);
  SoundManager::Click();
  Show(Loading, true);
  StartCoroutine(LoadingSequence(SceneManager::ActiveSceneName()));
}

void MenuManager::NextLevel() {
  Time::SetTimeScale(1);
  SoundManager::Click();
  GlobalValue::levelPlaying += 1;
  Show(Loading, true);
  StartCoroutine(LoadingSequence(SceneManager::ActiveSceneName()));
}

void MenuManager::HomeScene() {
  SoundManager::Click();
  Time::SetTimeScale(1);
  Show(Loading, true);
  StartCoroutine(LoadingSequence("MainMenu"));
}

Task MenuManager::LoadingSequence(std::string name) {
  auto operation = SceneManager::LoadSceneAsync(name);
  while (!operation->isDone) co_await NextFrame();
}

void MenuManager::OpenSaveMe(bool open) {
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

Task MenuManager::GameFinishSequence(float time) {
  Show(GUI, false);
  co_await WaitForSeconds(time);
  co_await WaitForSeconds(0.2f);
  if (LevelMapType::Instance && LevelMapType::Instance->forceLoadScene) {
    co_await WaitForSeconds(2);
    StartCoroutine(LoadingSequence(LevelMapType::Instance->sceneName));
    co_return;
  }
  Show(GameFinish, true);
  // The last level has no next one to offer.
  if (SceneObject* next = GameFinish ? GameFinish->FindChild("Next") : nullptr)
    next->SetActive(Templates::Find(LevelManager::LevelPath(GlobalValue::levelPlaying + 1)) != nullptr);
  SoundManager::SetMusicVolume(1);
  if (SoundManager::Instance) SoundManager::PlayMusic(SoundManager::Instance->musicFinishPanel, false);
}

void MenuManager::GameOver() {
  StartCoroutine(GameOverSequence(2));
}

Task MenuManager::GameOverSequence(float time) {
  Show(GUI, false);
  co_await WaitForSeconds(time);
  Show(Gameover, true);
}

void MenuManager::ForceFinishLevel() {
  if (GameManager::Instance) GameManager::Instance->GameFinish(0);
}

void MenuManager::TurnController(bool turnOn) {
  Show(Controller, turnOn);
}

void MenuManager::TurnGUI(bool turnOn) {
  Show(GUI, turnOn && !(GameManager::Instance && GameManager::Instance->hideGUI));
}

// --- second chance ---------------------------------------------------------------------------

void Menu_AskSaveMe::Declare(TypeBuilder<Menu_AskSaveMe>& t) {
  t.Field("rewardedLive", &Menu_AskSaveMe::rewardedLive);
  t.Field("timer", &Menu_AskSaveMe::timer);
  t.Field("timeStep", &Menu_AskSaveMe::timeStep);
  t.Field("btnSaveByCoin", &Menu_AskSaveMe::btnSaveByCoin);
  t.Field("btnWatchVideoAd", &Menu_AskSaveMe::btnWatchVideoAd);
  t.Field("timerTxt", &Menu_AskSaveMe::timerTxt);
  t.Field("timerImage", &Menu_AskSaveMe::timerImage);
  t.Field("rewardedLiveTxt", &Menu_AskSaveMe::rewardedLiveTxt);
  t.Op("SaveByCoin", &Menu_AskSaveMe::SaveByCoin);
  t.Op("Continue", &Menu_AskSaveMe::Continue);
}

void Menu_AskSaveMe::OnEnable() {
  bool noLimit = LevelMapType::Instance && LevelMapType::Instance->playerNoLimitLife;
  if (GlobalValue::SaveLives() > 0 || noLimit) {
    if (LevelMapType::Instance && !noLimit) GlobalValue::SetSaveLives(GlobalValue::SaveLives() - 1);
    counting_ = false;
    Continue();
    return;
  }
  Time::SetTimeScale(0);
  bool byCoin = GameManager::Instance && GlobalValue::SavedCoins() >= GameManager::Instance->continueCoinCost;
  if (btnSaveByCoin) btnSaveByCoin->SendMessage("SetInteractable", byCoin);
  bool byVideo = false;
  if (btnWatchVideoAd) btnWatchVideoAd->SendMessage("SetInteractable", byVideo);
  timerCountDown = byCoin || byVideo ? timer : 0;
  if (rewardedLiveTxt) rewardedLiveTxt->SendMessage("SetText", "+" + std::to_string(rewardedLive));
  counting_ = true;
}

void Menu_AskSaveMe::Update() {
  if (!counting_ || !GameManager::Instance || GameManager::Instance->isWatchingAd) return;
  timerCountDown -= timeStep;
  if (timerTxt) timerTxt->SendMessage("SetText", std::to_string(int(std::max(0.f, timerCountDown))));
  if (timerImage) timerImage->SendMessage("SetFillAmount", std::clamp(timerCountDown / timer, 0.f, 1.f));
  if (timerCountDown > 0) return;
  counting_ = false;
  GameManager::Instance->GameOver(true);
  Time::SetTimeScale(1);
  if (MenuManager::Instance) MenuManager::Instance->OpenSaveMe(false);
  engine::World::Get().Destroy(*this);
}

void Menu_AskSaveMe::SaveByCoin() {
  if (!GameManager::Instance) return;
  SoundManager::Click();
  GlobalValue::SetSavedCoins(GlobalValue::SavedCoins() - GameManager::Instance->continueCoinCost);
  counting_ = false;
  Time::SetTimeScale(1);
  GameManager::Instance->Continue();
}

void Menu_AskSaveMe::Continue() {
  Time::SetTimeScale(1);
  counting_ = false;
  if (GameManager::Instance) GameManager::Instance->Continue();
}

void MenuManager::ShowHud(bool show) {
  if (GUI) GUI->SetActive(show);
}

// --- heads-up bits -----------------------------------------------------------------------------

// The icon's animator has the bool "got" (the key is held) and the trigger "use".
void KeyUI::Get() {
  if (auto* anim = gameObject().GetComponent<Animator>()) anim->SetBool("got", true);
}
void KeyUI::Used() {
  if (auto* anim = gameObject().GetComponent<Animator>()) {
    anim->SetBool("got", false);
    anim->SetTrigger("use");
  }
}

void FloatingText::SetText(const std::string& text, Color color) {
  SceneObject* target = floatingText ? floatingText.get() : &gameObject();
  if (auto* label = target->GetComponent<UiText>()) {
    label->SetText(text);
    label->color = color;
  }
}

INKBLADE_COMPONENT(MenuManager)
INKBLADE_COMPONENT(Menu_AskSaveMe)
INKBLADE_COMPONENT(KeyUI)
INKBLADE_COMPONENT(FloatingText)
