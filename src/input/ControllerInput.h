#pragma once
// The one router between the player's three input sources (keyboard, gamepad, on-screen buttons) and the
// player character. It listens to its own copy of the "PlayerControl" action map, offers the operations the
// on-screen buttons call by name, lets the movement and attack operations through only while the level is
// being played, and each frame shows or hides the on-screen control groups according to what the player
// may do (all controls but the end-hiding button vanish while hiding; the action buttons vanish in hiding
// zones and dialogues, where the next-line button shows).
#include <functional>
#include <memory>
#include <vector>

#include "core/GameState.h"
#include "engine/object/Component.h"
#include "engine/object/Instance.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/TypeRegistry.h"
#include "engine/ui/UiGroup.h"
#include "input/GameplayControl.h"
#include "input/ListenerEvent.h"

class Player;

/// A talk zone in the level: the tap for the next line of a dialogue reaches it.
class ITalkZone {
 public:
  virtual ~ITalkZone() = default;
  virtual void TriggerButtonAction() = 0;
};

class ControllerInput : public engine::Component,
                        public IListener,
                        public engine::HasInstance<ControllerInput> {
 public:
  using Event = ListenerEvent;

  /// The live router, set at creation.
  /// Raised by FallDown; talk zones listen to it.
  static Event pressUpButton;

  // --- designer-set ------------------------------------------------------------------------------
  engine::Ref<engine::UiGroup> container;                  ///< all on-screen controls
  engine::Ref<engine::UiGroup> ActionButtons;              ///< the action buttons
  engine::ObjectRef btnJump, btnMelee, btnRange, btnDash;  ///< switched by TurnJump, TurnMelee, ...
  engine::ObjectRef btnHidingOff;                          ///< ends hiding; shown exactly while hiding
  engine::ObjectRef btnDialogueNext;  ///< next line of a dialogue; shown exactly during one
  engine::ObjectRef rangeAttack;      ///< kept for the level data; the router does not use it

  // --- run-time ----------------------------------------------------------------------------------
  engine::Ref<::Player> Player;  ///< found at the first frame
  /// The talk zone the player last came in reach of; the zone sets it.
  engine::ObjectRef butActive;
  std::unique_ptr<GameplayControl> controls;
  bool isMovingLeft = false, isMovingRight = false;  ///< a move button is held

  // --- operations: the first group acts only while the game state is Playing ----------------------
  void MoveLeft();
  void MoveRight();
  /// Stops only the move that is held: 1 for right, -1 for left; other values do nothing.
  void StopMove(int direction);
  /// Drops through one-way platforms, then raises pressUpButton.
  void FallDown();
  void Jump();
  void JumpOff();
  void MeleeAttack();
  void RangeAttack(bool power);

  // --- operations in any state, on GameManager's player -------------------------------------------
  void Dogge();
  void UseShield(bool use);
  void NoHoldingNormalBullet();
  /// Each returns whether the skill started.
  bool SkillActionA();
  bool SkillActionB();
  bool SkillActionHide();
  void SkillActionHideOff();

  // --- interface -----------------------------------------------------------------------------------
  /// During a dialogue, tells the talk zone to show the next line.
  void DialogueTapToNext();
  void TurnJump(bool isOn);
  void TurnMelee(bool isOn);
  void TurnRange(bool isOn);
  void TurnDash(bool isOn);
  /// Looks for the level's talk zone again.
  void SetAgain();
  /// Esc or the gamepad's Start: opens or closes the pause panel while a level is played.
  void TogglePause();
  /// Whether the on-screen buttons are drawn: by the setting, else on a touch screen or after a touch,
  /// and not after the keyboard or a gamepad was used.
  static bool TouchControlsShown();

  /// Applies the directions held when play starts.
  void IPlay() override;
  /// Runs the player in a direction whose key is held (one pressed while the level was not played).
  void ApplyHeldDirections();

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;
  static void Declare(engine::TypeBuilder<ControllerInput>& t);

 private:
  bool IsPlaying() const;
  void SubscribeActions();
  void RepeatHeldMove();
  void RestartShortcut();
  void ShowControls();
  // Named-operation forms of the skill calls (named operations return nothing).
  void SkillActionAByName() { SkillActionA(); }
  void SkillActionBByName() { SkillActionB(); }
  void SkillActionHideByName() { SkillActionHide(); }
};
