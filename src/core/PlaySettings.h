#pragma once
// The player's settings that change how the game plays: when the on-screen buttons show, and the
// assists. The assists are all off by default, so the designed feel is what a new player gets.
// Kept in the saved store with the progress; read once and held here, so per-frame readers cost nothing.

/// When the on-screen touch buttons are drawn.
enum class TouchControls : int {
  Auto = 0,    ///< on a touch screen or after a touch, hidden again after keyboard or gamepad use
  Always = 1,  ///< always drawn
  Never = 2,   ///< never drawn
};

struct PlaySettings {
  static constexpr float kLedgeGraceTime = 0.1f;  ///< seconds after leaving a ledge a jump still counts
  static constexpr float kJumpBufferTime = 0.1f;  ///< seconds before landing a jump press is kept
  static constexpr float kMinGameSpeed = 0.5f;
  static constexpr float kMaxGameSpeed = 1.0f;

  TouchControls touchControls = TouchControls::Auto;
  bool ledgeGrace = false;    ///< a jump shortly after walking off a ledge is a ground jump
  bool jumpBuffer = false;    ///< a jump pressed shortly before landing jumps on landing
  float gameSpeed = 1;        ///< kMinGameSpeed..kMaxGameSpeed, multiplies the game's time
  bool invulnerable = false;  ///< hits do no harm (dead zones still send the player back)

  /// The settings in force.
  static const PlaySettings& Current();
  /// Reads the settings from the saved store (values out of range are mended) and applies the game speed.
  static void Load();
  /// Makes `settings` current, applies the game speed and saves them.
  static void Save(PlaySettings settings);
};
