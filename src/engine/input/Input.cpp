/*
 * Tracks keyboard and gamepad state and records each change as an event of the current frame.
 * BeginFrame clears the per-frame data, then HandleEvent or the Inject functions feed changes
 * through SetKey and SetPadControl, which drop anything that changes nothing. Held state lasts
 * across frames, while the went-down and went-up flags and the event list last for one. All pads
 * are merged, so a gamepad control counts as held while at least one pad holds it. Control paths,
 * as used in action map files, are translated to controls and back by tables.
 */
#include "engine/input/Input.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <memory>
#include <utility>

#include "engine/base/Log.h"

namespace engine {
namespace {

// ---- Control paths ----

constexpr std::string_view kKeyboardPrefix = "<Keyboard>/";
constexpr std::string_view kGamepadPrefix = "<Gamepad>/";

struct KeyName {
  std::string name;
  SDL_Scancode key;
};

// The table is built once and serves both directions, ParseControlPath and ControlPath. Adding a
// key here makes it known to both.
const std::vector<KeyName>& KeyNames() {
  static const std::vector<KeyName> names = [] {
    std::vector<KeyName> list;
    list.reserve(64);
    // Relies on SDL numbering the letter scancodes in a row, so i = 2 gives "c" and
    // SDL_SCANCODE_C.
    for (int i = 0; i < 26; ++i)
      list.push_back({std::string(1, char('a' + i)), SDL_Scancode(SDL_SCANCODE_A + i)});
    // Zero stands apart because SDL's scancodes follow the keyboard row, where 0 comes after 9.
    // The loop below can then count up from SDL_SCANCODE_1.
    list.push_back({"0", SDL_SCANCODE_0});
    for (int i = 1; i <= 9; ++i) list.push_back({std::to_string(i), SDL_Scancode(SDL_SCANCODE_1 + i - 1)});
    for (int i = 1; i <= 12; ++i)
      list.push_back({"f" + std::to_string(i), SDL_Scancode(SDL_SCANCODE_F1 + i - 1)});
    const std::pair<const char*, SDL_Scancode> named[] = {
        {"space", SDL_SCANCODE_SPACE},
        {"escape", SDL_SCANCODE_ESCAPE},
        {"enter", SDL_SCANCODE_RETURN},
        {"tab", SDL_SCANCODE_TAB},
        {"backspace", SDL_SCANCODE_BACKSPACE},
        {"delete", SDL_SCANCODE_DELETE},
        {"insert", SDL_SCANCODE_INSERT},
        {"home", SDL_SCANCODE_HOME},
        {"end", SDL_SCANCODE_END},
        {"pageUp", SDL_SCANCODE_PAGEUP},
        {"pageDown", SDL_SCANCODE_PAGEDOWN},
        {"leftShift", SDL_SCANCODE_LSHIFT},
        {"rightShift", SDL_SCANCODE_RSHIFT},
        {"leftCtrl", SDL_SCANCODE_LCTRL},
        {"rightCtrl", SDL_SCANCODE_RCTRL},
        {"leftAlt", SDL_SCANCODE_LALT},
        {"rightAlt", SDL_SCANCODE_RALT},
        {"upArrow", SDL_SCANCODE_UP},
        {"downArrow", SDL_SCANCODE_DOWN},
        {"leftArrow", SDL_SCANCODE_LEFT},
        {"rightArrow", SDL_SCANCODE_RIGHT},
        {"minus", SDL_SCANCODE_MINUS},
        {"equals", SDL_SCANCODE_EQUALS},
        {"comma", SDL_SCANCODE_COMMA},
        {"period", SDL_SCANCODE_PERIOD},
        {"slash", SDL_SCANCODE_SLASH},
        {"backslash", SDL_SCANCODE_BACKSLASH},
        {"semicolon", SDL_SCANCODE_SEMICOLON},
        {"quote", SDL_SCANCODE_APOSTROPHE},
        {"backquote", SDL_SCANCODE_GRAVE},
        {"leftBracket", SDL_SCANCODE_LEFTBRACKET},
        {"rightBracket", SDL_SCANCODE_RIGHTBRACKET},
    };
    for (const auto& [name, key] : named) list.push_back({name, key});
    return list;
  }();
  return names;
}

// Indexed by GamepadControl.
constexpr std::array<std::string_view, kGamepadControlCount> kPadNames = {
    "buttonSouth",     "buttonEast",       "buttonWest",      "buttonNorth",     "select",
    "start",           "leftStickPress",   "rightStickPress", "leftShoulder",    "rightShoulder",
    "dpad/up",         "dpad/down",        "dpad/left",       "dpad/right",      "leftTrigger",
    "rightTrigger",    "leftStick/left",   "leftStick/right", "leftStick/up",    "leftStick/down",
    "rightStick/left", "rightStick/right", "rightStick/up",   "rightStick/down",
};

bool EqualsNoCase(std::string_view a, std::string_view b) {
  // Sizes are compared first, so std::equal cannot run past the end of `b`. The casts are needed
  // because tolower is undefined for negative char values.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

// ---- Device state ----

struct ControllerCloser {
  void operator()(SDL_GameController* controller) const {
    // After SDL_Quit the handle is already gone.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_GameControllerClose(controller);
  }
};

// What one pad holds. It is kept apart from the merged count in State so that a disconnecting pad
// takes back only its own share.
struct PadState {
  std::unique_ptr<SDL_GameController, ControllerCloser> handle;  // empty for injected pads
  std::array<bool, kGamepadControlCount> held{};
};

struct State {
  // keyHeld persists until the release; the other two mark changes of the current frame. Both
  // marks can be set at once when a key is tapped within a frame.
  std::array<bool, SDL_NUM_SCANCODES> keyHeld{}, keyWentDown{}, keyWentUp{};
  std::array<int, kGamepadControlCount> padHolders{};  // how many pads hold each control
  std::array<bool, kGamepadControlCount> padWentDown{}, padWentUp{};
  std::map<SDL_JoystickID, PadState> pads;
  // Changes of the current frame in the order they happened, which the flags alone cannot tell.
  std::vector<ControlEvent> events;
  std::uint64_t frame = 0;
  InputDevice lastUsed = InputDevice::None;
};

State& S() {
  static State state;
  return state;
}

// Guards the indexing of the key arrays, so an out-of-range scancode reads as not held and is
// ignored when set.
bool ValidKey(SDL_Scancode key) {
  return key > SDL_SCANCODE_UNKNOWN && key < SDL_NUM_SCANCODES;
}

void SetKey(SDL_Scancode key, bool down) {
  State& s = S();
  // Only real changes pass, so a repeated down or an up without a down leaves no event and no
  // flag.
  if (!ValidKey(key) || s.keyHeld[key] == down) return;
  s.keyHeld[key] = down;
  (down ? s.keyWentDown : s.keyWentUp)[key] = true;
  // Releases do not count as use, so letting go of a key after a touch does not switch the device
  // back.
  if (down) s.lastUsed = InputDevice::KeyboardOrGamepad;
  s.events.push_back({Control::Key(key), down});
}

// Merges pads by counting holders. If two pads press buttonSouth, the count goes 0, 1, 2 and only
// the first step records a down; on release it goes 2, 1, 0 and only the last step records an up.
void SetPadControl(PadState& pad, GamepadControl control, bool down) {
  const int i = static_cast<int>(control);
  // Without this check a repeated report from one pad would be counted twice, and the control
  // would stay held after its release.
  if (pad.held[i] == down) return;
  pad.held[i] = down;
  State& s = S();
  const bool wasHeld = s.padHolders[i] > 0;
  s.padHolders[i] += down ? 1 : -1;
  // Another pad still holds the control, or already did, so the merged state has not changed and
  // nothing is recorded.
  if (wasHeld == (s.padHolders[i] > 0)) return;
  (down ? s.padWentDown : s.padWentUp)[i] = true;
  if (down) s.lastUsed = InputDevice::KeyboardOrGamepad;
  s.events.push_back({Control::Pad(control), down});
}

// Maps SDL's letter names to positions, so A is the south button. Buttons without a counterpart
// give nullopt and are ignored by the caller.
std::optional<GamepadControl> FromSdlButton(SDL_GameControllerButton button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return GamepadControl::ButtonSouth;
    case SDL_CONTROLLER_BUTTON_B:
      return GamepadControl::ButtonEast;
    case SDL_CONTROLLER_BUTTON_X:
      return GamepadControl::ButtonWest;
    case SDL_CONTROLLER_BUTTON_Y:
      return GamepadControl::ButtonNorth;
    case SDL_CONTROLLER_BUTTON_BACK:
      return GamepadControl::Select;
    case SDL_CONTROLLER_BUTTON_START:
      return GamepadControl::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
      return GamepadControl::LeftStickPress;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
      return GamepadControl::RightStickPress;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return GamepadControl::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return GamepadControl::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return GamepadControl::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return GamepadControl::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return GamepadControl::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return GamepadControl::DpadRight;
    default:
      return std::nullopt;
  }
}

// Digital state of one axis direction with hysteresis. `amount` is how far the axis points that way (0..1).
void UpdateDirection(PadState& pad, GamepadControl control, float amount) {
  const bool held = pad.held[static_cast<int>(control)];
  // A held direction is judged by the release threshold and a free one by the press threshold. In
  // between, the direction keeps its state, so a stick resting near one limit does not flicker.
  // Both limits count as held when met exactly.
  const bool down = held ? amount >= Input::kAxisReleaseThreshold : amount >= Input::kAxisPressThreshold;
  SetPadControl(pad, control, down);
}

// A stick axis drives two opposite directions. The one the stick leaves is updated first, so a flick from
// left to right reports left up before right down.
void UpdateStickAxis(PadState& pad, GamepadControl negative, GamepadControl positive, float value) {
  // Each direction gets the amount by which the stick points its way. A value of -0.8 passes -0.8
  // to the positive side, which releases it, and 0.8 to the negative side.
  if (value < 0) {
    UpdateDirection(pad, positive, value);
    UpdateDirection(pad, negative, -value);
  } else {
    UpdateDirection(pad, negative, -value);
    UpdateDirection(pad, positive, value);
  }
}

void SetAxis(PadState& pad, SDL_GameControllerAxis axis, float value) {
  // Injected values may lie outside the range, whereas those from SDL have already been scaled by
  // AxisValue.
  value = std::clamp(value, -1.0f, 1.0f);
  using G = GamepadControl;
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      UpdateStickAxis(pad, G::LeftStickLeft, G::LeftStickRight, value);
      break;
    case SDL_CONTROLLER_AXIS_LEFTY:
      // SDL's vertical axes grow downwards, so up is the negative direction here and for the right
      // stick.
      UpdateStickAxis(pad, G::LeftStickUp, G::LeftStickDown, value);
      break;
    case SDL_CONTROLLER_AXIS_RIGHTX:
      UpdateStickAxis(pad, G::RightStickLeft, G::RightStickRight, value);
      break;
    case SDL_CONTROLLER_AXIS_RIGHTY:
      UpdateStickAxis(pad, G::RightStickUp, G::RightStickDown, value);
      break;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
      // A trigger moves one way from rest, so it needs a single direction and no opposite.
      UpdateDirection(pad, G::LeftTrigger, value);
      break;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
      UpdateDirection(pad, G::RightTrigger, value);
      break;
    default:
      break;
  }
}

void ReleasePad(PadState& pad) {
  // Goes through SetPadControl so that the holder counts drop and up events are recorded. Controls
  // that another pad still holds stay down.
  for (int i = 0; i < kGamepadControlCount; ++i) SetPadControl(pad, GamepadControl(i), false);
}

void OpenPad(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  // Owned from the start, so each return below closes the handle unless it has been moved into the
  // pad.
  std::unique_ptr<SDL_GameController, ControllerCloser> handle(SDL_GameControllerOpen(deviceIndex));
  if (!handle) {
    Log::Warning(std::string("gamepad ") + std::to_string(deviceIndex) +
                 " could not be opened: " + SDL_GetError());
    return;
  }
  // The device index is valid only for opening. Later SDL events name the pad by its instance id,
  // so that is the map key.
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(handle.get()));
  PadState& pad = S().pads[id];
  if (pad.handle) return;  // already open: SDL counted this open, and the closer balances it
  pad.handle = std::move(handle);
  // SDL may return null when it knows no name for the controller.
  const char* name = SDL_GameControllerName(pad.handle.get());
  Log::Info(std::string("gamepad connected: ") + (name ? name : "unnamed"));
}

void ClosePad(SDL_JoystickID id) {
  auto it = S().pads.find(id);
  if (it == S().pads.end()) return;
  // Must come before the erase: the pad's record of what it holds is needed to lower the shared
  // counts, and without that its buttons would stay held for good.
  ReleasePad(it->second);
  S().pads.erase(it);
  Log::Info("gamepad disconnected");
}

float AxisValue(Sint16 raw) {
  // The raw range is uneven. 32767 gives exactly 1, while -32768 gives slightly less than -1 and
  // is raised to -1.
  return std::max(-1.0f, raw / 32767.0f);
}

}  // namespace

// Ignores case in both the prefix and the name, so "<keyboard>/PAGEUP" finds the pageUp key. An
// unknown prefix or name gives nullopt.
std::optional<Control> ParseControlPath(std::string_view path) {
  if (StartsWithNoCase(path, kKeyboardPrefix)) {
    const std::string_view name = path.substr(kKeyboardPrefix.size());
    for (const KeyName& key : KeyNames())
      if (EqualsNoCase(name, key.name)) return Control::Key(key.key);
    return std::nullopt;
  }
  if (StartsWithNoCase(path, kGamepadPrefix)) {
    // The rest of the path is compared as a whole, so names that contain a slash, such as
    // "dpad/up", need no further splitting.
    const std::string_view name = path.substr(kGamepadPrefix.size());
    for (int i = 0; i < kGamepadControlCount; ++i)
      if (EqualsNoCase(name, kPadNames[i])) return Control::Pad(GamepadControl(i));
  }
  return std::nullopt;
}

std::string ControlPath(Control control) {
  // Appended piece by piece: GCC 12 warns wrongly about operator+ on short strings here.
  std::string path;
  if (control.device == Control::Device::Gamepad) {
    path.append(kGamepadPrefix).append(kPadNames[static_cast<int>(control.pad)]);
    return path;
  }
  path.append(kKeyboardPrefix);
  for (const KeyName& key : KeyNames())
    if (key.key == control.key) return path.append(key.name);
  // A key outside the table still gets a readable, distinct path: caps lock gives
  // "<Keyboard>/scancode57". ParseControlPath does not accept this form.
  return path.append("scancode").append(std::to_string(static_cast<int>(control.key)));
}

// Belongs before the frame's events are handled, since it discards the flags and events gathered
// so far. Held state is left alone. The new frame number also tells ActionMap::DispatchAll to
// count events from zero again.
void Input::BeginFrame() {
  State& s = S();
  s.keyWentDown.fill(false);
  s.keyWentUp.fill(false);
  s.padWentDown.fill(false);
  s.padWentUp.fill(false);
  s.events.clear();
  ++s.frame;
}

void Input::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // Auto-repeat is dropped here, not just by SetKey. After a Reset the key no longer counts as
      // held, so a repeat would otherwise look like a new press.
      if (event.key.repeat == 0) SetKey(event.key.keysym.scancode, event.type == SDL_KEYDOWN);
      break;
    case SDL_CONTROLLERDEVICEADDED:
      // For an added device `which` is a device index; for the other controller events it is the
      // instance id.
      OpenPad(event.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      ClosePad(event.cdevice.which);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      // Real buttons and axes take the same path as injected ones, so both behave alike from here
      // on.
      InjectGamepadButton(SDL_GameControllerButton(event.cbutton.button),
                          event.type == SDL_CONTROLLERBUTTONDOWN, event.cbutton.which);
      break;
    case SDL_CONTROLLERAXISMOTION:
      InjectGamepadAxis(SDL_GameControllerAxis(event.caxis.axis), AxisValue(event.caxis.value),
                        event.caxis.which);
      break;
    default:
      break;
  }
}

bool Input::GetKey(SDL_Scancode key) {
  return ValidKey(key) && S().keyHeld[key];
}
bool Input::GetKeyDown(SDL_Scancode key) {
  return ValidKey(key) && S().keyWentDown[key];
}
bool Input::GetKeyUp(SDL_Scancode key) {
  return ValidKey(key) && S().keyWentUp[key];
}

bool Input::AnyKey() {
  const State& s = S();
  if (std::find(s.keyHeld.begin(), s.keyHeld.end(), true) != s.keyHeld.end()) return true;
  // Keyboard keys all count, but gamepad controls only where IsGamepadButton accepts them.
  for (int i = 0; i < kGamepadControlCount; ++i)
    if (IsGamepadButton(GamepadControl(i)) && s.padHolders[i] > 0) return true;
  return false;
}

bool Input::GetControl(Control control) {
  if (control.device == Control::Device::Keyboard) return GetKey(control.key);
  // Answers for all pads together; the holder count does not tell which pad it is.
  return S().padHolders[static_cast<int>(control.pad)] > 0;
}

bool Input::GetControlDown(Control control) {
  if (control.device == Control::Device::Keyboard) return GetKeyDown(control.key);
  return S().padWentDown[static_cast<int>(control.pad)];
}

bool Input::GetControlUp(Control control) {
  if (control.device == Control::Device::Keyboard) return GetKeyUp(control.key);
  return S().padWentUp[static_cast<int>(control.pad)];
}

// Refers to the live list, which grows with each change and is emptied by BeginFrame. A caller
// that may trigger input while reading should copy it first, as DispatchAll does.
const std::vector<ControlEvent>& Input::FrameEvents() {
  return S().events;
}
std::uint64_t Input::FrameNumber() {
  return S().frame;
}
// Includes pads that exist only through injection.
int Input::GamepadCount() {
  return static_cast<int>(S().pads.size());
}

void Input::InjectKey(SDL_Scancode key, bool down) {
  SetKey(key, down);
}

void Input::InjectGamepadButton(SDL_GameControllerButton button, bool down, SDL_JoystickID pad) {
  // An unknown pad id creates a pad without a handle, so scripted input needs no hardware. The
  // button is looked up first, so an unmapped one does not create a pad.
  if (auto control = FromSdlButton(button)) SetPadControl(S().pads[pad], *control, down);
}

void Input::InjectGamepadAxis(SDL_GameControllerAxis axis, float value, SDL_JoystickID pad) {
  SetAxis(S().pads[pad], axis, value);
}

InputDevice Input::LastUsedDevice() {
  return S().lastUsed;
}
// Touches produce no control events, so they are reported here. The next key or gamepad press
// takes over again.
void Input::NoteTouch() {
  S().lastUsed = InputDevice::Touch;
}
bool Input::HasTouchScreen() {
  return SDL_GetNumTouchDevices() > 0;
}

void Input::Reset() {
  State& s = S();
  // The frame number survives and moves on, because ActionMap compares stored frame numbers with
  // it. Starting again from zero could make an old press seem to belong to the current frame.
  const std::uint64_t frame = s.frame;
  // Replacing the state also destroys the pads, which closes their handles. No up events are
  // recorded for what was held.
  s = State{};
  s.frame = frame + 1;
}

}  // namespace engine
