/*
 * Turns an embedded JSON text into live input actions with named access, lookups and callbacks.
 * The constructor parses the text, instantiates its map and has BindActionFields store the actions
 * in members through the Slots table. The same table drives adding and removing callbacks, so an
 * action, its member, its handler and its tokens stay matched by row. When the text cannot be
 * used, the error is logged and the action list stays empty, so lookups find nothing and Enable
 * and Disable do nothing.
 */
#include "input/GameplayControl.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "engine/base/Log.h"

// Action names here have to match the names in Slots, spaces included as in "Power Skill"; for a
// name that is not found, BindActionFields logs an error and leaves the member null.
const char* const GameplayControl::kDefinitionText = R"json({
  "maps": [{
    "name": "PlayerControl",
    "actions": [
      {"name": "Melee", "type": "Button", "bindings": ["<Keyboard>/j", "<Gamepad>/buttonWest"]},
      {"name": "Jump", "type": "Button", "bindings": ["<Keyboard>/space", "<Gamepad>/buttonSouth"]},
      {"name": "Dash", "type": "Button", "bindings": ["<Keyboard>/l", "<Gamepad>/rightShoulder"]},
      {"name": "Throw", "type": "Button", "bindings": ["<Keyboard>/k", "<Gamepad>/buttonNorth"]},
      {"name": "Hide", "type": "Button", "bindings": ["<Keyboard>/h", "<Gamepad>/leftShoulder"]},
      {"name": "Power Skill", "type": "Button", "bindings": ["<Keyboard>/p", "<Gamepad>/rightTrigger"]},
      {"name": "D Left", "type": "Button", "bindings": ["<Keyboard>/a", "<Gamepad>/leftStick/left"]},
      {"name": "D Right", "type": "Button", "bindings": ["<Keyboard>/d", "<Gamepad>/leftStick/right"]},
      {"name": "D Up", "type": "Button", "bindings": ["<Keyboard>/w"]},
      {"name": "D Down", "type": "Button", "bindings": ["<Keyboard>/s"]},
      {"name": "Pause", "type": "Button", "bindings": ["<Keyboard>/escape", "<Gamepad>/start"]},
      {"name": "Block", "type": "Button", "bindings": ["<Keyboard>/n"]}
    ]
  }]
})json";

namespace {

constexpr const char* kMapName = "PlayerControl";
constexpr const char* kTextName = "GameplayControl map text";

using Handler = void (IPlayerControlActions::*)(const engine::CallbackContext&);

constexpr engine::ActionPhase kPhases[] = {engine::ActionPhase::Started, engine::ActionPhase::Performed,
                                           engine::ActionPhase::Canceled};

// Compares without regard to letter case. Passing both ends makes texts of different length
// unequal instead of reading past the shorter one, and the cast is needed because tolower is
// undefined for negative char values.
bool SameText(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

// A path matches a mask path when both name the same control, or (for unknown paths) read the same.
bool SamePath(std::string_view maskPath, std::string_view path) {
  // An empty mask path accepts any binding, so a mask can select by action alone.
  if (maskPath.empty()) return true;
  std::optional<engine::Control> a = engine::ParseControlPath(maskPath);
  std::optional<engine::Control> b = engine::ParseControlPath(path);
  if (a && b) return *a == *b;
  return SameText(maskPath, path);
}

}  // namespace

// One row ties an action's name in the JSON to the member that holds it and the interface method
// that hears it.
struct GameplayControl::ActionSlot {
  const char* name;
  engine::InputAction* GameplayControl::*field;
  Handler handler;
};

// The row number is also the first index into m_callbackTokens. A new action needs a row here, an
// entry in the JSON and a higher kActionCount; a count above the number of rows would leave rows
// with null names at the end.
const GameplayControl::ActionSlot* GameplayControl::Slots() {
  static const ActionSlot slots[kActionCount] = {
      {"Melee", &GameplayControl::m_PlayerControl_Melee, &IPlayerControlActions::OnMelee},
      {"Jump", &GameplayControl::m_PlayerControl_Jump, &IPlayerControlActions::OnJump},
      {"Dash", &GameplayControl::m_PlayerControl_Dash, &IPlayerControlActions::OnDash},
      {"Throw", &GameplayControl::m_PlayerControl_Throw, &IPlayerControlActions::OnThrow},
      {"Hide", &GameplayControl::m_PlayerControl_Hide, &IPlayerControlActions::OnHide},
      {"Power Skill", &GameplayControl::m_PlayerControl_PowerSkill, &IPlayerControlActions::OnPowerSkill},
      {"D Left", &GameplayControl::m_PlayerControl_DLeft, &IPlayerControlActions::OnDLeft},
      {"D Right", &GameplayControl::m_PlayerControl_DRight, &IPlayerControlActions::OnDRight},
      {"D Up", &GameplayControl::m_PlayerControl_DUp, &IPlayerControlActions::OnDUp},
      {"D Down", &GameplayControl::m_PlayerControl_DDown, &IPlayerControlActions::OnDDown},
      {"Pause", &GameplayControl::m_PlayerControl_Pause, &IPlayerControlActions::OnPause},
      {"Block", &GameplayControl::m_PlayerControl_Block, &IPlayerControlActions::OnBlock},
  };
  return slots;
}

// Builds a temporary wrapper just to read the parsed asset, and copies the names because that
// asset is gone on return. The list is empty when the text did not parse.
std::vector<std::string> GameplayControl::ActionNames() {
  std::vector<std::string> names;
  GameplayControl controls;
  if (const engine::ActionMapAsset* parsed = controls.asset())
    for (const auto& map : parsed->Maps())
      for (const auto& action : map.actions) names.push_back(action.name);
  return names;
}

GameplayControl::GameplayControl() {
  // With exceptions off, bad text yields a discarded value, tested next, instead of a throw out of
  // the constructor.
  nlohmann::json text = nlohmann::json::parse(kDefinitionText, nullptr, /*allow_exceptions=*/false);
  if (text.is_discarded()) {
    engine::Log::Error(std::string(kTextName) + ": not valid JSON");
    return;
  }
  std::string error;
  std::optional<engine::ActionMapAsset> parsed = engine::ActionMapAsset::Parse(text, kTextName, error);
  if (!parsed) {
    engine::Log::Error(error);
    return;
  }
  m_asset = std::make_unique<engine::ActionMapAsset>(std::move(*parsed));
  m_PlayerControl = m_asset->Instantiate(kMapName);
  if (!m_PlayerControl) {
    engine::Log::Error(std::string(kTextName) + ": no map \"" + kMapName + "\"");
    return;
  }
  BindActionFields();
}

GameplayControl::~GameplayControl() {
  Dispose();
}

void GameplayControl::BindActionFields() {
  // m_actions holds plain pointers to the map's actions in the map's own order. The lookups and
  // bindings() walk this list, while the named members are filled from the table below.
  for (std::size_t i = 0; i < m_PlayerControl->ActionCount(); ++i)
    m_actions.push_back(&m_PlayerControl->ActionAt(i));
  for (std::size_t i = 0; i < kActionCount; ++i) {
    const ActionSlot& slot = Slots()[i];
    this->*slot.field = m_PlayerControl->FindAction(slot.name);
    if (!(this->*slot.field))
      engine::Log::Error(std::string(kTextName) + ": map \"" + kMapName + "\" has no action \"" + slot.name +
                         "\"");
  }
}

// The order matters: RemoveCallbacks reaches the actions through the named members, so it runs
// before they are cleared, and the pointers go before the map they point into. A second run finds
// null members and zero tokens, so the destructor may follow an explicit Dispose.
void GameplayControl::Dispose() {
  RemoveCallbacks();
  m_PlayerControlActionsCallbackInterface = nullptr;
  for (std::size_t i = 0; i < kActionCount; ++i) this->*Slots()[i].field = nullptr;
  m_actions.clear();
  m_PlayerControl.reset();
  m_asset.reset();
}

void GameplayControl::SetBindingMask(std::optional<ActionBinding> mask) {
  // A mask with both parts empty would match every binding anyway, so it is stored without a
  // warning.
  if (mask && (!mask->action.empty() || !mask->path.empty()))
    engine::Log::Warning("GameplayControl: binding masks are not supported; every binding stays active");
  m_bindingMask = std::move(mask);
}

void GameplayControl::SetDevices(std::optional<std::vector<std::string>> deviceNames) {
  if (deviceNames && !deviceNames->empty())
    engine::Log::Warning("GameplayControl: device lists are not supported; every device stays heard");
  m_devices = std::move(deviceNames);
}

std::vector<ActionBinding> GameplayControl::bindings() const {
  std::vector<ActionBinding> all;
  for (const engine::InputAction* action : m_actions)
    for (const engine::Binding& binding : action->bindings) all.push_back({action->name, binding.path});
  return all;
}

// Compares addresses, not names: the "Jump" action of another GameplayControl is not contained in
// this one.
bool GameplayControl::Contains(const engine::InputAction* action) const {
  return action && std::find(m_actions.begin(), m_actions.end(), action) != m_actions.end();
}

engine::InputAction* GameplayControl::FindAction(std::string_view nameOrId, bool throwIfNotFound) const {
  std::string_view name = nameOrId;
  // Only this map's own name is stripped, in any letter case: "playercontrol/jump" looks for
  // "jump", while "Other/Jump" stays whole and matches no action.
  if (auto slash = name.find('/');
      slash != std::string_view::npos && SameText(name.substr(0, slash), kMapName))
    name.remove_prefix(slash + 1);
  for (engine::InputAction* action : m_actions)
    if (SameText(action->name, name)) return action;
  // A miss returns nullptr either way; the flag only adds an error to the log.
  if (throwIfNotFound)
    engine::Log::Error("GameplayControl: no action \"" + std::string(nameOrId) + "\" in map \"" + kMapName +
                       "\"");
  return nullptr;
}

// Returns the position within the found action's own bindings, not within the whole map. A mask of
// action "Jump" and path "<Gamepad>/buttonSouth" sets action to Jump and returns 1. The first
// match in map order wins; without one, action becomes null and the result is -1.
int GameplayControl::FindBinding(const ActionBinding& mask, engine::InputAction*& action) const {
  for (engine::InputAction* candidate : m_actions) {
    if (!mask.action.empty() && !SameText(mask.action, candidate->name)) continue;
    for (std::size_t i = 0; i < candidate->bindings.size(); ++i) {
      if (!SamePath(mask.path, candidate->bindings[i].path)) continue;
      action = candidate;
      return static_cast<int>(i);
    }
  }
  action = nullptr;
  return -1;
}

void GameplayControl::Enable() {
  if (m_PlayerControl) m_PlayerControl->Enable();
}

void GameplayControl::Disable() {
  if (m_PlayerControl) m_PlayerControl->Disable();
}

void GameplayControl::RemoveCallbacks() {
  for (std::size_t i = 0; i < kActionCount; ++i) {
    engine::InputAction* action = this->*Slots()[i].field;
    for (std::size_t p = 0; p < 3; ++p) {
      // A token of 0 means nothing is subscribed for that phase. Zeroing each token after use
      // keeps a later call from unsubscribing twice.
      if (action && m_callbackTokens[i][p]) action->Unsubscribe(kPhases[p], m_callbackTokens[i][p]);
      m_callbackTokens[i][p] = 0;
    }
  }
}

// Subscribes one handler to all three phases of its action. The lambdas hold a reference to the
// instance, so it must stay alive until SetCallbacks replaces or clears it, or Dispose runs.
void GameplayControl::AddCallbacks(IPlayerControlActions& instance) {
  for (std::size_t i = 0; i < kActionCount; ++i) {
    engine::InputAction* action = this->*Slots()[i].field;
    if (!action) continue;
    const Handler handler = Slots()[i].handler;
    for (std::size_t p = 0; p < 3; ++p) {
      m_callbackTokens[i][p] = action->Subscribe(
          kPhases[p],
          [&instance, handler](const engine::CallbackContext& context) { (instance.*handler)(context); });
    }
  }
}

// ---- PlayerControlActions ----

void GameplayControl::PlayerControlActions::Enable() const {
  if (engine::ActionMap* map = Get()) map->Enable();
}

void GameplayControl::PlayerControlActions::Disable() const {
  if (engine::ActionMap* map = Get()) map->Disable();
}

bool GameplayControl::PlayerControlActions::enabled() const {
  const engine::ActionMap* map = Get();
  // Without a map this reads as disabled.
  return map && map->Enabled();
}

void GameplayControl::PlayerControlActions::SetCallbacks(IPlayerControlActions* instance) const {
  // Removal has to come first: AddCallbacks overwrites the tokens, and the earlier subscriptions
  // could then no longer be undone. Passing nullptr just stops the callbacks.
  m_Wrapper->RemoveCallbacks();
  m_Wrapper->m_PlayerControlActionsCallbackInterface = instance;
  if (instance) m_Wrapper->AddCallbacks(*instance);
}
