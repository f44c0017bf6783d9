/*
 * Runs the entrance to a boss fight once. Start finds the boss and may hide it, the trigger then
 * freezes the scene around the player, and ShowBoss reveals the boss, calls its Play and hands the
 * controls back. The boss must be resolved in Start, because without it the trigger ignores every
 * contact.
 */
#include "bosses/BOSS_TRIGGER.h"

#include "bosses/BossManager.h"
#include "core/SoundManager.h"
#include "engine/base/Log.h"
#include "engine/object/Object.h"
#include "engine/physics/Collider2D.h"
#include "player/Player.h"
#include "ui/MenuManager.h"

using namespace engine;

namespace {
void TurnHud(bool on) {
  if (!MenuManager::Instance) return;
  MenuManager::Instance->TurnController(on);
  MenuManager::Instance->TurnGUI(on);
}
}  // namespace

void BOSS_TRIGGER::Declare(TypeBuilder<BOSS_TRIGGER>& t) {
  t.Field("hideBossOnStart", &BOSS_TRIGGER::hideBossOnStart);
  t.Field("bossObject", &BOSS_TRIGGER::bossObject);
  t.Field("soundDetectPlayer", &BOSS_TRIGGER::soundDetectPlayer);
  t.Field("changeMusic", &BOSS_TRIGGER::changeMusic);
  t.Field("music", &BOSS_TRIGGER::music);
  t.Field("musicVolume", &BOSS_TRIGGER::musicVolume).Min(0).Max(1);
}

void BOSS_TRIGGER::Start() {
  if (!bossObject) bossObject = FindObjectOfType<BossManager>(true);
  if (!bossObject) {
    Log::Error("BOSS_TRIGGER on '" + gameObject().Path() + "': bossObject is not set and the level has no boss");
    return;
  }
  if (hideBossOnStart) bossObject->gameObject().SetActive(false);
}

void BOSS_TRIGGER::OnTriggerEnter2D(Collider2D& other) {
  // isWorked is raised before the coroutine starts, so a second contact cannot begin the sequence
  // again.
  if (isWorked || !bossObject) return;
  auto* player = other.gameObject().GetComponentInParent<Player>();
  if (!player) return;
  isWorked = true;
  SoundManager::PlaySfx(soundDetectPlayer, 0.8f);
  player->velocity.x = 0;
  SoundManager::PauseMusic(true);
  player->StopMove();
  TurnHud(false);
  StartCoroutine(ShowBoss());
}

Task BOSS_TRIGGER::ShowBoss() {
  // A hidden boss gets 2 seconds on screen before the common 1 second wait, so its fight starts
  // after 3 seconds instead of 1.
  if (hideBossOnStart && bossObject) {
    bossObject->gameObject().SetActive(true);
    co_await WaitForSeconds(2);
  }
  co_await WaitForSeconds(1);
  // The boss is tested again because it may have gone during the waits; music and controls come
  // back either way.
  if (bossObject) bossObject->Play();
  SoundManager::PauseMusic(false);
  if (changeMusic) SoundManager::PlayMusic(music, musicVolume);
  TurnHud(true);
  gameObject().SetActive(false);
}

INKBLADE_COMPONENT(BOSS_TRIGGER)
