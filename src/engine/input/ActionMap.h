#pragma once
// Input actions: named buttons bound to keyboard and gamepad controls, loaded from a JSON action map file.
//
// File format:
//   {"maps": [{"name": "PlayerControl",
//              "actions": [{"name": "Melee", "type": "Button", "bindings": ["<Keyboard>/j",
//              "<Gamepad>/buttonWest"]},
//                          ...]}]}
// "type" may be left out ("Button" is the only type). Unknown fields are refused, so a misspelt field is an
// error rather than a silently missing binding.
//
// Each user makes its own ActionMap copy from the asset and subscribes to the actions' phases. Copies start
// disabled. ActionMap::DispatchAll(), once per frame after Input took the frame's events, raises the phases.
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Input.h"

namespace engine {

/// A binding as written in the file and the control it names.
struct Binding {
  std::string path;
  Control control;
};

enum class ActionType { Button };

struct ActionDefinition {
  std::string name;
  ActionType type = ActionType::Button;
  std::vector<Binding> bindings;
};

struct ActionMapDefinition {
  std::string name;
  std::vector<ActionDefinition> actions;  ///< in the file's order
};

class ActionMap;

/// The maps of one action map file.
class ActionMapAsset {
 public:
  /// Reads the file's JSON. On failure returns nullopt and sets `error` to a message naming `fileForErrors`,
  /// the map, the action and the field or binding at fault.
  static std::optional<ActionMapAsset> Parse(const nlohmann::json& json, const std::string& fileForErrors,
                                             std::string& error);
  /// Reads and parses the file at `path`; errors as Parse, or that the file cannot be read or is not JSON.
  static std::optional<ActionMapAsset> LoadFile(const std::string& path, std::string& error);

  const std::vector<ActionMapDefinition>& Maps() const { return maps; }
  /// The map called `name`, or nullptr.
  const ActionMapDefinition* FindMap(std::string_view name) const;
  /// A new copy of the map called `name` (disabled), or nullptr when there is none.
  std::unique_ptr<ActionMap> Instantiate(std::string_view name) const;

 private:
  std::vector<ActionMapDefinition> maps;
};

enum class ActionPhase { Started, Performed, Canceled };

class InputAction;

/// What a callback learns about the phase it is called for. Valid only during the call.
struct CallbackContext {
  const InputAction* action = nullptr;
  ActionPhase phase = ActionPhase::Started;
  /// The control whose change raised the phase; empty when a scripted press (ActionMap::InjectAction) did.
  std::optional<Control> control;
  /// A button action's value: true for started and performed, false for canceled.
  bool ReadButton() const { return phase != ActionPhase::Canceled; }
};

using ActionCallback = std::function<void(const CallbackContext&)>;

/// One action of one map copy. A button action is held while any of its bindings (or a scripted press) is
/// held: started and performed are raised together when the first goes down, canceled when the last goes up.
class InputAction {
  class Key {  // lets only ActionMap construct actions
    friend class ActionMap;
    Key() = default;
  };

 public:
  InputAction(Key, const ActionDefinition& definition, const ActionMap& owner);

  const std::string name;
  const std::vector<Binding> bindings;

  /// Adds a callback for a phase; returns a token for Unsubscribe. Subscribing during a dispatch takes effect
  /// from the next phase raised.
  int Subscribe(ActionPhase phase, ActionCallback callback);
  /// Removes a callback; unknown tokens are ignored. A callback removed during a dispatch is not called
  /// again.
  void Unsubscribe(ActionPhase phase, int token);

  /// Held now, and the map copy is enabled.
  bool IsPressed() const;
  /// This copy raised started during the current frame.
  bool WasPressedThisFrame() const;

  InputAction(const InputAction&) = delete;
  InputAction& operator=(const InputAction&) = delete;

 private:
  friend class ActionMap;
  enum class Change { None, Started, Canceled };
  struct Subscriber {
    int token;
    ActionCallback callback;
  };

  bool Held() const;
  Change SetControl(Control control, bool down);
  Change SetVirtual(bool down);
  Change Settle(bool wasHeld);
  std::vector<Subscriber>& SubscribersOf(ActionPhase phase) { return subscribers[static_cast<int>(phase)]; }

  const ActionMap& owner;
  std::vector<bool> bindingHeld;  // parallel to bindings
  bool virtualHeld = false;
  bool startRaised = false;  // started was raised for the current hold, so its release raises canceled
  std::uint64_t startedFrame = ~std::uint64_t{0};
  std::vector<Subscriber> subscribers[3];
  int nextToken = 1;
};

/// A live copy of one map. Copies follow the devices all the time; `enabled` only decides whether they speak.
/// - Disabling does not raise canceled for held actions; a later release raises canceled only when the copy
///   is enabled again by then.
/// - Enabling while a binding is held does not raise started; the action starts at its next press, and its
///   release while unheard raises nothing.
/// So every canceled answers a started of the same copy (a started may go unanswered when the copy is
/// disabled through the release), and a copy made while a key is held hears nothing of that hold.
class ActionMap {
 public:
  explicit ActionMap(const ActionMapDefinition& definition);
  ~ActionMap();
  ActionMap(const ActionMap&) = delete;
  ActionMap& operator=(const ActionMap&) = delete;

  const std::string& Name() const { return name; }
  /// Actions in the file's order.
  std::size_t ActionCount() const { return actions.size(); }
  InputAction& ActionAt(std::size_t index) { return *actions[index]; }
  /// The action called `actionName`, or nullptr.
  InputAction* FindAction(std::string_view actionName);

  void Enable() { enabled = true; }
  void Disable() { enabled = false; }
  bool Enabled() const { return enabled; }

  /// Raises the phases for every control change Input recorded since the last call, and for the scripted
  /// presses queued since, in the order they happened, to every enabled copy. Callbacks may subscribe,
  /// unsubscribe, enable, disable, create or destroy copies; a copy destroyed or disabled by a callback hears
  /// nothing more, a copy created by one hears the changes after it.
  static void DispatchAll();
  /// Queues a scripted press (down) or release of every action called `actionName`, for the next DispatchAll.
  /// It counts as one more binding of the action: it is held until its release.
  static void InjectAction(const std::string& actionName, bool down);
  /// Forgets the queued scripted presses and what the dispatcher believes is held (use with Input::Reset).
  static void ResetDispatch();

  /// True while an action of a live copy is held, by a control or a scripted press. Unlike Input::AnyKey,
  /// it means the same in a player's run and in a replay of it, which presses the actions by name.
  static bool AnyActionHeld();

  /// Called with an action's name when a control makes it held (no other control bound to that name in a
  /// live copy was held) or lets it go (the last such control went up). Scripted presses are not reported.
  /// This is what a recording of a player's run writes down: the same names, pressed by a script, replay
  /// it. An empty function stops the reports.
  using HeldObserver = std::function<void(const std::string& actionName, bool down)>;
  static void SetHeldObserver(HeldObserver observer);

 private:
  struct Item;
  static void Deliver(const Item& item);
  static void DeliverToCopy(std::uint64_t serial, const Item& item);
  static void Raise(std::uint64_t serial, std::size_t actionIndex, ActionPhase phase, const Item& item);
  static ActionMap* FindLive(std::uint64_t serial);
  static void ReportHeldChanges(Control control, bool down);

  std::string name;
  std::vector<std::unique_ptr<InputAction>> actions;
  bool enabled = false;
  std::uint64_t serial;
};

}  // namespace engine
