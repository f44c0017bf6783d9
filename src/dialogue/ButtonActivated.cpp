/*
 * Runs an action when up is pressed while the player is within reach. Update looks for a collider
 * on the player mask in a circle around the object and stores the answer in isPlayerInZone, which
 * the press listener checks before acting. The listener is held only between OnEnable and
 * OnDisable.
 */
#include "dialogue/ButtonActivated.h"

#include "core/SoundManager.h"
#include "engine/physics/Physics.h"

using namespace engine;

void ButtonActivated::Declare(TypeBuilder<ButtonActivated>& t) {
  t.Field("AutoActiveFirstTime", &ButtonActivated::AutoActiveFirstTime);
  t.Field("AlwaysShowPrompt", &ButtonActivated::AlwaysShowPrompt);
  t.Field("ShowPromptWhenColliding", &ButtonActivated::ShowPromptWhenColliding);
  t.Field("chatIcon", &ButtonActivated::chatIcon);
  t.Field("chatGuideObj", &ButtonActivated::chatGuideObj);
  t.Field("soundBegin", &ButtonActivated::soundBegin);
}

void ButtonActivated::Awake() {
  playerMask_ = LayerMask::Of(Layers::NameToLayer("Player").value_or(-1));
}

void ButtonActivated::OnEnable() {
  // The Ref is tested at call time, so a press after the component is gone does nothing.
  Ref<ButtonActivated> self = this;
  listener_ = ControllerInput::pressUpButton.AddListener([self] {
    if (self) self->OnPressUp();
  });
  OnActivated();
}

void ButtonActivated::OnDisable() {
  ControllerInput::pressUpButton.RemoveListener(listener_);
  listener_ = 0;
}

void ButtonActivated::OnActivated() {
  if (AlwaysShowPrompt) ShowPrompt();
}

void ButtonActivated::ShowPrompt() {
  if (chatIcon) chatIcon->SetActive(true);
}

void ButtonActivated::Update() {
  const bool inside = Physics::OverlapCircle(gameObject().position().xy(), kReach, playerMask_) != nullptr;
  // Set only on the frame of entry, so a prompt entered later keeps its claim.
  if (inside && !isPlayerInZone && ControllerInput::Instance) ControllerInput::Instance->butActive = &gameObject();
  isPlayerInZone = inside;
  if (inside && AutoActiveFirstTime) {
    // Cleared so this runs once; isPlayerInZone is already set above, or OnPressUp would return
    // early.
    AutoActiveFirstTime = false;
    OnPressUp();
  }
  if (chatGuideObj) chatGuideObj->SetActive(inside && chatIcon && chatIcon->activeSelf());
}

void ButtonActivated::OnPressUp() {
  if (!isPlayerInZone) return;
  TriggerButtonAction();
  SoundManager::PlaySfx(soundBegin);
}

INKBLADE_COMPONENT(ButtonActivated)
