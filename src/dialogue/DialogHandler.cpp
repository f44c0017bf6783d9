/*
 * Shows one message and passes control on in two steps. Init hands in the text, side and sound and
 * has to run before Start, because Start makes the first Next call, which builds the box from
 * them. The following Next goes on to DialogManager::Next and destroys this object.
 */
#include "dialogue/DialogHandler.h"

#include "core/SoundManager.h"
#include "dialogue/DialogManager.h"
#include "engine/object/Object.h"

using namespace engine;

void DialogHandler::Declare(TypeBuilder<DialogHandler>& t) {
  t.Field("RightDialog", &DialogHandler::RightDialog);
  t.Field("LeftDialog", &DialogHandler::LeftDialog);
  t.Field("nextSound", &DialogHandler::nextSound);
  t.Field("skipSound", &DialogHandler::skipSound);
  t.Field("messageContainer", &DialogHandler::messageContainer);
  t.Field("isRightTop", &DialogHandler::isRightTop);
  t.Op("Next", &DialogHandler::Next);
  t.Op("Skip", &DialogHandler::Skip);
}

void DialogHandler::Init(const std::string& _message, bool _isRightTop, const AudioClip* _soundMessages) {
  messages = _message;
  isRightTop = _isRightTop;
  soundMessages = _soundMessages;
}

void DialogHandler::Start() {
  Next();
}

void DialogHandler::Next() {
  // currentMessage is 0 until the box has been made and 1 after it, so a second Next hands over
  // instead of making another box.
  if (currentMessage > 0) {
    if (DialogManager::Instance) DialogManager::Instance->Next();
    Destroy(gameObject());
    return;
  }
  const ObjectTemplate* box = isRightTop ? RightDialog : LeftDialog;
  SceneObject* made = box ? Instantiate(*box, messageContainer.get()) : nullptr;
  currentTyper = made ? made->GetComponent<TextTyper>() : nullptr;
  if (currentTyper) currentTyper->Init(messages);
  SoundManager::PlaySfx(soundMessages);
  isRightTop = !isRightTop;
  ++currentMessage;
  SoundManager::PlaySfx(nextSound);
}

void DialogHandler::Skip() {
  SoundManager::PlaySfx(skipSound);
  if (DialogManager::Instance) DialogManager::Instance->Skip();
  Destroy(gameObject());
}

INKBLADE_COMPONENT(DialogHandler)
