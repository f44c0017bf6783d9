#pragma once
// The owner of a level run: its state, the player it plays with, the last checkpoint, the start, the
// finish, the player's death with its second-chance offer, and the continue after a second chance.
// Turning points are announced to every IListener on an active object.
#include <string>
#include <vector>

#include "core/GameState.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Layers.h"
#include "engine/base/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Instance.h"
#include "engine/object/Template.h"
#include "engine/object/TypeRegistry.h"

class Player;
class IGameMenus;
class SoundManager;

class GameManager : public engine::Component, public engine::HasInstance<GameManager> {
 public:
  GameState State = GameState::Menu;
  engine::LayerMask playerLayer;
  engine::LayerMask enemyLayer;
  engine::LayerMask groundLayer;
  bool playGameMusic = true;
  std::vector<const engine::AudioClip*> backgroundMusics;
  bool isWatchingAd = false;
  bool isInDialogue = false;
  int continueCoinCost = 100;
  const engine::ObjectTemplate* FloatingText = nullptr;
  engine::Vec2 currentCheckpoint{};
  engine::Ref<::Player> Player;
  engine::Ref<SoundManager> soundManager;
  int MissionStarCollected = 0;
  bool hideGUI = false;
  int Point = 0;

  bool isHasKey() const { return hasKey; }
  void SetIsHasKey(bool value);

  void StartGame();
  void GameFinish(int delay);
  void FinishGame();
  void GameOver(bool forceGameOver);
  void Continue();
  void ResetLevel();
  void SaveCheckPoint(engine::Vec2 newCheckpoint);
  void AddPoint(int addpoint);
  void AddBullet(int addbullet);
  void UnlockLevel();
  bool canBeSave() const;
  void ShowFloatingText(const std::string& text, engine::Vec2 positon, engine::Color color);
  void SetPlayerToBeginPos();

  /// Calls `notification` on every IListener of an active object, found afresh.
  static void Broadcast(void (IListener::*notification)());

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  static void Declare(engine::TypeBuilder<GameManager>& t);

 private:
  /// The in-level menus, when the scene has them.
  static IGameMenus* Menus();
  engine::Task GameOverSequence(bool forceGameOver);
  engine::Task ContinueSequence();
  void DeveloperShortcuts();
  bool hasKey = false;
};
