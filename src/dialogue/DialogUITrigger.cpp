/*
 * Turns the player's entry into a zone into a conversation. OnTriggerEnter2D starts the Talk
 * coroutine, which waits for play, sets the camera limits, holds the player, pans, reveals a boss
 * if asked and then gives the lines to DialogManager. The panel calls FinishDialog when it ends,
 * and that undoes the hold; with no panel or no lines Talk calls it itself. Each HoldPlayer(true)
 * therefore relies on a later FinishDialog, or the player stays frozen with the music paused.
 */
#include "dialogue/DialogUITrigger.h"

#include <algorithm>

#include "camera/CameraFollow.h"
#include "core/GameManager.h"
#include "core/SoundManager.h"
#include "dialogue/DialogManager.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/object/Object.h"
#include "engine/physics/Collider2D.h"
#include "input/ControllerInput.h"
#include "player/Player.h"
#include "ui/MenuManager.h"

using namespace engine;

void DialogUITrigger::Declare(TypeBuilder<DialogUITrigger>& t) {
  t.Field("isFinishLevel", &DialogUITrigger::isFinishLevel);
  t.Field("disableWhenDone", &DialogUITrigger::disableWhenDone);
  t.Field("canTalkAgain", &DialogUITrigger::canTalkAgain);
  t.Field("givePlayerAKey", &DialogUITrigger::givePlayerAKey);
  t.Field("soundDetectPlayer", &DialogUITrigger::soundDetectPlayer);
  t.Field("dialogueFile", &DialogUITrigger::dialogueFile);
  t.Field("conversation", &DialogUITrigger::conversation);
  t.Field("talkAgainConversation", &DialogUITrigger::talkAgainConversation);
  t.Field("hideBossOnStart", &DialogUITrigger::hideBossOnStart);
  t.Field("bossObject", &DialogUITrigger::bossObject);
  t.Field("showBossEffect", &DialogUITrigger::showBossEffect);
  t.Field("bossVisibleSound", &DialogUITrigger::bossVisibleSound);
  t.Field("changeMusic", &DialogUITrigger::changeMusic);
  t.Field("music", &DialogUITrigger::music);
  t.Field("musicVolume", &DialogUITrigger::musicVolume).Min(0).Max(1);
  t.Field("limitLeftPos", &DialogUITrigger::limitLeftPos);
  t.Field("limitRightPos", &DialogUITrigger::limitRightPos);
  t.Field("setCameraLimitMin", &DialogUITrigger::setCameraLimitMin);
  t.Field("setCameraLimitMax", &DialogUITrigger::setCameraLimitMax);
  t.Field("keyItem", &DialogUITrigger::keyItem);
}

// Reads the conversations only to see whether they load: the lines are thrown away and the first
// error found is returned. With both the file and the conversation name empty the lines are
// expected from code, so there is no file to check.
std::string DialogUITrigger::DataProblem() const {
  if (dialogueFile.empty() && conversation.empty()) return {};
  std::string error;
  if (!dialogue_file::Conversation(dialogueFile, conversation, error)) return "DialogUITrigger.conversation: " + error;
  if (!talkAgainConversation.empty() && !dialogue_file::Conversation(dialogueFile, talkAgainConversation, error))
    return "DialogUITrigger.talkAgainConversation: " + error;
  if (givePlayerAKey && !keyItem) return "DialogUITrigger.keyItem: givePlayerAKey needs a key to give";
  return {};
}

void DialogUITrigger::LoadLines() {
  if (dialogueFile.empty() && conversation.empty()) return;  // lines given in code
  std::string error;
  const std::string where = "DialogUITrigger on '" + gameObject().name + "': ";
  // A failed read is logged and leaves dialogs as it was; the second conversation is still tried,
  // so both errors can show up in one run.
  if (auto lines = dialogue_file::Conversation(dialogueFile, conversation, error))
    dialogs = std::move(*lines);
  else
    Log::Error(where + error + " (field 'conversation')");
  if (talkAgainConversation.empty()) return;
  if (auto lines = dialogue_file::Conversation(dialogueFile, talkAgainConversation, error))
    talkAgainDialogs = std::move(*lines);
  else
    Log::Error(where + error + " (field 'talkAgainConversation')");
}

void DialogUITrigger::Start() {
  LoadLines();
  if (hideBossOnStart && bossObject) bossObject->SetActive(false);
}

void DialogUITrigger::OnTriggerEnter2D(Collider2D& other) {
  GameManager* gm = GameManager::Instance.get();
  // Objects are compared by address, so a collider on another object, even a child of the player,
  // does not start the talk.
  if (!gm || !gm->Player || &other.gameObject() != &gm->Player->gameObject()) return;
  // isTalking blocks a second entry while a talk is pending or running; isTalk blocks later ones
  // unless canTalkAgain is set.
  if (isTalking || (isTalk && !canTalkAgain)) return;
  // Set before the coroutine starts, since Talk may wait a long time for play to begin and the
  // player could leave and enter again meanwhile.
  isTalking = true;
  StartCoroutine(Talk());
}

// Switches everything that stops the player on or off together, so a hold and its release stay
// symmetrical. The state moves only between Playing and Waiting; any other state is left alone.
void DialogUITrigger::HoldPlayer(bool hold) {
  // While waiting for the talk to end the router lets no move or attack through (the panel's keys work).
  if (GameManager* gm = GameManager::Instance.get()) {
    if (hold && gm->State == GameState::Playing) gm->State = GameState::Waiting;
    if (!hold && gm->State == GameState::Waiting) gm->State = GameState::Playing;
  }
  if (GameManager* gm = GameManager::Instance.get(); gm && gm->Player) {
    gm->Player->SetAllowMoving(!hold);
    // Forbidding movement is not enough for a player already running: the horizontal speed is
    // cleared too. The vertical speed is left, so a player in the air is not stopped there.
    if (hold) {
      gm->Player->velocity.x = 0;
      gm->Player->StopMove();
    }
  }
  SoundManager::PauseMusic(hold);
  if (MenuManager* menus = MenuManager::Instance.get()) {
    menus->TurnController(!hold);
    menus->TurnGUI(!hold);
  }
}

Task DialogUITrigger::Talk() {
  // A zone at the start point is touched while the start screen still shows: talk once the level runs.
  co_await WaitUntil([] { return GameManager::Instance && GameManager::Instance->State == GameState::Playing; });
  SoundManager::PlaySfx(soundDetectPlayer, 0.8f);
  CameraFollow* camera = CameraFollow::Instance.get();
  const float x = gameObject().position().x;
  if (camera && setCameraLimitMin) camera->_min.x = x - limitLeftPos;
  if (camera && setCameraLimitMax) camera->_max.x = x + limitRightPos;
  HoldPlayer(true);
  // Waits for the whole pan, so the boss and the first line come after the camera has arrived.
  if (camera && setCameraLimitMin) co_await PanCamera();
  if (hideBossOnStart && bossObject) {
    bossObject->SetActive(true);
    if (showBossEffect) Instantiate(*showBossEffect, bossObject->position());
    SoundManager::PlaySfx(bossVisibleSound);
    co_await WaitForSeconds(2);
  }
  // The condition groups as (isFirstTalk || talkAgainDialogs.empty()), so a later talk without
  // lines of its own repeats the first. The choice must be made before isFirstTalk is cleared
  // below.
  const std::vector<Dialogs>& lines = isFirstTalk || talkAgainDialogs.empty() ? dialogs : talkAgainDialogs;
  isTalk = true;
  isFirstTalk = false;
  if (DialogManager* panel = DialogManager::Instance.get(); panel && !lines.empty())
    panel->StartDialog(lines, gameObject(), disableWhenDone, isFinishLevel, this);
  else
    FinishDialog();  // nothing to say: give the level back at once
}

// Moves the camera in a straight line over about one second of game time until the left edge of
// its view lies on _min.x. With _min.x at 10 and a half width of 8 the centre goes to x = 18; y
// and z stay as they were.
Task DialogUITrigger::PanCamera() {
  CameraFollow* camera = CameraFollow::Instance.get();
  if (!camera) co_return;
  Ref<CameraFollow> held = camera;
  // Following is off during the pan, or the follow code would compete with the positions set here.
  camera->SetIsFollowing(false);
  const Vec3 from = camera->gameObject().position();
  const Vec3 to{camera->_min.x + camera->CameraHalfWidth(), from.y, from.z};
  for (float percent = 0; percent < 1;) {
    co_await NextFrame();
    // The camera can be destroyed during the frame wait, so the reference is tested again before
    // use.
    if (!held) co_return;
    // Capped at 1 so a long frame cannot overshoot: at 0.75 a frame of 0.5 s gives 1, not 1.25,
    // and the loop ends exactly on the target.
    percent = std::min(1.f, percent + Time::deltaTime());
    held->gameObject().SetPosition(from + (to - from) * percent);
  }
  held->SetIsFollowing(true);
}

void DialogUITrigger::FinishDialog() {
  // isGaveAKey keeps a repeatable talk from handing out a second key.
  if (givePlayerAKey && !isGaveAKey && keyItem) {
    if (GameManager* gm = GameManager::Instance.get(); gm && gm->Player)
      Instantiate(*keyItem, gm->Player->gameObject().position());
    isGaveAKey = true;
  }
  // The release comes before the held directions are applied, because until then the player may
  // not move and the controls are off.
  HoldPlayer(false);
  // A direction held through the talk counts now, as one held through the start screen does.
  if (ControllerInput* input = ControllerInput::Instance.get()) input->ApplyHeldDirections();
  if (changeMusic && music) SoundManager::PlayMusic(music, musicVolume);
  isTalking = false;
  isTakingFinish = true;
}

INKBLADE_COMPONENT(DialogUITrigger)
