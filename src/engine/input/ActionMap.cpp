/*
 * Turns action map JSON into definitions and drives live copies of them, so that control changes
 * and scripted presses become phase callbacks. Parsing goes from file to map to action and stops
 * at the first error, which names its place. Live copies register with one shared dispatcher,
 * which also remembers what is held so that a new copy can start from it. DispatchAll merges
 * Input's events with the queued presses and passes each through Deliver, DeliverToCopy and Raise.
 * Callbacks may create or destroy copies, so these steps look a copy up by serial again after a
 * callback.
 */
#include "engine/input/ActionMap.h"

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/base/JsonFile.h"
#include "engine/base/TextFile.h"

namespace engine {

using nlohmann::json;

// ---- Loading ----

namespace {

std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

// Refuses fields other than `allowed`, naming the first stray one.
bool OnlyFields(const json& object, std::initializer_list<std::string_view> allowed, const std::string& where,
                std::string& error) {
  // nlohmann::json keeps object keys sorted, so the first stray field is the first by name, not by
  // its place in the file.
  for (const auto& item : object.items()) {
    if (std::find(allowed.begin(), allowed.end(), item.key()) != allowed.end()) continue;
    std::string expected;
    for (std::string_view field : allowed) expected += (expected.empty() ? "" : ", ") + Quoted(field);
    error = where + ": unknown field " + Quoted(item.key()) + " (expected " + expected + ")";
    return false;
  }
  return true;
}

// A missing name, a name of another type and an empty name all give the same error. `name` is
// written only on success.
bool ReadName(const json& object, const std::string& where, std::string& name, std::string& error) {
  auto it = object.find("name");
  if (it == object.end() || !it->is_string() || it->get_ref<const std::string&>().empty()) {
    error = where + ": \"name\" must be a non-empty string";
    return false;
  }
  name = it->get<std::string>();
  return true;
}

std::optional<ActionDefinition> ParseAction(const json& object, const std::string& mapWhere,
                                            std::size_t index, std::string& error) {
  // Until the name is known, errors point at the action by its one-based place, so index 0 reads
  // "action #1". Once ReadName succeeds, `where` switches to the quoted name.
  std::string where = mapWhere + ", action #" + std::to_string(index + 1);
  if (!object.is_object()) {
    error = where + ": must be an object";
    return std::nullopt;
  }
  ActionDefinition action;
  if (!ReadName(object, where, action.name, error)) return std::nullopt;
  where = mapWhere + ", action " + Quoted(action.name);
  if (!OnlyFields(object, {"name", "type", "bindings"}, where, error)) return std::nullopt;
  // The comparison with a string also fails for numbers, null and other JSON types, so those are
  // refused here too, and dump() prints them as they would appear in JSON.
  if (auto type = object.find("type"); type != object.end() && *type != "Button") {
    error = where + ": \"type\" must be \"Button\", got " + type->dump();
    return std::nullopt;
  }
  auto bindings = object.find("bindings");
  // An action without bindings is valid. No control can hold it, but InjectAction still reaches it
  // by name.
  if (bindings == object.end()) return action;
  if (!bindings->is_array()) {
    error = where + ": \"bindings\" must be a list of control paths";
    return std::nullopt;
  }
  for (const json& path : *bindings) {
    if (!path.is_string()) {
      error = where + ": binding " + path.dump() + " must be a control path string";
      return std::nullopt;
    }
    const std::string& text = path.get_ref<const std::string&>();
    std::optional<Control> control = ParseControlPath(text);
    if (!control) {
      error = where + ", binding " + Quoted(text) + ": unknown control path";
      return std::nullopt;
    }
    // Keeps the path as written next to the resolved control, so dispatch compares controls and
    // never parses text again.
    action.bindings.push_back({text, *control});
  }
  return action;
}

std::optional<ActionMapDefinition> ParseMap(const json& object, const std::string& file, std::size_t index,
                                            std::string& error) {
  std::string where = file + ": map #" + std::to_string(index + 1);
  if (!object.is_object()) {
    error = where + ": must be an object";
    return std::nullopt;
  }
  ActionMapDefinition map;
  if (!ReadName(object, where, map.name, error)) return std::nullopt;
  where = file + ": map " + Quoted(map.name);
  if (!OnlyFields(object, {"name", "actions"}, where, error)) return std::nullopt;
  auto actions = object.find("actions");
  if (actions == object.end() || !actions->is_array()) {
    error = where + ": \"actions\" must be a list";
    return std::nullopt;
  }
  for (std::size_t i = 0; i < actions->size(); ++i) {
    std::optional<ActionDefinition> action = ParseAction((*actions)[i], where, i, error);
    if (!action) return std::nullopt;
    // Names must be unique within a map because FindAction returns the first match, which would
    // leave a second action of that name out of reach. The comparison is case-sensitive, unlike
    // that of control paths.
    for (const ActionDefinition& earlier : map.actions) {
      if (earlier.name != action->name) continue;
      error = where + ", action " + Quoted(action->name) + ": declared twice";
      return std::nullopt;
    }
    map.actions.push_back(std::move(*action));
  }
  return map;
}

}  // namespace

std::optional<ActionMapAsset> ActionMapAsset::Parse(const json& root, const std::string& fileForErrors,
                                                    std::string& error) {
  // The checks run in this order because the const operator[] needs an existing key, so contains()
  // has to come before root["maps"].
  if (!root.is_object() || !root.contains("maps") || !root["maps"].is_array()) {
    error = fileForErrors + ": must be an object with a \"maps\" list";
    return std::nullopt;
  }
  if (!OnlyFields(root, {"maps"}, fileForErrors, error)) return std::nullopt;
  ActionMapAsset asset;
  const json& maps = root["maps"];
  for (std::size_t i = 0; i < maps.size(); ++i) {
    std::optional<ActionMapDefinition> map = ParseMap(maps[i], fileForErrors, i, error);
    if (!map) return std::nullopt;
    // The maps accepted so far sit in `asset`, so its own lookup doubles as the duplicate check.
    if (asset.FindMap(map->name)) {
      error = fileForErrors + ": map " + Quoted(map->name) + ": declared twice";
      return std::nullopt;
    }
    asset.maps.push_back(std::move(*map));
  }
  return asset;
}

std::optional<ActionMapAsset> ActionMapAsset::LoadFile(const std::string& path, std::string& error) {
  auto root = ReadJsonFile(path, error);
  if (!root) return std::nullopt;
  return CatchJsonErrors(path, error, [&] { return Parse(*root, path, error); });
}

const ActionMapDefinition* ActionMapAsset::FindMap(std::string_view mapName) const {
  for (const ActionMapDefinition& map : maps)
    if (map.name == mapName) return &map;
  return nullptr;
}

// The copy takes its own names and bindings from the definition, so it stays usable after the
// asset is gone.
std::unique_ptr<ActionMap> ActionMapAsset::Instantiate(std::string_view mapName) const {
  const ActionMapDefinition* map = FindMap(mapName);
  return map ? std::make_unique<ActionMap>(*map) : nullptr;
}

// ---- Dispatch state ----

struct ActionMap::Item {
  // Selects which of `control` and `action` carries meaning; the other one keeps its default
  // value.
  bool scripted = false;
  Control control;     // when not scripted
  std::string action;  // when scripted
  bool down = false;
};

namespace {

// A scripted press with its place among the control events. If two events were recorded in the
// frame when it was queued, `position` is 2 and it is delivered after those two and before the
// third.
struct PendingPress {
  std::string action;
  bool down;
  std::uint64_t frame;   // Input frame it was queued in
  std::size_t position;  // number of that frame's control events that came before it
};

// State shared by all map copies. `live` holds plain pointers that the ActionMap constructor adds
// and the destructor removes; it owns nothing.
struct Dispatcher {
  std::vector<ActionMap*> live;  // every copy, in creation order
  std::uint64_t nextSerial = 1;
  std::vector<PendingPress> pending;
  std::uint64_t consumedFrame = 0;  // Input frame whose events were dispatched up to consumedCount
  std::size_t consumedCount = 0;
  // What is held as far as dispatched events tell; new copies start from it.
  std::vector<bool> held = std::vector<bool>(kControlCount, false);
  std::set<std::string, std::less<>> scriptedHeld;
  ActionMap::HeldObserver heldObserver;
};

// Built on first use. The ActionMap constructor calls it, so a map with static lifetime finishes
// construction after the dispatcher and is destroyed before it, while the destructor can still
// unregister.
Dispatcher& D() {
  static Dispatcher dispatcher;
  return dispatcher;
}

}  // namespace

// ---- InputAction ----

InputAction::InputAction(Key, const ActionDefinition& definition, const ActionMap& owner_)
    : name(definition.name), bindings(definition.bindings), owner(owner_) {
  const Dispatcher& d = D();
  // Starting from the held state means that a control already down is no change for this action,
  // so the rest of that hold raises no started. The loop also gives bindingHeld one entry per
  // binding.
  for (const Binding& binding : bindings) bindingHeld.push_back(d.held[binding.control.Index()]);
  virtualHeld = d.scriptedHeld.count(name) > 0;
}

// Tokens start at 1, so the 0 returned for an empty callback never matches a subscriber. One
// counter serves all three phases of the action.
int InputAction::Subscribe(ActionPhase phase, ActionCallback callback) {
  if (!callback) return 0;
  SubscribersOf(phase).push_back({nextToken, std::move(callback)});
  return nextToken++;
}

// Searches only the list of the given phase, so the phase must be the one the token was subscribed
// with.
void InputAction::Unsubscribe(ActionPhase phase, int token) {
  auto& list = SubscribersOf(phase);
  list.erase(
      std::remove_if(list.begin(), list.end(), [token](const Subscriber& s) { return s.token == token; }),
      list.end());
}

// Ignores whether the copy is enabled, because the dispatcher tracks holds for disabled copies as
// well.
bool InputAction::Held() const {
  return virtualHeld || std::find(bindingHeld.begin(), bindingHeld.end(), true) != bindingHeld.end();
}

bool InputAction::IsPressed() const {
  return owner.Enabled() && Held();
}

bool InputAction::WasPressedThisFrame() const {
  // The frame mark is not cleared on release, so a press and release within one frame still count
  // as pressed. Its initial value is the largest possible number, which stands for never started.
  return startedFrame == Input::FrameNumber();
}

// Updates each binding to this control and compares the hold before and after. With bindings j and
// buttonWest: j down gives Started, buttonWest down gives None, j up gives None, and buttonWest up
// gives Canceled.
InputAction::Change InputAction::SetControl(Control control, bool down) {
  const bool wasHeld = Held();
  for (std::size_t i = 0; i < bindings.size(); ++i)
    if (bindings[i].control == control) bindingHeld[i] = down;
  return Settle(wasHeld);
}

InputAction::Change InputAction::SetVirtual(bool down) {
  const bool wasHeld = Held();
  virtualHeld = down;
  return Settle(wasHeld);
}

InputAction::Change InputAction::Settle(bool wasHeld) {
  const bool held = Held();
  if (held == wasHeld) return Change::None;
  return held ? Change::Started : Change::Canceled;
}

// ---- ActionMap ----

ActionMap::ActionMap(const ActionMapDefinition& definition)
    : name(definition.name), serial(D().nextSerial++) {
  // Each action is a separate heap object, so its address and its reference to the owner stay
  // fixed for the life of the map.
  for (const ActionDefinition& action : definition.actions)
    actions.push_back(std::make_unique<InputAction>(InputAction::Key{}, action, *this));
  // Registers only after the actions exist, so the dispatcher never meets a half-built copy.
  D().live.push_back(this);
}

ActionMap::~ActionMap() {
  auto& live = D().live;
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

InputAction* ActionMap::FindAction(std::string_view actionName) {
  for (auto& action : actions)
    if (action->name == actionName) return action.get();
  return nullptr;
}

// Serials are not reused, so a destroyed copy gives nullptr even if a new one now occupies the
// same address. A stored pointer could not tell the two apart.
ActionMap* ActionMap::FindLive(std::uint64_t serial) {
  for (ActionMap* map : D().live)
    if (map->serial == serial) return map;
  return nullptr;
}

void ActionMap::DispatchAll() {
  Dispatcher& d = D();
  const std::uint64_t frame = Input::FrameNumber();
  // Input empties its event list for each new frame, so the count starts over. A second call in
  // the same frame resumes behind the events already taken.
  if (d.consumedFrame != frame) {
    d.consumedFrame = frame;
    d.consumedCount = 0;
  }
  // Copies, because callbacks may inject more; what they add waits for the next call.
  const std::vector<ControlEvent>& all = Input::FrameEvents();
  const std::size_t base = std::min(d.consumedCount, all.size());
  const std::vector<ControlEvent> events(all.begin() + static_cast<std::ptrdiff_t>(base), all.end());
  // Marked as taken before any callback runs, so a nested or later call in this frame starts with
  // the events added since.
  d.consumedCount = all.size();
  const std::vector<PendingPress> pending = std::move(d.pending);
  d.pending.clear();

  // A press queued in an earlier frame came before all of this frame's events.
  auto positionOf = [&](const PendingPress& p) { return p.frame == frame ? p.position : base; };
  // Presses are stored in the order they were queued, so their positions never decrease and one
  // forward index is enough.
  std::size_t next = 0;
  auto deliverPendingUpTo = [&](std::size_t position) {
    for (; next < pending.size() && positionOf(pending[next]) <= position; ++next)
      Deliver({true, Control{}, pending[next].action, pending[next].down});
  };
  for (std::size_t i = 0; i < events.size(); ++i) {
    // A press at position p saw p events before it, so it goes out ahead of the event with index
    // p. With base 0 and position 2, it follows events[1] and precedes events[2].
    deliverPendingUpTo(base + i);
    Deliver({false, events[i].control, {}, events[i].down});
  }
  // The largest possible position flushes the presses queued after the last event, or all of them
  // when there were no events.
  deliverPendingUpTo(~std::size_t{0});
}

// The name is not checked. If no live copy has such an action, the press still enters
// scriptedHeld, so a copy created before the release starts with it held.
void ActionMap::InjectAction(const std::string& actionName, bool down) {
  D().pending.push_back({actionName, down, Input::FrameNumber(), Input::FrameEvents().size()});
}

void ActionMap::ResetDispatch() {
  Dispatcher& d = D();
  d.pending.clear();
  d.held.assign(kControlCount, false);
  d.scriptedHeld.clear();
  d.consumedFrame = Input::FrameNumber();
  // Skips events already recorded in this frame, so the next dispatch does not bring back what was
  // just forgotten. Subscriptions and enabled flags stay as they are, and no canceled is raised.
  d.consumedCount = Input::FrameEvents().size();
  for (ActionMap* map : d.live) {
    for (auto& action : map->actions) {
      action->bindingHeld.assign(action->bindings.size(), false);
      action->virtualHeld = false;
      action->startRaised = false;
    }
  }
}

bool ActionMap::AnyActionHeld() {
  for (const ActionMap* map : D().live)
    for (const auto& action : map->actions)
      if (action->Held()) return true;
  return false;
}

void ActionMap::SetHeldObserver(HeldObserver observer) {
  D().heldObserver = std::move(observer);
}

// Deliver has already stored the new state of `control`, so the check looks only at other
// controls. If Melee is bound to j and buttonWest, pressing both and then releasing both reports
// it down once, at the first press, and up once, at the last release.
void ActionMap::ReportHeldChanges(Control control, bool down) {
  const Dispatcher& d = D();
  std::vector<std::string_view> names;  // of the actions bound to `control`, once each
  for (const ActionMap* map : d.live)
    for (const auto& action : map->actions)
      for (const Binding& binding : action->bindings)
        if (binding.control == control && std::find(names.begin(), names.end(), action->name) == names.end())
          names.push_back(action->name);
  auto heldByAnother = [&](std::string_view actionName) {
    for (const ActionMap* map : d.live)
      for (const auto& action : map->actions)
        if (action->name == actionName)
          for (const Binding& binding : action->bindings)
            if (binding.control != control && d.held[binding.control.Index()]) return true;
    return false;
  };
  // The views point into live actions: the observer only takes notes and destroys no copy.
  for (std::string_view actionName : names)
    if (!heldByAnother(actionName)) d.heldObserver(std::string(actionName), down);
}

// Updates the shared held state before any copy hears the item, so a copy created by a callback
// starts with this change included. The held observer also runs before the action callbacks.
void ActionMap::Deliver(const Item& item) {
  Dispatcher& d = D();
  if (!item.scripted) {
    const bool changed = d.held[item.control.Index()] != item.down;
    d.held[item.control.Index()] = item.down;
    if (changed && d.heldObserver) ReportHeldChanges(item.control, item.down);
  } else if (item.down) {
    d.scriptedHeld.insert(item.action);
  } else {
    d.scriptedHeld.erase(item.action);
  }
  // The list is fixed before the first callback. A copy created during this item is left out,
  // which is right because it already started from the updated state.
  std::vector<std::uint64_t> serials;
  for (const ActionMap* map : d.live) serials.push_back(map->serial);
  for (std::uint64_t serial : serials) DeliverToCopy(serial, item);
}

void ActionMap::DeliverToCopy(std::uint64_t serial, const Item& item) {
  ActionMap* map = FindLive(serial);
  const std::size_t count = map ? map->actions.size() : 0;
  for (std::size_t i = 0; i < count; ++i) {
    // A callback of an earlier action may have destroyed this copy.
    if (!(map = FindLive(serial))) return;
    InputAction& action = *map->actions[i];
    InputAction::Change change = InputAction::Change::None;
    // Updates the hold even when the copy is disabled. This keeps it in step with the devices, so
    // enabling it halfway through a hold does not look like a new press.
    if (!item.scripted)
      change = action.SetControl(item.control, item.down);
    else if (action.name == item.action)
      change = action.SetVirtual(item.down);

    if (change == InputAction::Change::Started && map->enabled) {
      // Both fields are set before the callbacks, which may destroy the copy and `action` with it.
      // Nothing below uses `action` after a Raise.
      action.startRaised = true;
      action.startedFrame = Input::FrameNumber();
      Raise(serial, i, ActionPhase::Started, item);
      Raise(serial, i, ActionPhase::Performed, item);
    } else if (change == InputAction::Change::Canceled && action.startRaised) {
      // Cleared even while disabled, so that this release settles the hold and a later one cannot
      // raise a second canceled for it.
      action.startRaised = false;
      if (map->enabled) Raise(serial, i, ActionPhase::Canceled, item);
    }
  }
}

void ActionMap::Raise(std::uint64_t serial, std::size_t actionIndex, ActionPhase phase, const Item& item) {
  ActionMap* map = FindLive(serial);
  if (!map) return;
  // Collects tokens first, because callbacks may change the list while it is being walked. Those
  // added meanwhile are not in this round.
  std::vector<int> tokens;
  for (const auto& subscriber : map->actions[actionIndex]->SubscribersOf(phase))
    tokens.push_back(subscriber.token);
  for (int token : tokens) {
    map = FindLive(serial);
    // Checked before each callback, so one that disables or destroys the copy silences the
    // remaining ones.
    if (!map || !map->enabled) return;
    InputAction& action = *map->actions[actionIndex];
    const auto& list = action.SubscribersOf(phase);
    auto it = std::find_if(list.begin(), list.end(), [token](const auto& s) { return s.token == token; });
    // An earlier callback in this round unsubscribed this one.
    if (it == list.end()) continue;
    const ActionCallback callback = it->callback;  // the call may unsubscribe it
    CallbackContext context{&action, phase, std::nullopt};
    if (!item.scripted) context.control = item.control;
    callback(context);
  }
}

}  // namespace engine
