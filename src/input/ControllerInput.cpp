/*
 * Routes key, pad and touch commands to the player and decides which on-screen controls show.
 * Awake builds the action map and ties its actions to methods that Declare also offers by name;
 * OnEnable and OnDisable switch the map on and off. Movement is a state: MoveLeft and MoveRight
 * set a pair of flags, Update repeats the flagged move each frame and StopMove clears them.
 * Commands for play go through IsPlaying and the Player found in Start, while the shield and skill
 * commands ask GameManager for its player.
 */
#include "input/ControllerInput.h"

#include <algorithm>
#include <string_view>

#include "core/GameManager.h"
#include "core/PlaySettings.h"
#include "engine/base/Layers.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/input/Input.h"
#include "engine/object/Object.h"
#include "player/Player.h"
#include "ui/MenuManager.h"

namespace {

::Player* ManagerPlayer() {
  // Read anew at each call and null when there is no manager, so callers test it and depend
  // neither on Start nor on the game's state.
  return GameManager::Instance ? GameManager::Instance->Player.get() : nullptr;
}

void Show(const engine::ObjectRef& object, bool show) {
  // ShowControls comes here every frame; the comparison keeps SetActive for real changes.
  if (object && object->activeSelf() != show) object->SetActive(show);
}

void SetGroup(const engine::Ref<engine::UiGroup>& group, float alpha, bool interactable,
              bool blocksRaycasts) {
  if (!group) return;
  group->alpha = alpha;
  group->interactable = interactable;
  group->blocksRaycasts = blocksRaycasts;
}

}  // namespace

// ---- Event ----

ControllerInput::Event ControllerInput::pressUpButton;

// ---- lifecycle ----

void ControllerInput::Awake() {
  Instance = this;
  // Must come before SubscribeActions, which uses controls without a check.
  controls = std::make_unique<GameplayControl>();
  SubscribeActions();
}

void ControllerInput::SubscribeActions() {
  using engine::ActionPhase;
  GameplayControl::PlayerControlActions map = controls->PlayerControl();
  // Ties one phase of an action to a method; a null action is skipped. The callback keeps a bare
  // `this`, so it must not run after this component is gone.
  auto on = [this](engine::InputAction* action, ActionPhase phase, void (ControllerInput::*operation)()) {
    if (action)
      action->Subscribe(phase, [this, operation](const engine::CallbackContext&) { (this->*operation)(); });
  };
  // The same with one fixed argument, copied into the callback, so a method can serve several
  // bindings, such as StopMove with -1 for left and 1 for right.
  auto onWith = [this](engine::InputAction* action, ActionPhase phase, auto operation, auto argument) {
    if (action)
      action->Subscribe(phase, [this, operation, argument](const engine::CallbackContext&) {
        (this->*operation)(argument);
      });
  };
  on(map.Melee(), ActionPhase::Started, &ControllerInput::MeleeAttack);
  on(map.Jump(), ActionPhase::Started, &ControllerInput::Jump);
  on(map.Jump(), ActionPhase::Canceled, &ControllerInput::JumpOff);
  onWith(map.Throw(), ActionPhase::Started, &ControllerInput::RangeAttack, false);
  on(map.DLeft(), ActionPhase::Started, &ControllerInput::MoveLeft);
  onWith(map.DLeft(), ActionPhase::Canceled, &ControllerInput::StopMove, -1);
  on(map.DRight(), ActionPhase::Started, &ControllerInput::MoveRight);
  onWith(map.DRight(), ActionPhase::Canceled, &ControllerInput::StopMove, 1);
  on(map.DDown(), ActionPhase::Started, &ControllerInput::FallDown);
  onWith(map.Block(), ActionPhase::Started, &ControllerInput::UseShield, true);
  onWith(map.Block(), ActionPhase::Canceled, &ControllerInput::UseShield, false);
  on(map.Pause(), ActionPhase::Started, &ControllerInput::TogglePause);
  // "Dash", "Power Skill" and "Hide" press their cooldown buttons, which listen to them themselves, so
  // one cooldown rules touch, keys and pads. "D Up" belongs to nobody.
}

void ControllerInput::OnEnable() {
  Invoke("SetAgain", 0.1f);
  if (controls) controls->PlayerControl().Enable();
}

void ControllerInput::OnDisable() {
  if (controls) controls->PlayerControl().Disable();
}

void ControllerInput::Start() {
  Player = engine::FindObjectOfType<::Player>();
  // While Player is unset IsPlaying is false, so the commands behind it do nothing rather than
  // crash.
  if (!Player) engine::Log::Error("There are no Player character on scene");
  SetAgain();
}

void ControllerInput::OnDestroy() {}

void ControllerInput::Update() {
  RepeatHeldMove();
  RestartShortcut();
  ShowControls();
}

// The move methods check IsPlaying themselves, so a flag set before a pause has no effect during
// it and drives the player again afterwards.
void ControllerInput::RepeatHeldMove() {
  if (isMovingRight)
    MoveRight();
  else if (isMovingLeft)
    MoveLeft();
}

void ControllerInput::RestartShortcut() {
  // Left Ctrl may be held for any time, but R counts only in the frame it goes down, so holding
  // both asks for one restart.
  if (!engine::Input::GetKey(SDL_SCANCODE_LCTRL) || !engine::Input::GetKeyDown(SDL_SCANCODE_R)) return;
  if (MenuManager::Instance) MenuManager::Instance->RestartGame();
}

// The setting decides first; Auto follows the device last used and, before any use, the presence
// of a touch screen.
bool ControllerInput::TouchControlsShown() {
  switch (PlaySettings::Current().touchControls) {
    case TouchControls::Always:
      return true;
    case TouchControls::Never:
      return false;
    case TouchControls::Auto:
      break;
  }
  switch (engine::Input::LastUsedDevice()) {
    case engine::InputDevice::Touch:
      return true;
    case engine::InputDevice::KeyboardOrGamepad:
      return false;
    case engine::InputDevice::None:
      break;
  }
  return engine::Input::HasTouchScreen();
}

void ControllerInput::ShowControls() {
  const bool hiding = Player && Player->isSkillHidingWorking;
  if (container) {
    // Hidden buttons still catch touches, so the first touch of a player both shows them and acts.
    container->alpha = hiding || !TouchControlsShown() ? 0.0f : 1.0f;
    container->blocksRaycasts = !hiding;
  }
  // Active just while the hiding skill works, the time in which the container is invisible and
  // lets touches through.
  Show(btnHidingOff, hiding);

  // The layer is looked up by name and may not exist; then the optional is empty and the player
  // does not count as inside a hiding zone.
  const std::optional<int> hidingZone = engine::Layers::NameToLayer("HidingZone");
  const bool inDialogue = GameManager::Instance && GameManager::Instance->isInDialogue;
  const bool inHidingZone = Player && hidingZone && Player->gameObject().layer() == *hidingZone;
  const bool h = inHidingZone || inDialogue;
  // A hiding zone or a dialogue takes the action buttons away, but only a dialogue brings
  // btnDialogueNext.
  SetGroup(ActionButtons, h ? 0.0f : 1.0f, !h, !h);
  Show(btnDialogueNext, inDialogue);
}

// ---- operations while playing ----

bool ControllerInput::IsPlaying() const {
  // A paused game (time scale 0) is not played: keys must not turn the character behind the panel.
  return Player && GameManager::Instance && GameManager::Instance->State == GameState::Playing &&
         engine::Time::timeScale() > 0;
}

void ControllerInput::IPlay() {
  // Directions held through the start screen went down while nothing was played; they count now.
  ApplyHeldDirections();
}

// Asks the actions for their present state, because IsPlaying dropped their Started calls. Right
// is asked first and wins when both are held. The game must already be playing, otherwise the move
// methods return without setting a flag.
void ControllerInput::ApplyHeldDirections() {
  if (!controls) return;
  GameplayControl::PlayerControlActions map = controls->PlayerControl();
  if (map.DRight() && map.DRight()->IsPressed())
    MoveRight();
  else if (map.DLeft() && map.DLeft()->IsPressed())
    MoveLeft();
}

void ControllerInput::TogglePause() {
  // Only a level being played pauses; the pause panel's own buttons and Esc again resume it.
  if (!GameManager::Instance || GameManager::Instance->State != GameState::Playing) return;
  if (MenuManager::Instance) MenuManager::Instance->Pause();
}

// IsPlaying also proves that Player is set, so it is used without a test. Both flags are written
// together, so the last direction pressed wins.
void ControllerInput::MoveLeft() {
  if (!IsPlaying()) return;
  Player->MoveLeft();
  isMovingLeft = true;
  isMovingRight = false;
}

void ControllerInput::MoveRight() {
  if (!IsPlaying()) return;
  Player->MoveRight();
  isMovingLeft = false;
  isMovingRight = true;
}

void ControllerInput::StopMove(int direction) {
  // A release counts in every state: a key let go while dead must not run the player on after the
  // respawn. Releasing a key other than that of the last move does nothing, as in play.
  if ((direction == 1 && isMovingRight) || (direction == -1 && isMovingLeft)) {
    // With left held and then right pressed, only isMovingRight is set: letting go of left (-1)
    // changes nothing, letting go of right (1) stops the player.
    if (Player) Player->StopMove();
    isMovingLeft = isMovingRight = false;
  }
}

void ControllerInput::FallDown() {
  if (!IsPlaying()) return;
  Player->FallDown();
  if (pressUpButton.HasListeners()) pressUpButton.Raise();
}

void ControllerInput::Jump() {
  if (IsPlaying()) Player->Jump();
}

void ControllerInput::JumpOff() {
  if (IsPlaying()) Player->JumpOff();
}

void ControllerInput::MeleeAttack() {
  if (IsPlaying()) Player->MeleeAttack();
}

// `power` is handed on as it is; the Throw action and the dart button both pass false.
void ControllerInput::RangeAttack(bool power) {
  if (IsPlaying()) Player->RangeAttack(power);
}

// ---- operations in any state ----

void ControllerInput::Dogge() {
  if (::Player* player = ManagerPlayer()) player->Dogge(false);
}

// Not tied to IsPlaying, so a block key let go during a pause still clears the flag.
void ControllerInput::UseShield(bool use) {
  if (::Player* player = ManagerPlayer()) player->isUsingShield = use;
}

void ControllerInput::NoHoldingNormalBullet() {
  if (Player) Player->isHoldNormalBullet = false;
}

bool ControllerInput::SkillActionA() {
  ::Player* player = ManagerPlayer();
  // Passes on BeginSkillA's answer and is false without a player, so a caller can tell that
  // nothing began.
  return player && player->BeginSkillA();
}

bool ControllerInput::SkillActionB() {
  ::Player* player = ManagerPlayer();
  return player && player->BeginSkillB();
}

bool ControllerInput::SkillActionHide() {
  ::Player* player = ManagerPlayer();
  return player && player->BeginSkillHide();
}

void ControllerInput::SkillActionHideOff() {
  if (::Player* player = ManagerPlayer()) player->HidingOff();
}

// ---- interface ----

void ControllerInput::DialogueTapToNext() {
  // Outside a dialogue, or when the object in butActive has no ITalkZone, the tap does nothing.
  if (GameManager::Instance && GameManager::Instance->isInDialogue && butActive)
    if (auto* zone = butActive->GetComponent<ITalkZone>()) zone->TriggerButtonAction();
}

// Switches only the touch button; the Jump action still calls Jump().
void ControllerInput::TurnJump(bool isOn) {
  Show(btnJump, isOn);
}
void ControllerInput::TurnMelee(bool isOn) {
  Show(btnMelee, isOn);
}
void ControllerInput::TurnRange(bool isOn) {
  Show(btnRange, isOn);
}
void ControllerInput::TurnDash(bool isOn) {
  Show(btnDash, isOn);
}

void ControllerInput::SetAgain() {
  // Talk zones name themselves in butActive as the player comes in reach: there is nothing to look for.
}

void ControllerInput::Declare(engine::TypeBuilder<ControllerInput>& t) {
  t.Field("container", &ControllerInput::container);
  t.Field("ActionButtons", &ControllerInput::ActionButtons);
  t.Field("btnJump", &ControllerInput::btnJump);
  t.Field("btnMelee", &ControllerInput::btnMelee);
  t.Field("btnRange", &ControllerInput::btnRange);
  t.Field("btnDash", &ControllerInput::btnDash);
  t.Field("btnHidingOff", &ControllerInput::btnHidingOff);
  t.Field("btnDialogueNext", &ControllerInput::btnDialogueNext);
  t.Field("rangeAttack", &ControllerInput::rangeAttack);

  t.Op("MoveLeft", &ControllerInput::MoveLeft);
  t.Op("MoveRight", &ControllerInput::MoveRight);
  t.Op("StopMove", &ControllerInput::StopMove);
  t.Op("FallDown", &ControllerInput::FallDown);
  t.Op("Jump", &ControllerInput::Jump);
  t.Op("JumpOff", &ControllerInput::JumpOff);
  t.Op("MeleeAttack", &ControllerInput::MeleeAttack);
  t.Op("RangeAttack", &ControllerInput::RangeAttack);
  t.Op("Dogge", &ControllerInput::Dogge);
  t.Op("UseShield", &ControllerInput::UseShield);
  t.Op("NoHoldingNormalBullet", &ControllerInput::NoHoldingNormalBullet);
  // The three skill commands that return a result are registered under their plain names through
  // the ByName variants.
  t.Op("SkillActionA", &ControllerInput::SkillActionAByName);
  t.Op("SkillActionB", &ControllerInput::SkillActionBByName);
  t.Op("SkillActionHide", &ControllerInput::SkillActionHideByName);
  t.Op("SkillActionHideOff", &ControllerInput::SkillActionHideOff);
  t.Op("DialogueTapToNext", &ControllerInput::DialogueTapToNext);
  t.Op("TurnJump", &ControllerInput::TurnJump);
  t.Op("TurnMelee", &ControllerInput::TurnMelee);
  t.Op("TurnRange", &ControllerInput::TurnRange);
  t.Op("TurnDash", &ControllerInput::TurnDash);
  t.Op("SetAgain", &ControllerInput::SetAgain);
  t.Op("TogglePause", &ControllerInput::TogglePause);
  t.Op("IPlay", &IListener::IPlay);
  t.Op("ISuccess", &IListener::ISuccess);
  t.Op("IPause", &IListener::IPause);
  t.Op("IUnPause", &IListener::IUnPause);
  t.Op("IGameOver", &IListener::IGameOver);
  t.Op("IOnRespawn", &IListener::IOnRespawn);
  t.Op("IOnStopMovingOn", &IListener::IOnStopMovingOn);
  t.Op("IOnStopMovingOff", &IListener::IOnStopMovingOff);
}

INKBLADE_COMPONENT(ControllerInput)
