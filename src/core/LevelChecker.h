#pragma once
// Loads every level and template, or one level file, and reports each problem with its file, object and
// field, and what would spoil play: a missing start point, a checkpoint over a dead zone, a zoom zone
// that hides the landing of a drop.
#include <filesystem>
#include <string>
#include <vector>

class LevelChecker {
 public:
  /// Problems found; empty when all is well.
  static std::vector<std::string> CheckAll();
  /// Problems of the one level file `file` (a map made in Tiled, anywhere).
  static std::vector<std::string> CheckMap(const std::filesystem::path& file);
};
