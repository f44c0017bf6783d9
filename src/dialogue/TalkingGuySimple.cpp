/*
 * Runs a conversation as a chain of short coroutines, one per accepted press. StartDialogue locks
 * the player, makes the bubble when there is none and starts NextLine, which shows the line at
 * _currentIndex and stops; past the last line it calls EndDialogue instead, which lifts the lock.
 * switching_ keeps a press during a change of lines from starting a second NextLine, and
 * readyToTalk with _activable holds off a new talk until Reactivate has waited. LeaveWhenPassed
 * acts on the finishedTalking_ that EndDialogue sets.
 */
#include "dialogue/TalkingGuySimple.h"

#include <cmath>

#include "core/GameManager.h"
#include "dialogue/Dialogs.h"
#include "engine/base/Log.h"
#include "engine/object/Object.h"
#include "engine/object/Template.h"
#include "player/Player.h"
#include "ui/MenuManager.h"

using namespace engine;

namespace {
[[maybe_unused]] const bool kFinishTalk = DeclareEnum<TalkingGuySimple::FinishTalk>(
    {{"Disappear", TalkingGuySimple::FinishTalk::Disappear}, {"Stand", TalkingGuySimple::FinishTalk::Stand}});
}  // namespace

void TalkingGuySimple::Declare(TypeBuilder<TalkingGuySimple>& t) {
  t.Inherit<ButtonActivated>();
  t.Field("Dialogue", &TalkingGuySimple::Dialogue);
  t.Field("dialogueFile", &TalkingGuySimple::dialogueFile);
  t.Field("lines", &TalkingGuySimple::lines);
  t.Field("TextBackgroundColor", &TalkingGuySimple::TextBackgroundColor);
  t.Field("TextColor", &TalkingGuySimple::TextColor);
  t.Field("FadeDuration", &TalkingGuySimple::FadeDuration).Min(0);
  t.Field("TransitionTime", &TalkingGuySimple::TransitionTime).Min(0);
  t.Field("dialogueLocalPosition", &TalkingGuySimple::dialogueLocalPosition);
  t.Field("ButtonHandled", &TalkingGuySimple::ButtonHandled);
  t.Field("ActivableMoreThanOnce", &TalkingGuySimple::ActivableMoreThanOnce);
  t.Field("InactiveTime", &TalkingGuySimple::InactiveTime).Min(0);
  t.Field("finishTalk", &TalkingGuySimple::finishTalk);
}

std::string TalkingGuySimple::DataProblem() const {
  if (dialogueFile.empty() && lines.empty()) return {};
  std::string error;
  return dialogue_file::Lines(dialogueFile, lines, error) ? std::string() : "TalkingGuySimple.lines: " + error;
}

// Lines read from the file replace Dialogue; with both names empty, or when reading fails,
// Dialogue keeps what it already held.
void TalkingGuySimple::Start() {
  if (dialogueFile.empty() && lines.empty()) return;
  std::string error;
  if (auto found = dialogue_file::Lines(dialogueFile, lines, error))
    Dialogue = std::move(*found);
  else
    Log::Error("TalkingGuySimple on '" + gameObject().name + "': " + error + " (field 'lines')");
}

void TalkingGuySimple::OnActivated() {
  _currentIndex = 0;
  ButtonActivated::OnActivated();
}

bool TalkingGuySimple::CanShowPrompt() {
  return !chatIcon && _activable && !_playing;
}

void TalkingGuySimple::TriggerButtonAction() {
  // With ButtonHandled off, a press can open a conversation but not turn its lines.
  if (!readyToTalk || switching_ || (_playing && !ButtonHandled)) return;
  StartDialogue();
}

void TalkingGuySimple::StartDialogue() {
  if (chatIcon) chatIcon->SetActive(false);
  if ((_activated && !ActivableMoreThanOnce) || !_activable || Dialogue.empty()) return;
  GameManager* gm = GameManager::Instance.get();
  if (gm) gm->isInDialogue = true;
  if (gm && gm->Player) gm->Player->SetAllowMoving(false);
  // One bubble serves the whole conversation, so its position and colours are set only when it is
  // made. Each later use checks for null, so without a bubble the talk still advances, ends and
  // frees the player.
  if (!_dialogueBox) {
    const ObjectTemplate* bubble = Templates::Get("GUI/DialogueBox");
    SceneObject* parent = MenuManager::Instance ? &MenuManager::Instance->gameObject() : nullptr;
    SceneObject* made = bubble ? Instantiate(*bubble, parent) : nullptr;
    _dialogueBox = made ? made->GetComponent<DialogueBox>() : nullptr;
    if (_dialogueBox) {
      _dialogueBox->worldPosition = gameObject().position().xy() + dialogueLocalPosition;
      _dialogueBox->ChangeColor(TextBackgroundColor, TextColor);
    }
  }
  _playing = true;
  // Set before the coroutine starts, because NextLine is what clears it.
  switching_ = true;
  StartCoroutine(NextLine());
  finishedTalking_ = false;
}

Task TalkingGuySimple::NextLine() {
  if (_currentIndex > 0) {
    if (_dialogueBox) _dialogueBox->FadeOut(FadeDuration);
    co_await WaitForSeconds(FadeDuration + TransitionTime);
  }
  switching_ = false;
  if (_currentIndex < int(Dialogue.size())) {
    if (_dialogueBox) {
      _dialogueBox->ChangeText(Dialogue[std::size_t(_currentIndex)]);
      _dialogueBox->FadeIn(FadeDuration);
    }
    ++_currentIndex;
    co_return;
  }
  EndDialogue();
}

void TalkingGuySimple::EndDialogue() {
  finishedTalking_ = true;
  _currentIndex = 0;
  if (_dialogueBox) Destroy(_dialogueBox->gameObject());
  _dialogueBox = nullptr;
  _activated = true;
  _playing = false;
  if (GameManager* gm = GameManager::Instance.get()) {
    gm->isInDialogue = false;
    if (gm->Player) gm->Player->SetAllowMoving(true);
  }
  if (ActivableMoreThanOnce) {
    _activable = false;
    StartCoroutine(Reactivate());
  }
}

Task TalkingGuySimple::Reactivate() {
  readyToTalk = false;
  co_await WaitForSeconds(InactiveTime);
  _currentIndex = 0;
  _activable = true;
  ShowPrompt();
  readyToTalk = true;
}

void TalkingGuySimple::Update() {
  ButtonActivated::Update();
  LeaveWhenPassed();
}

void TalkingGuySimple::LeaveWhenPassed() {
  // StartDialogue clears finishedTalking_, so the character does not vanish in the middle of a
  // repeated talk.
  if (!finishedTalking_ || finishTalk != FinishTalk::Disappear) return;
  GameManager* gm = GameManager::Instance.get();
  if (!gm || !gm->Player) return;
  const float playerX = gm->Player->gameObject().position().x;
  const float x = gameObject().position().x;
  const SceneObject& o = gameObject();
  // The remainder folds the angle into -180 to 180: 350 becomes -10 and faces right, 180 does not.
  // A negative x scale also counts as facing left.
  const bool facesRight =
      std::abs(std::remainder(o.localEulerAngles().y, 360.f)) < 90 && o.localScale().x >= 0;
  if (facesRight ? playerX >= x : playerX <= x) gameObject().SetActive(false);
}

INKBLADE_COMPONENT(TalkingGuySimple)
