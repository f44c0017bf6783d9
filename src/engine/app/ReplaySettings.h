#pragma once
// The settings a replay's header holds ("# key: value"), between the header and the launch options. A new
// setting that changes how a run plays is one more row in ReplaySettings.cpp.
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/ReplayFile.h"
#include "engine/object/SaveStore.h"

namespace engine {

class ReplaySettings {
 public:
  /// The game's version written into recordings.
  static std::string GameVersion();
  /// The header of a run started with `options`, once start-up settled its seed and opened the saved
  /// progress (whose values the run starts from).
  static std::vector<ReplayFile::Setting> Record(const LaunchOptions& options);
  /// Checks every setting of `replay` and sets into `options` those the command line left open.
  /// False with `error` ("FILE:LINE: what is wrong") on an unknown key or a bad value.
  static bool Apply(const ReplayFile& replay, const std::string& file, LaunchOptions& options,
                    std::string& error);
  /// The saved values the recorded run started from (the header was checked by Apply).
  static std::vector<std::pair<std::string, SaveValue>> SavedAtStart(const ReplayFile& replay);
};

}  // namespace engine
