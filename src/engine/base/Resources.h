#pragma once
// Resource paths ("HealthBar", "LevelMap/Final Level/Level Map 1") resolved under the data roots:
// any --data-dir folders first, then assets/. A path can never leave its root.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Resources {
 public:
  /// Roots searched in order; the first that holds the file wins.
  static void SetRoots(std::vector<std::filesystem::path> roots);
  static const std::vector<std::filesystem::path>& Roots();
  /// True when `relative` is a plain relative path that stays inside its root (no "..", not absolute).
  static bool IsSafeRelative(std::string_view relative);
  /// The existing file `folder/relative + extension` under the first root that has it.
  static std::optional<std::filesystem::path> Find(std::string_view folder, std::string_view relative,
                                                   std::string_view extension);
  /// Every file with `extension` below `folder` in all roots, as paths relative to the folder without
  /// the extension (earlier roots hide later ones).
  static std::vector<std::string> List(std::string_view folder, std::string_view extension);
  /// A path for messages: relative to the root it lies in when possible.
  static std::string Display(const std::filesystem::path& file);
};

}  // namespace engine
