#pragma once
// The game's side of starting a run, between the command line and the frame loop: what the options mean
// for the game, and the first scene with its level. The program and in-process tests start the same way.
#include "engine/app/Application.h"

class GameLaunch {
 public:
  /// Completes the parsed options for this game (the action names an input file may use, the developer
  /// shortcuts, a --map path taken from the current folder) and registers the level format.
  static void Prepare(engine::LaunchOptions& options);
  /// After Application::Init: reads the settings, builds the --map level if any, and opens the game
  /// scene in the chosen level, or the splash (then the main menu) when neither --level nor --map is
  /// given. False (with the reason logged) when there is nothing to play.
  static bool StartPlaying(const engine::LaunchOptions& options);
  /// Sets the level to play from the options. A level that cannot be played fails a scripted run
  /// (false); a player gets level 1 with a note on the start screen instead of an empty sky.
  static bool ChooseLevel(const engine::LaunchOptions& options);
};
