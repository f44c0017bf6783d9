/*
 * Runs a level from the start screen to its end and holds the state other code checks. State goes
 * from Menu to Playing, then to Finish, or on death to Waiting while a continue is offered and to
 * Dead when it is not. Changes are passed to IListener objects by Broadcast and to the menus
 * through Menus(). Progress, coins and attempts are kept in GlobalValue, not here.
 */
#include "core/GameManager.h"

#include <algorithm>

#include "ads/AdsManager.h"
#include "ads/VideoAdsNetwork.h"
#include "core/DefaultValue.h"
#include "core/GameMenus.h"
#include "core/GlobalValue.h"
#include "core/LevelMapType.h"
#include "core/SoundManager.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/input/Input.h"
#include "engine/object/Object.h"
#include "engine/object/SaveStore.h"
#include "engine/object/SceneManager.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics.h"
#include "player/Player.h"

using namespace engine;

void GameManager::Declare(TypeBuilder<GameManager>& t) {
  t.Field("playerLayer", &GameManager::playerLayer);
  t.Field("enemyLayer", &GameManager::enemyLayer);
  t.Field("groundLayer", &GameManager::groundLayer);
  t.Field("playGameMusic", &GameManager::playGameMusic);
  t.Field("backgroundMusics", &GameManager::backgroundMusics);
  t.Field("continueCoinCost", &GameManager::continueCoinCost);
  t.Field("FloatingText", &GameManager::FloatingText);
  t.Field("hideGUI", &GameManager::hideGUI);
  // FinishGame and SetPlayerToBeginPos are also passed to Invoke as strings, so the spelling must
  // stay the same in both places.
  t.Op("StartGame", &GameManager::StartGame);
  t.Op("GameFinish", &GameManager::GameFinish);
  t.Op("FinishGame", &GameManager::FinishGame);
  t.Op("GameOver", &GameManager::GameOver);
  t.Op("Continue", &GameManager::Continue);
  t.Op("ResetLevel", &GameManager::ResetLevel);
  t.Op("AddPoint", &GameManager::AddPoint);
  t.Op("AddBullet", &GameManager::AddBullet);
  t.Op("UnlockLevel", &GameManager::UnlockLevel);
  t.Op("SetPlayerToBeginPos", &GameManager::SetPlayerToBeginPos);
}

// Searches for listeners on each call, so objects need not register and ones created late are
// still told.
void GameManager::Broadcast(void (IListener::*notification)()) {
  for (IListener* listener : FindObjectsOfType<IListener>()) (listener->*notification)();
}

void GameManager::Awake() {
  Time::SetTargetFrameRate(60);
  Instance = this;
  State = GameState::Menu;
  Player = FindObjectOfType<::Player>();
  // A character picked in the menu takes the place and rotation of the one in the level, and
  // Player is pointed at it so that later code uses the new one.
  if (CharacterHolder::Instance && CharacterHolder::Instance->CharacterPicked && Player) {
    SceneObject& old = Player->gameObject();
    SceneObject* chosen =
        Instantiate(*CharacterHolder::Instance->CharacterPicked, old.position(), old.localEulerAngles());
    Destroy(old);
    if (chosen) Player = chosen->GetComponent<::Player>();
  }
  Invoke("SetPlayerToBeginPos", 0.5f);
}

void GameManager::OnDestroy() {}

void GameManager::Start() {
  soundManager = FindObjectOfType<SoundManager>();
  // A first checkpoint, replaced when SetPlayerToBeginPos finds ground.
  if (Player) currentCheckpoint = Player->gameObject().position().xy();
  if (soundManager) SoundManager::PlaySfx(soundManager->beginSoundInMainMenu);
}

void GameManager::Update() {
  DeveloperShortcuts();
}

void GameManager::DeveloperShortcuts() {
  // They hand out coins and wipe the saved progress without asking: for developers only.
  if (!developerShortcuts || !Input::GetKey(SDL_SCANCODE_LCTRL)) return;
  if (Input::GetKeyDown(SDL_SCANCODE_R)) SceneManager::LoadScene(SceneManager::ActiveSceneIndex());
  if (Input::GetKey(SDL_SCANCODE_LSHIFT) && Input::GetKeyDown(SDL_SCANCODE_R)) {
    GlobalValue::DeleteAll();
    SceneManager::LoadScene(0);
  }
  if (Input::GetKeyDown(SDL_SCANCODE_L)) GlobalValue::SetSaveLives(GlobalValue::SaveLives() + 999);
  if (Input::GetKeyDown(SDL_SCANCODE_G)) GlobalValue::SetSavedCoins(GlobalValue::SavedCoins() + 999999);
  if (Input::GetKeyDown(SDL_SCANCODE_F)) FinishGame();
  if (Input::GetKeyDown(SDL_SCANCODE_U)) {
    SaveStore::SetInt(GlobalValue::WorldReached, 2147483647);
    GlobalValue::SetLevelHighest(9999);
    SceneManager::LoadSceneAsync(1);
    SoundManager::Click();
  }
}

// Stands the player on the ground below the start point and makes that the checkpoint. With no
// solid hit within 10 units, both stay as they were.
void GameManager::SetPlayerToBeginPos() {
  SceneObject* start = FindWithTag("StartPoint");
  if (!start || !Player) return;
  // Only solid ground counts: not the player's own body (it may already stand under the start point),
  // and not a trigger such as a checkpoint's, which would leave the player standing in the air.
  SceneObject& body = Player->gameObject();
  for (const auto& hit :
       Physics::RaycastAll(start->position().xy(), {0, -1}, 10, Physics::DefaultRaycastLayers())) {
    if (hit.collider && hit.collider->isTrigger()) continue;
    if (hit.object && (hit.object == &body || hit.object->GetComponentInParent<::Player>() == Player))
      continue;
    body.SetPosition({hit.point.x, hit.point.y, 0});
    currentCheckpoint = body.position().xy();
    return;
  }
}

void GameManager::StartGame() {
  // Set before the broadcast, so listeners already see Playing in IPlay.
  State = GameState::Playing;
  Broadcast(&IListener::IPlay);
  if (playGameMusic && soundManager && !backgroundMusics.empty()) {
    // Ten levels share a track, and the last track serves all beyond it: level 25 with two tracks
    // gives 2, cut to 1. The empty test above matters, since an empty list has no valid index.
    int index = std::min(GlobalValue::levelPlaying / 10, int(backgroundMusics.size()) - 1);
    soundManager->musicsGame = backgroundMusics[std::max(index, 0)];
  }
  SoundManager::PlayGameMusic();
}

void GameManager::GameFinish(int delay) {
  // Keeps a second call during the delay from telling listeners again and queuing another
  // FinishGame.
  if (State == GameState::Finish) return;
  State = GameState::Finish;
  Broadcast(&IListener::ISuccess);
  Invoke("FinishGame", float(delay));
}

void GameManager::FinishGame() {
  if (Player) Player->GameFinish();
  if (IGameMenus* menus = Menus()) menus->Gamefinish();
  SoundManager::PauseMusic(true);
  if (soundManager) SoundManager::PlaySfx(soundManager->soundGamefinish, 0.3f);
  UnlockLevel();
}

// Only finishing the highest level reached opens the next: with 7 as the highest, finishing 7
// gives 8, while replaying 3 changes nothing.
void GameManager::UnlockLevel() {
  if (GlobalValue::levelPlaying != GlobalValue::LevelHighest()) return;
  GlobalValue::SetLevelHighest(GlobalValue::LevelHighest() + 1);
  Log::Warning("Unlock new level");
}

void GameManager::GameOver(bool forceGameOver) {
  StartCoroutine(GameOverSequence(forceGameOver));
}

// Can run twice for one death. The first call counts the attempt and, if a continue is possible,
// stops in Waiting. A forced call from there skips the counting and goes on to Dead.
Task GameManager::GameOverSequence(bool forceGameOver) {
  if (State == GameState::Dead) co_return;
  if (State != GameState::Waiting) {
    GlobalValue::SetAttempt(GlobalValue::Attempt() + 1);
    if (AdsManager::Instance) AdsManager::Instance->ShowNormalAd(GameState::Dead);
  }
  if (!forceGameOver && canBeSave()) {
    // The offer is already open, so a repeated unforced call must not kill the player or open it
    // again.
    if (State == GameState::Dead || State == GameState::Waiting) co_return;
    State = GameState::Waiting;
    if (Player) Player->Kill();
    if (IGameMenus* menus = Menus()) menus->ShowHud(false);
    SoundManager::PauseMusic(true);
    if (IGameMenus* menus = Menus()) menus->OpenSaveMe(true);
    co_return;
  }
  // Sent before State changes, so listeners still see the earlier state in IGameOver.
  Broadcast(&IListener::IGameOver);
  State = GameState::Dead;
  if (IGameMenus* menus = Menus()) menus->GameOver();
  if (soundManager) SoundManager::PlaySfx(soundManager->soundGameover, 0.5f);
  SoundManager::PauseMusic(true);
}

// A continue can be paid for with coins or with a rewarded ad that is ready; either one is enough.
bool GameManager::canBeSave() const {
  if (GlobalValue::SavedCoins() >= continueCoinCost) return true;
  return VideoAdsNetwork::Instance && VideoAdsNetwork::Instance->isRewardedAdReadyTemp;
}

void GameManager::Continue() {
  StartCoroutine(ContinueSequence());
}

// The player is back at the checkpoint at once, but State stays as it was for another 1.5 seconds.
// Code that runs only in Playing, such as the camera's idle count, holds until then.
Task GameManager::ContinueSequence() {
  Broadcast(&IListener::IOnRespawn);
  if (IGameMenus* menus = Menus()) menus->OpenSaveMe(false);
  if (Player) Player->RespawnAt(currentCheckpoint);
  co_await WaitForSeconds(1.5f);
  State = GameState::Playing;
  // A level that hides its GUI keeps it hidden after a continue.
  if (IGameMenus* menus = Menus()) menus->ShowHud(!hideGUI);
  SoundManager::PauseMusic(false);
}

void GameManager::ResetLevel() {
  if (IGameMenus* menus = Menus()) menus->RestartGame();
}

void GameManager::SaveCheckPoint(Vec2 newCheckpoint) {
  currentCheckpoint = newCheckpoint;
}

void GameManager::AddPoint(int addpoint) {
  Point += addpoint;
}

void GameManager::AddBullet(int addbullet) {
  // With unlimited bullets the saved count is left untouched.
  if (DefaultValue::Instance && DefaultValue::Instance->defaultBulletMax) {
    Log::Warning("NO LIMIT BULLET");
    return;
  }
  GlobalValue::SetBullets(GlobalValue::Bullets() + addbullet);
}

void GameManager::SetIsHasKey(bool value) {
  if (IKeyIcon* icon = engine::Current<IKeyIcon>::Get()) {
    if (value)
      icon->Get();
    else
      icon->Used();
  }
  // Recorded even when no icon is present to show it.
  hasKey = value;
}

void GameManager::ShowFloatingText(const std::string& text, Vec2 positon, Color color) {
  if (IFloatingText* texts = engine::Current<IFloatingText>::Get()) texts->ShowText(text, positon, color);
}

// May be null when no menus are present, so callers test the result before using it.
IGameMenus* GameManager::Menus() {
  return engine::Current<IGameMenus>::Get();
}

INKBLADE_COMPONENT(GameManager)
