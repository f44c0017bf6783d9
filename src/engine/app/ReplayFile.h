#pragma once
// A replay: an input file (see InputScript.h) whose comment lines also carry the run's settings and
// fingerprints of its state, so that any input file reader plays it and a replay can tell where it drifts.
//
//   # inkblade replay                 <- title: the first line always ends in " replay"
//   # version: 0.1                    <- header: "# key: value" lines, up to a lone "#" or the first input
//   # level: 1
//   # seed: 1
//   #
//   130 D Right down
//   # check 60 9f86d081884c7d65 1.250 -2.000    <- after 60 frames: state hash, player position
//
// A check for frame N is the state after N frames, so it comes before the input of frame N. Other comments
// are free, but one whose first word is "check" must be a check.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/app/StateHash.h"

namespace engine {

class ReplayFile {
 public:
  struct Setting {
    std::string key, value;
    int line = 0;
  };
  struct Check {
    int frame = 0;
    std::uint64_t hash = 0;
    Vec2 position;
    int line = 0;
  };

  /// Reads the file at `path`; nullopt with `error` ("FILE:LINE: what is wrong") when it is not a replay.
  static std::optional<ReplayFile> Load(const std::string& path, std::string& error);
  static std::optional<ReplayFile> Parse(std::string_view text, const std::string& fileNameForErrors,
                                         std::string& error);

  /// The header's settings in file order; keys are unique.
  const std::vector<Setting>& Settings() const { return settings; }
  const Setting* Find(std::string_view key) const;
  /// The checks in frame order.
  const std::vector<Check>& Checks() const { return checks; }
  /// Frames the recorded run lasted: its last check, or one past its last input when that is later.
  int EndFrame() const { return endFrame; }

  /// The first lines of a replay: the title and the header.
  static std::string FormatHeader(std::string_view gameName, const std::vector<Setting>& settings);
  static std::string FormatCheck(int frame, const StateHash::Snapshot& snapshot);
  /// The file's text with its checks replaced by `newChecks` (in frame order), each placed before the
  /// input of its frame and the comments that lead to that input.
  std::string WithChecks(const std::vector<Check>& newChecks) const;

 private:
  std::string text;
  std::vector<Setting> settings;
  std::vector<Check> checks;
  std::vector<std::pair<int, int>> inputLines;  // line and frame of each input line
  int headerLines = 0;                          // the title and the header, with the "#" that ends it
  int endFrame = 0;
};

}  // namespace engine
