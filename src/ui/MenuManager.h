#pragma once
// The in-level panels: start screen, heads-up display, pause, second-chance offer, game over, level
// finished and loading, shown in step with the level run.
#include <memory>
#include <string>

#include "core/GameMenus.h"
#include "engine/object/Component.h"
#include "engine/object/Instance.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/SceneManager.h"
#include "engine/object/TypeRegistry.h"

class MenuManager : public engine::Component, public engine::HasInstance<MenuManager>, public IGameMenus {
 public:
  engine::ObjectRef Startmenu, GUI, Gameover, GameFinish, GamePause, Controller, SaveMe, Loading,
      passLevelButton;

  void Pause();
  void TurnSound();
  void TurnMusic();
  void RestartGame() override;
  void NextLevel();
  void HomeScene();
  void OpenSaveMe(bool open) override;
  void Gamefinish() override;
  void GameOver() override;
  void ShowHud(bool show) override;
  void ForceFinishLevel();
  void TurnController(bool turnOn);
  void TurnGUI(bool turnOn);

  void Awake() override {
    Instance = this;
    engine::Current<IGameMenus>::Set(*this);
  }
  void Start() override;
  static void Declare(engine::TypeBuilder<MenuManager>& t);

 private:
  engine::Task StartScreen(float time);
  engine::Task ShowSaveMeLater();
  engine::Task GameFinishSequence(float time);
  engine::Task GameOverSequence(float time);
  engine::Task LoadingSequence(std::string name);
  static void Show(engine::ObjectRef& panel, bool show);
};

/// The second-chance panel: a saved life continues at once; otherwise coins or a video buy a continue
/// before the countdown runs out.
class Menu_AskSaveMe : public engine::Component {
 public:
  int rewardedLive = 3;
  float timer = 3;
  float timerCountDown = 0;
  float timeStep = 0.02f;
  engine::ObjectRef btnSaveByCoin, btnWatchVideoAd, timerTxt, timerImage, rewardedLiveTxt;

  void OnEnable() override;
  void Update() override;
  void SaveByCoin();
  void Continue();
  static void Declare(engine::TypeBuilder<Menu_AskSaveMe>& t);

 private:
  bool counting_ = false;
};

/// The door key icon of the heads-up display.
class KeyUI : public engine::Component, public engine::HasInstance<KeyUI>, public IKeyIcon {
 public:
  void Get() override;
  void Used() override;
  void Awake() override {
    Instance = this;
    engine::Current<IKeyIcon>::Set(*this);
  }
};

/// A short text shown at a place of the world.
class FloatingText : public engine::Component, public IFloatingText {
 public:
  engine::ObjectRef floatingText;
  void SetText(const std::string& text, engine::Color color) override;
  static void Declare(engine::TypeBuilder<FloatingText>& t) {
    t.Field("floatingText", &FloatingText::floatingText);
  }
};
