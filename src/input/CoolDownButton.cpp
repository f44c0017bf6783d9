/*
 * Runs a recharge cycle: a touch or the key subscribed in Start calls OnBtnPress, the derived
 * class calls StartCoolDown when the press acted, and Update counts down until presses are let
 * through again. ShowState carries the counter over to the ring, the group and canUse.
 */
#include "input/CoolDownButton.h"

#include "core/GameManager.h"
#include "engine/base/Time.h"
#include "engine/object/SceneObject.h"
#include "input/CoolDownRing.h"
#include "player/Player.h"

Player* CoolDownButton::LevelPlayer() {
  return GameManager::Instance ? GameManager::Instance->Player.get() : nullptr;
}

void CoolDownButton::Awake() {
  controls = std::make_unique<GameplayControl>();
}

void CoolDownButton::OnEnable() {
  if (controls) controls->PlayerControl().Enable();
}

void CoolDownButton::OnDisable() {
  if (controls) controls->PlayerControl().Disable();
  // Switched off while the game waits or the player is dead, the button comes back ready; in other
  // states it keeps its remaining time.
  const GameManager* game = GameManager::Instance.get();
  if (game && (game->State == GameState::Waiting || game->State == GameState::Dead)) ResetCoolDown();
}

void CoolDownButton::Start() {
  engine::SceneObject& self = gameObject();
  if (!canvasGroup) canvasGroup = self.GetComponent<engine::UiGroup>();
  if (!canvasGroup) canvasGroup = &self.AddComponent<engine::UiGroup>();
  if (!btn) btn = self.GetComponent<engine::UiButton>();
  if (!image) image = FindCoolDownRing(self);
  // Here rather than at creation: which key a skill button hears depends on its data.
  if (engine::InputAction* key = KeyAction(controls->PlayerControl()))
    key->Subscribe(engine::ActionPhase::Started, [this](const engine::CallbackContext&) { OnBtnPress(); });
  ApplyUpgrade();
  // A reset before this point may have marked "ready" as shown before the group was found, so
  // clearing the mark forces one full write.
  shownReady_ = false;
  ShowState();
}

void CoolDownButton::Update() {
  if (const Player* player = LevelPlayer(); player && Holds(*player)) return;
  if (!allowWork) {
    coolDownCounter -= engine::Time::deltaTime();
    if (coolDownCounter <= 0) allowWork = true;
  }
  ShowState();
}

void CoolDownButton::ShowState() {
  const bool ready = coolDownCounter <= 0;
  // While cooling, the ring is redrawn each frame; the ready state is written once and then
  // skipped.
  if (ready && shownReady_) return;
  shownReady_ = ready;
  ShowCoolDownRing(image.get(), coolDown, coolDownCounter);
  if (canvasGroup) {
    canvasGroup->interactable = ready;
    canUse = canvasGroup->interactable && canvasGroup->blocksRaycasts;
  } else {
    canUse = ready;
  }
}

void CoolDownButton::StartCoolDown() {
  allowWork = false;
  coolDownCounter = coolDown;
  ShowState();
}

void CoolDownButton::ResetCoolDown() {
  coolDownCounter = 0;
  allowWork = true;
  ShowState();
}

void CoolDownButton::OnPointerDown(const engine::PointerEvent&) {
  OnBtnPress();
}
