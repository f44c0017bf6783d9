#pragma once
// The game's action map wrapper: the "PlayerControl" map of keyboard and gamepad buttons, built from the
// map text held in the program, with one named accessor per action.
//
//   GameplayControl controls;
//   controls.PlayerControl().Jump()->Subscribe(engine::ActionPhase::Started, [](auto&) { ... });
//   controls.PlayerControl().Enable();
//
// Every user builds its own GameplayControl, so each owns a private copy of the map that is heard only
// while that copy is enabled (copies start disabled). Phases are raised by engine::ActionMap::DispatchAll.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/ActionMap.h"

/// Handlers for every action of the "PlayerControl" map, for
/// GameplayControl::PlayerControlActions::SetCallbacks. Each is called for the started, performed and
/// canceled phases of its action.
class IPlayerControlActions {
 public:
  virtual ~IPlayerControlActions() = default;
  virtual void OnMelee(const engine::CallbackContext& context) = 0;
  virtual void OnJump(const engine::CallbackContext& context) = 0;
  virtual void OnDash(const engine::CallbackContext& context) = 0;
  virtual void OnThrow(const engine::CallbackContext& context) = 0;
  virtual void OnHide(const engine::CallbackContext& context) = 0;
  virtual void OnPowerSkill(const engine::CallbackContext& context) = 0;
  virtual void OnDLeft(const engine::CallbackContext& context) = 0;
  virtual void OnDRight(const engine::CallbackContext& context) = 0;
  virtual void OnDUp(const engine::CallbackContext& context) = 0;
  virtual void OnDDown(const engine::CallbackContext& context) = 0;
  virtual void OnPause(const engine::CallbackContext& context) = 0;
  virtual void OnBlock(const engine::CallbackContext& context) = 0;
};

/// A binding together with the action it belongs to. As a search mask (FindBinding) an empty field
/// matches anything.
struct ActionBinding {
  std::string action;
  std::string path;  ///< control path, e.g. "<Keyboard>/space"
};

class GameplayControl {
 public:
  /// The map text the wrapper is built from (the action map file format of engine/ActionMap.h).
  static const char* const kDefinitionText;
  static constexpr std::size_t kActionCount = 12;

  /// Parses the map text and makes this wrapper's copy of "PlayerControl" (disabled). A fault in the text
  /// is logged and leaves an empty wrapper: no asset, no actions.
  GameplayControl();
  ~GameplayControl();
  GameplayControl(const GameplayControl&) = delete;
  GameplayControl& operator=(const GameplayControl&) = delete;

  /// The names of the actions, in the map's order ("Melee", "Jump", ... "Block").
  static std::vector<std::string> ActionNames();

  /// The parsed map text; nullptr after Dispose.
  const engine::ActionMapAsset* asset() const { return m_asset.get(); }
  /// Destroys the asset and the map copy; every action accessor returns nullptr afterwards.
  void Dispose();

  /// The map copy always hears every binding and every device: masks and device lists are kept for
  /// tools but narrow nothing, so setting a non-empty one logs a warning.
  const std::optional<ActionBinding>& bindingMask() const { return m_bindingMask; }
  void SetBindingMask(std::optional<ActionBinding> mask);
  const std::optional<std::vector<std::string>>& devices() const { return m_devices; }
  void SetDevices(std::optional<std::vector<std::string>> deviceNames);
  /// The map has no control schemes: always empty.
  std::vector<std::string> controlSchemes() const { return {}; }
  /// Every binding of every action, in declaration order.
  std::vector<ActionBinding> bindings() const;

  /// True when `action` is one of this wrapper's own actions (not another copy's).
  bool Contains(const engine::InputAction* action) const;
  /// The action called `nameOrId` ("Jump", or "PlayerControl/Jump"; case does not matter), or nullptr.
  /// With throwIfNotFound a miss is logged as an error naming the action and the map (nothing is thrown).
  engine::InputAction* FindAction(std::string_view nameOrId, bool throwIfNotFound = false) const;
  /// The index, within its action's bindings, of the first binding matching `mask`, and that action;
  /// -1 and nullptr when none does. Paths match when they name the same control.
  int FindBinding(const ActionBinding& mask, engine::InputAction*& action) const;

  /// The actions in declaration order; also `for (engine::InputAction* a : controls)`.
  const std::vector<engine::InputAction*>& Actions() const { return m_actions; }
  std::vector<engine::InputAction*>::const_iterator begin() const { return m_actions.begin(); }
  std::vector<engine::InputAction*>::const_iterator end() const { return m_actions.end(); }

  void Enable();
  void Disable();

  /// The "PlayerControl" map's actions by name. A cheap view: copy it freely while the wrapper lives.
  class PlayerControlActions {
   public:
    explicit PlayerControlActions(GameplayControl& wrapper) : m_Wrapper(&wrapper) {}
    engine::InputAction* Melee() const { return m_Wrapper->m_PlayerControl_Melee; }
    engine::InputAction* Jump() const { return m_Wrapper->m_PlayerControl_Jump; }
    engine::InputAction* Dash() const { return m_Wrapper->m_PlayerControl_Dash; }
    engine::InputAction* Throw() const { return m_Wrapper->m_PlayerControl_Throw; }
    engine::InputAction* Hide() const { return m_Wrapper->m_PlayerControl_Hide; }
    engine::InputAction* PowerSkill() const { return m_Wrapper->m_PlayerControl_PowerSkill; }
    engine::InputAction* DLeft() const { return m_Wrapper->m_PlayerControl_DLeft; }
    engine::InputAction* DRight() const { return m_Wrapper->m_PlayerControl_DRight; }
    engine::InputAction* DUp() const { return m_Wrapper->m_PlayerControl_DUp; }
    engine::InputAction* DDown() const { return m_Wrapper->m_PlayerControl_DDown; }
    engine::InputAction* Pause() const { return m_Wrapper->m_PlayerControl_Pause; }
    engine::InputAction* Block() const { return m_Wrapper->m_PlayerControl_Block; }
    /// The map copy; nullptr after Dispose.
    engine::ActionMap* Get() const { return m_Wrapper->m_PlayerControl.get(); }
    void Enable() const;
    void Disable() const;
    bool enabled() const;
    /// Removes the previous listener's handlers from the three phases of every action, then adds
    /// `instance`'s (when not null). The listener must outlive its registration.
    void SetCallbacks(IPlayerControlActions* instance) const;

   private:
    GameplayControl* m_Wrapper;
  };
  PlayerControlActions PlayerControl() { return PlayerControlActions(*this); }

 private:
  struct ActionSlot;
  /// The kActionCount actions in declaration order: name, the member holding it, its listener handler.
  static const ActionSlot* Slots();
  void BindActionFields();
  void RemoveCallbacks();
  void AddCallbacks(IPlayerControlActions& instance);

  std::unique_ptr<engine::ActionMapAsset> m_asset;
  std::unique_ptr<engine::ActionMap> m_PlayerControl;
  std::vector<engine::InputAction*> m_actions;
  engine::InputAction* m_PlayerControl_Melee = nullptr;
  engine::InputAction* m_PlayerControl_Jump = nullptr;
  engine::InputAction* m_PlayerControl_Dash = nullptr;
  engine::InputAction* m_PlayerControl_Throw = nullptr;
  engine::InputAction* m_PlayerControl_Hide = nullptr;
  engine::InputAction* m_PlayerControl_PowerSkill = nullptr;
  engine::InputAction* m_PlayerControl_DLeft = nullptr;
  engine::InputAction* m_PlayerControl_DRight = nullptr;
  engine::InputAction* m_PlayerControl_DUp = nullptr;
  engine::InputAction* m_PlayerControl_DDown = nullptr;
  engine::InputAction* m_PlayerControl_Pause = nullptr;
  engine::InputAction* m_PlayerControl_Block = nullptr;
  IPlayerControlActions* m_PlayerControlActionsCallbackInterface = nullptr;
  // Subscription tokens of the listener's handlers: [action][phase].
  std::array<std::array<int, 3>, kActionCount> m_callbackTokens{};
  std::optional<ActionBinding> m_bindingMask;
  std::optional<std::vector<std::string>> m_devices;
};
