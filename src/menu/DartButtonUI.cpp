/*
 * A click asks the manager for a dart, then registers a one-shot listener on the shared event;
 * when the event is raised, CallFunction removes that listener and sends the message. Without a
 * manager the click goes straight to CallFunction.
 */
#include "menu/DartButtonUI.h"

#include "engine/object/SceneObject.h"
#include "engine/ui/UiButton.h"
#include "menu/DartButtonManager.h"

void DartButtonUI::Start() {
  auto* button = gameObject().GetComponent<engine::UiButton>();
  if (!button) return;
  engine::Ref<DartButtonUI> self = this;
  button->AddListener([self] {
    if (self) self->OnClick();
  });
}

void DartButtonUI::OnClick() {
  DartButtonManager* manager = DartButtonManager::Instance.get();
  if (!manager) return CallFunction();
  if (!manager->SpawnDartFX(gameObject())) return;
  engine::Ref<DartButtonUI> self = this;
  waiting_ = DartButtonManager::ActionButton.AddListener([self] {
    if (self) self->CallFunction();
  });
  // The listener must be added before this, because the raise runs it at once.
  if (!manager->isWorking) manager->CallButtonAction();  // no dart to wait for
}

void DartButtonUI::CallFunction() {
  // Removed first, or the next button's dart would trigger this one too. Without a wait the id is
  // 0, which matches no listener.
  DartButtonManager::ActionButton.RemoveListener(waiting_);
  waiting_ = 0;
  if (target) target->SendMessage(message, setValue);
}

void DartButtonUI::OnDestroy() {
  DartButtonManager::ActionButton.RemoveListener(waiting_);
}

void DartButtonUI::Declare(engine::TypeBuilder<DartButtonUI>& t) {
  t.Field("target", &DartButtonUI::target);
  t.Field("message", &DartButtonUI::message);
  t.Field("setValue", &DartButtonUI::setValue);
  t.Op("OnClick", &DartButtonUI::OnClick);
  t.Op("CallFunction", &DartButtonUI::CallFunction);
}

INKBLADE_COMPONENT(DartButtonUI)
