#pragma once
// The in-level panels: start screen, heads-up display, pause, second-chance offer, game over, level
// finished and loading, shown in step with the level run; the pause, sound and music buttons; and the
// scene changes (restart, next level, home) behind a loading screen.
#include <string>

#include "core/GameMenus.h"
#include "engine/audio/AudioClip.h"
#include "engine/object/Component.h"
#include "engine/object/Instance.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"

class MenuManager : public engine::Component, public engine::HasInstance<MenuManager>, public IGameMenus {
 public:
  engine::ObjectRef Startmenu, GUI, Gameover, GameFinish, GamePause, Controller, SaveMe, Loading,
      passLevelButton;
  engine::Ref<engine::UiImage> soundImage, musicImage;
  const engine::Sprite* soundImageOn = nullptr;
  const engine::Sprite* soundImageOff = nullptr;
  const engine::Sprite* musicImageOn = nullptr;
  const engine::Sprite* musicImageOff = nullptr;
  engine::Ref<engine::UiSlider> slider;
  engine::Ref<engine::UiText> progressText;
  /// Played when the pause, game-over and level-finished panels open.
  const engine::AudioClip* soundPanel = nullptr;

  void Pause();
  bool IsPaused() const;
  void TurnSound();
  void TurnMusic();
  void RestartGame() override;
  void NextLevel();
  void HomeScene();
  /// Ends the program (the pause panel's Quit on desktop).
  void QuitGame();
  void OpenStoreLink();
  void OpenSaveMe(bool open) override;
  void Gamefinish() override;
  void GameOver() override;
  void ShowHud(bool show) override;
  void ForceFinishLevel();
  void TurnController(bool turnOn);
  void TurnGUI(bool turnOn);

  /// The loading screen's text while a load has reported no progress.
  static constexpr const char* kLoadingNoProgress = "...";
  /// The loading screen's text for a load `progress` (0..1): the whole percent reached, or
  /// kLoadingNoProgress while the load has reported nothing.
  static std::string LoadingText(float progress);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  static void Declare(engine::TypeBuilder<MenuManager>& t);

 private:
  engine::Task StartScreen(float time);
  engine::Task ShowSaveMeLater();
  engine::Task GameFinishSequence(float time);
  engine::Task GameOverSequence(float time);
  engine::Task LoadingSequence(std::string name);
  void LoadScene(const std::string& name);
  void ShowBanner(bool show);
  void ShowIcons();
  void OnWindowFocus(bool focused);
  static void Show(engine::ObjectRef& panel, bool show);
  int focusListener_ = 0;
};
