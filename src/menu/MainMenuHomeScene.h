#pragma once
// The main menu's panels: the start menu, settings with the reset question, the shop, the world and
// level map and the loading screen; the sound and music switches; the store link; and the scene changes
// behind the loading screen.
#include <string>

#include "engine/object/Component.h"
#include "engine/object/Instance.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"

class SoundManager;

class MainMenuHomeScene : public engine::Component, public engine::HasInstance<MainMenuHomeScene> {
 public:
  engine::ObjectRef StartMenu, WorldsChoose, LoadingScreen, Shop, Settings, AskResetPanel, Characters;
  engine::Ref<SoundManager> soundManager;
  engine::Ref<engine::UiImage> soundImage, musicImage;
  const engine::Sprite* soundImageOn = nullptr;
  const engine::Sprite* soundImageOff = nullptr;
  const engine::Sprite* musicImageOn = nullptr;
  const engine::Sprite* musicImageOff = nullptr;
  engine::Ref<engine::UiSlider> slider;
  engine::Ref<engine::UiText> progressText;

  void TurnSound();
  void TurnMusic();
  void ExitGame();
  void Exit();
  void OpenFacebook();
  void OpenStoreLink();
  void OpenGooglePlayLink();
  void AskReset(bool open);
  void OpenSettings(bool open);
  void OpenWorldChoose();
  void OpenStartMenu();
  void OpenShop(bool open);
  /// Shows the character cards in place of the start menu, or hides them again.
  void OpenCharacters(bool open);
  void LoadScene(std::string name);
  /// Loads `name` behind the loading screen (the level and scene buttons use it too).
  void LoadAsynchronously(const std::string& name);

  void Awake() override { Instance = this; }
  void Start() override;
  static void Declare(engine::TypeBuilder<MainMenuHomeScene>& t);

 private:
  engine::Task Opening();
  void ShowIcons();
  void HideAll();
};
