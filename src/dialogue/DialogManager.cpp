/*
 * Runs one conversation at a time over a copied list of lines. StartDialog stores the list and the
 * trigger, then calls Next, which shows the line at currentDialog and advances the index. Both the
 * end of the list and an early stop go through Skip, which gives control back to the trigger by
 * FinishDialog. isWorking guards all three entry points.
 */
#include "dialogue/DialogManager.h"

#include "core/GameManager.h"
#include "core/SoundManager.h"
#include "dialogue/DialogUITrigger.h"
#include "ui/BlackScreenUI.h"

using namespace engine;

void DialogManager::Declare(TypeBuilder<DialogManager>& t) {
  t.Field("Panel", &DialogManager::Panel);
  t.Field("Container", &DialogManager::Container);
  t.Field("leftIconImage", &DialogManager::leftIconImage);
  t.Field("rightIconImage", &DialogManager::rightIconImage);
  t.Field("colorNoTalk", &DialogManager::colorNoTalk);
  t.Field("RightDialog", &DialogManager::RightDialog);
  t.Field("LeftDialog", &DialogManager::LeftDialog);
  t.Op("Next", &DialogManager::Next);
  t.Op("Skip", &DialogManager::Skip);
}

void DialogManager::Awake() {
  Instance = this;
}

void DialogManager::Start() {
  // A conversation may already be running when Start comes; hiding the panel then would blank it.
  if (Panel && !isWorking) Panel->SetActive(false);
}

void DialogManager::StartDialog(const std::vector<Dialogs>& _dialog, SceneObject& obj, bool _disableWhenDone,
                                bool _isFinishLevel, DialogUITrigger* _currentTrigger) {
  if (isWorking) return;
  if (Panel) Panel->SetActive(true);
  dialogs = _dialog;
  talkingGuy = &obj;
  disableWhenDone = _disableWhenDone;
  isFinishLevel = _isFinishLevel;
  currentTrigger = _currentTrigger;
  totalDialogs = int(dialogs.size());
  currentDialog = 0;
  isWorking = true;
  Next();
}

void DialogManager::Next() {
  if (!isWorking) return;
  if (currentDialogue && currentDialogue->IsTyping()) {
    currentDialogue->SkipToEnd();
    return;
  }
  if (currentDialog >= totalDialogs) {
    Skip();
    return;
  }
  ShowLine(dialogs[std::size_t(currentDialog)]);
  ++currentDialog;
}

void DialogManager::ShowLine(const Dialogs& line) {
  const Color white{1, 1, 1, 1};
  if (leftIconImage) {
    leftIconImage->sprite = line.leftIcon;
    leftIconImage->color = line.isLeftFirst ? white : colorNoTalk;
  }
  if (rightIconImage) {
    rightIconImage->sprite = line.rightIcon;
    rightIconImage->color = line.isLeftFirst ? colorNoTalk : white;
  }
  TextTyper* shown = line.isLeftFirst ? LeftDialog.get() : RightDialog.get();
  TextTyper* hidden = line.isLeftFirst ? RightDialog.get() : LeftDialog.get();
  if (hidden) hidden->gameObject().SetActive(false);
  currentDialogue = shown;
  if (shown) {
    shown->gameObject().SetActive(true);
    shown->Reset(line.messages);
  }
  SoundManager::PlaySfx(line.soundMessages);
}

void DialogManager::Skip() {
  if (!isWorking) return;
  // Cleared before the calls below, so a Skip or Next arriving from one of them returns at once
  // and the trigger is finished once.
  isWorking = false;
  currentDialog = 0;
  currentDialogue = nullptr;
  if (GameManager::Instance) GameManager::Instance->State = GameState::Playing;
  if (currentTrigger) currentTrigger->FinishDialog();
  // Comes after FinishDialog because this may switch off the object that carries the trigger.
  if (talkingGuy) talkingGuy->SetActive(!disableWhenDone);
  if (isFinishLevel) {
    if (BlackScreenUI::instance) BlackScreenUI::instance->Show(1);
    if (GameManager::Instance) GameManager::Instance->GameFinish(0);
  }
  if (Panel) Panel->SetActive(false);
}

INKBLADE_COMPONENT(DialogManager)
