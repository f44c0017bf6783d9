#pragma once
// Where the game keeps the player's files (saved progress) on this machine.
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

class DataFolder {
 public:
  /// Name of the saved-progress file inside the data folder.
  static constexpr const char* kStoreFileName = "progress.db";

  /// The user's data folder for `gameName`: `overrideDir` when given, else `$XDG_DATA_HOME/<gameName>`
  /// (when set to an absolute path), else `$HOME/.local/share/<gameName>`. Creates the folder; a folder
  /// that cannot be created is logged and the path still returned (opening the store then reports it).
  /// `gameName` must be a plain folder name; separators are replaced by '_' with an error logged.
  static std::filesystem::path Resolve(const std::string& gameName,
                                       const std::optional<std::filesystem::path>& overrideDir);

  /// `Resolve(gameName, overrideDir) / kStoreFileName`.
  static std::filesystem::path StoreFile(const std::string& gameName,
                                         const std::optional<std::filesystem::path>& overrideDir);
};

}  // namespace engine
