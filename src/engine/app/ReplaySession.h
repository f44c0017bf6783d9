#pragma once
// Recording and replaying a run (--record, --replay, --replay-update), as the frame loop sees it.
//
// A recording writes every action press and release (from the keyboard, a gamepad or a script), every
// mouse or touch press and release, and every 60 frames a check of the state (StateHash); a replay plays
// that input with the settings of its header and compares each check, stopping at the first that differs.
// Replays keep saved progress in memory unless --save-dir names a folder, so they never change a player's.
#include <string>

#include "engine/app/Application.h"
#include "engine/input/InputScript.h"

namespace engine {

class ReplaySession {
 public:
  /// Frames between two checks.
  static constexpr int kCheckEvery = 60;
  /// Frames a replay runs on after the end of its recording, so what its last input started can finish.
  static constexpr int kTail = 60;

  /// Right after the command line: checks the replay options, reads the replay, and fills in the options
  /// its header sets that the command line left open (the replay becomes the run's input file).
  static bool Prepare(LaunchOptions& options, std::string& error);
  /// True when the run keeps saved progress in memory rather than in a file.
  static bool KeepsProgressInMemory(const LaunchOptions& options);
  /// Once the services started (seed settled, saved progress open), with the options Prepare saw: starts
  /// the recording, or the replay from its saved values. False with `error` when the recording cannot be
  /// written.
  static bool Start(const LaunchOptions& options, const std::string& gameName, std::string& error);
  /// Notes a scripted input event delivered in the current frame.
  static void Scripted(const InputScript::Event& event);
  /// After each frame, with the number of frames run so far: takes or compares the check due. False
  /// when the replay drifted (reported).
  static bool EndFrame(int framesRun);
  /// At the end of the run: the last check, then the recording or the updated replay is written. False
  /// when that failed or the replay drifted.
  static bool Finish(int framesRun);
};

}  // namespace engine
