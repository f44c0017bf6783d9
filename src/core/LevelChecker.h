#pragma once
// Loads every level and template, or one level file, and reports each problem with its file, object and
// field, and what would spoil play: a missing start point, a checkpoint over a dead zone, a zoom zone
// that hides the landing of a drop; and holds the game's own levels to the rules every one keeps.
#include <filesystem>
#include <string>
#include <vector>

namespace engine {
class ObjectTemplate;
}

class LevelChecker {
 public:
  /// Problems found; empty when all is well.
  static std::vector<std::string> CheckAll();
  /// Problems of the one level file `file` (a map made in Tiled, anywhere).
  static std::vector<std::string> CheckMap(const std::filesystem::path& file);
  /// What keeps `level`, one of the game's levels, from the rules each keeps: one finish, its three
  /// scrolls 1..3 once each, camera limits set around the route, and no stretch between the start,
  /// the checkpoints and the finish longer than `kMaxStretchSeconds` of running.
  static std::vector<std::string> CheckLevelRules(const engine::ObjectTemplate& level,
                                                  const std::string& file);

  /// A good player runs a stretch between checkpoints in about this long, or less.
  static constexpr float kMaxStretchSeconds = 30;
  /// The player's running speed in units a second (the player template's `moveSpeed`): a stretch's
  /// length in seconds is counted as its horizontal distance over this, which is what a run along flat
  /// ground takes; climbs and fights make the real time longer, so the limit errs on the lenient side.
  static constexpr float kRunSpeed = 5.5f;
};
