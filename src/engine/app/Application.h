#pragma once
// The program around the frame loop: command line, start-up of the platform services, the loop itself
// (window or headless), scripted input, screenshots and the end-of-run state.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Math.h"

namespace engine {

struct LaunchOptions {
  bool headless = false;
  /// --screen WxH: the logical screen (and the window) in pixels.
  int screenWidth = 1280, screenHeight = 720;
  bool screenGiven = false;  ///< --screen was on the command line (it then wins over a replay's header)
  std::optional<float> fixedDt;
  std::optional<unsigned long long> seed;
  int frames = -1;  ///< -1: until quit
  std::string inputFile;
  std::vector<std::string> inputActions;  ///< the action names an input file may use (set by the game)
  std::vector<std::pair<int, std::string>> screenshots;
  std::string stateOut;
  std::optional<int> level;
  std::string map;
  bool fullscreen = false;
  std::optional<std::filesystem::path> saveDir;
  std::vector<std::filesystem::path> dataDirs;
  bool checkLevels = false;
  bool developer = false;  ///< --dev: the developer shortcuts work
  bool noAds = false;      ///< --no-ads: the game shows no ads (and offers nothing for watching one)
  bool listTypes = false;
  bool help = false;
  std::string recordFile;     ///< --record: write the run's input and checks here
  std::string replayFile;     ///< --replay: play this recording and compare its checks
  bool replayUpdate = false;  ///< --replay-update: rewrite the replay's checks instead of comparing them

  /// Seconds of one simulation step, windowed or headless.
  float Step() const { return fixedDt.value_or(1.0f / 60.0f); }
};

class Application {
 public:
  /// Parses the command line; nullopt with `error` on a bad argument.
  static std::optional<LaunchOptions> ParseArgs(int argc, char** argv, std::string& error);
  static std::string Usage(const std::string& program);

  /// Starts the services (data folders, layers, saved store, sound, drawing). False when nothing can go on.
  static bool Init(const LaunchOptions& options, const std::filesystem::path& builtInAssets,
                   const std::string& gameName);
  /// Runs frames until the frame count is reached or the game quits; writes screenshots and the state.
  /// Returns the process exit code.
  static int Run();
  static void Shutdown();

  /// One frame in the fixed order: scene change, input, physics steps, first frames and each-frame
  /// steps, timed sequences, end-of-frame steps, destruction, drawing and sound.
  static void RunFrame(float realSeconds);

  static void Quit();
  /// Calls `listener` with false when the window loses the keyboard focus (another window is chosen, the
  /// app goes to the background) and with true when it gets it back. Returns a number for
  /// RemoveFocusListener.
  static int AddFocusListener(std::function<void(bool focused)> listener);
  static void RemoveFocusListener(int id);
  /// Opens a web address in the user's browser (http and https only).
  static bool OpenURL(const std::string& url);
  static void RequestResolution(int width, int height);
  /// The window's size in pixels (the logical size when headless).
  static Vec2 WindowSize();
};

}  // namespace engine
