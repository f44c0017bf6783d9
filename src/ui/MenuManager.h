#pragma once
// The in-level panels: start screen, heads-up display, pause, second-chance offer, game over, level
// finished and loading, shown in step with the level run.
#include <memory>
#include <string>

#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/SceneManager.h"
#include "engine/object/TypeRegistry.h"

class MenuManager : public engine::Component {
 public:
  static inline MenuManager* Instance = nullptr;

  engine::ObjectRef Startmenu, GUI, Gameover, GameFinish, GamePause, Controller, SaveMe, Loading,
      passLevelButton;

  void Pause();
  void TurnSound();
  void TurnMusic();
  void RestartGame();
  void NextLevel();
  void HomeScene();
  /// Ends the program (the pause panel's Quit).
  void QuitGame();
  void OpenSaveMe(bool open);
  void Gamefinish();
  void GameOver();
  void ForceFinishLevel();
  void TurnController(bool turnOn);
  void TurnGUI(bool turnOn);

  void Awake() override { Instance = this; }
  void Start() override;
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }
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
class KeyUI : public engine::Component {
 public:
  static inline KeyUI* Instance = nullptr;
  void Get();
  void Used();
  void Awake() override { Instance = this; }
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }
};

/// A short text shown at a place of the world.
class FloatingText : public engine::Component {
 public:
  engine::ObjectRef floatingText;
  void SetText(const std::string& text, engine::Color color);
  static void Declare(engine::TypeBuilder<FloatingText>& t) {
    t.Field("floatingText", &FloatingText::floatingText);
  }
};
