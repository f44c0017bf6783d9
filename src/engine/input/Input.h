#pragma once
// Keyboard and gamepad state, fed by the frame loop from SDL events, and the control paths that name controls
// in data ("<Keyboard>/j", "<Gamepad>/buttonWest").
//
// Frame loop order: Input::BeginFrame(); Input::HandleEvent(e) for every polled event; scripted actions
// (ActionMap::InjectAction); ActionMap::DispatchAll().
#include <SDL_events.h>
#include <SDL_gamecontroller.h>
#include <SDL_scancode.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The gamepad controls the game reads, laid out like a standard pad: south is the bottom face button.
/// Stick directions and triggers are digital: see Input::kAxisPressThreshold.
enum class GamepadControl : std::uint8_t {
  ButtonSouth,
  ButtonEast,
  ButtonWest,
  ButtonNorth,
  Select,
  Start,
  LeftStickPress,
  RightStickPress,
  LeftShoulder,
  RightShoulder,
  DpadUp,
  DpadDown,
  DpadLeft,
  DpadRight,
  // Everything above is a physical button; everything below comes from an axis.
  LeftTrigger,
  RightTrigger,
  LeftStickLeft,
  LeftStickRight,
  LeftStickUp,
  LeftStickDown,
  RightStickLeft,
  RightStickRight,
  RightStickUp,
  RightStickDown,
  Count
};

constexpr int kGamepadControlCount = static_cast<int>(GamepadControl::Count);

/// True for the controls that are physical buttons (face, shoulder, stick press, d-pad, start, select).
constexpr bool IsGamepadButton(GamepadControl c) {
  return c < GamepadControl::LeftTrigger;
}

/// One control of a device. On gamepads it means that control on any connected pad.
struct Control {
  enum class Device : std::uint8_t { Keyboard, Gamepad };
  Device device = Device::Keyboard;
  SDL_Scancode key = SDL_SCANCODE_UNKNOWN;           ///< used when device is Keyboard
  GamepadControl pad = GamepadControl::ButtonSouth;  ///< used when device is Gamepad

  static constexpr Control Key(SDL_Scancode k) { return {Device::Keyboard, k, GamepadControl::ButtonSouth}; }
  static constexpr Control Pad(GamepadControl c) { return {Device::Gamepad, SDL_SCANCODE_UNKNOWN, c}; }
  /// Dense index over all controls: keyboard scancodes first, then gamepad controls. Below kControlCount.
  constexpr int Index() const {
    return device == Device::Keyboard ? static_cast<int>(key) : SDL_NUM_SCANCODES + static_cast<int>(pad);
  }
  constexpr bool operator==(const Control&) const = default;
};

constexpr int kControlCount = SDL_NUM_SCANCODES + kGamepadControlCount;

/// Reads a control path such as "<Keyboard>/space", "<Gamepad>/dpad/left" or "<Gamepad>/leftStick/up".
/// Names are matched without regard to case. Returns nullopt for a path naming no known control.
std::optional<Control> ParseControlPath(std::string_view path);
/// The canonical path of a control, as ParseControlPath reads it ("<Keyboard>/leftShift").
std::string ControlPath(Control control);

/// The kind of device the player pressed last.
enum class InputDevice : std::uint8_t { None, KeyboardOrGamepad, Touch };

/// A control going down or up, in the order it happened within the frame.
struct ControlEvent {
  Control control;
  bool down = false;
};

/// Device state for the current frame. Static: one keyboard, any number of gamepads, one frame loop.
/// All gamepads are merged: a gamepad control is held while any pad holds it.
class Input {
 public:
  /// A stick direction or trigger goes down when the axis reaches this magnitude (0..1)...
  static constexpr float kAxisPressThreshold = 0.5f;
  /// ...and up again only when it falls below this one, so a stick resting near the edge does not chatter.
  static constexpr float kAxisReleaseThreshold = 0.4f;
  /// Pad id used by the injection hooks when none is given; never the id of a real device.
  static constexpr SDL_JoystickID kVirtualPad = -1;

  /// Starts a frame: forgets which controls went down or up during the previous one.
  static void BeginFrame();
  /// Takes one SDL event: keys (repeats ignored), gamepad buttons and axes, gamepads added and removed.
  /// Other events are ignored. Removing a pad releases everything it held.
  static void HandleEvent(const SDL_Event& event);

  /// The key is held now.
  static bool GetKey(SDL_Scancode key);
  /// The key went down during this frame (it may already be up again).
  static bool GetKeyDown(SDL_Scancode key);
  /// The key went up during this frame.
  static bool GetKeyUp(SDL_Scancode key);
  /// Any keyboard key or gamepad button (not stick or trigger) is held.
  static bool AnyKey();

  /// The same three for any control, keyboard or gamepad.
  static bool GetControl(Control control);
  static bool GetControlDown(Control control);
  static bool GetControlUp(Control control);

  /// Every control that went down or up since BeginFrame, in order. Action maps read this.
  static const std::vector<ControlEvent>& FrameEvents();
  /// Number of BeginFrame calls (and Resets) so far; tells frames apart.
  static std::uint64_t FrameNumber();
  /// Number of gamepads that are connected, or that injection made up.
  static int GamepadCount();

  /// What went down last: a key or pad control, or a finger on the screen; None until something did.
  static InputDevice LastUsedDevice();
  /// Counts a finger going down; the interface's pointer input calls it for every finger, real or scripted.
  static void NoteTouch();
  /// True when the machine has a touch screen.
  static bool HasTouchScreen();

  /// Test hooks: act exactly like the matching SDL event, without SDL being initialised.
  static void InjectKey(SDL_Scancode key, bool down);
  static void InjectGamepadButton(SDL_GameControllerButton button, bool down,
                                  SDL_JoystickID pad = kVirtualPad);
  /// `value` is -1..1 for sticks (SDL's convention: +x right, +y down) and 0..1 for triggers.
  static void InjectGamepadAxis(SDL_GameControllerAxis axis, float value, SDL_JoystickID pad = kVirtualPad);

  /// Forgets all state and pending events and closes the pads, without reporting any control as released.
  /// Counts as the start of a new frame. For tests, and for shutting down before SDL_Quit.
  static void Reset();
};

}  // namespace engine
