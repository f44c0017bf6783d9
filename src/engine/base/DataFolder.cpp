/*
 * Works out which folder holds the player's files and tries to create it. Resolve takes the first
 * source that applies: the caller's override, then XDG_DATA_HOME, then a home folder taken from
 * HOME or the user database. The last two get the game name appended, once it has been reduced to
 * a single path component. StoreFile goes through Resolve, so merely asking for the file's path
 * also creates the folder.
 */
#include "engine/base/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "engine/base/Log.h"

namespace engine {
namespace {

// An unset, empty or relative value gives nullopt, which sends the caller on to its next source.
std::optional<std::filesystem::path> AbsoluteEnv(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  std::filesystem::path path(value);
  // Relative values are invalid for the XDG variables and would depend on the working folder.
  if (!path.is_absolute()) return std::nullopt;
  return path;
}

std::filesystem::path HomeFolder() {
  if (auto home = AbsoluteEnv("HOME")) return *home;
  // The entry lives in storage that a later lookup may overwrite, so pw_dir is copied into the
  // returned path at once.
  if (const passwd* entry = getpwuid(getuid());
      entry != nullptr && entry->pw_dir != nullptr && *entry->pw_dir != '\0')
    return entry->pw_dir;
  Log::Warning(
      "data folder: neither $HOME nor the user database gives a home folder; using the working folder");
  return std::filesystem::current_path();
}

std::string PlainFolderName(const std::string& gameName) {
  std::string name = gameName;
  for (char& c : name)
    if (c == '/' || c == '\0') c = '_';
  // These names hold no slash, yet would not add a folder: "" and "." stay in the parent and ".."
  // climbs out of it.
  if (name.empty() || name == "." || name == "..") name = "game";
  if (name != gameName)
    Log::Error("data folder: game name '" + gameName + "' is not a plain folder name; using '" + name + "'");
  return name;
}

}  // namespace

std::filesystem::path DataFolder::Resolve(const std::string& gameName,
                                          const std::optional<std::filesystem::path>& overrideDir) {
  std::filesystem::path folder;
  if (overrideDir && !overrideDir->empty()) {
    // An override is the final folder itself; the game name is not appended.
    folder = *overrideDir;
  } else if (auto dataHome = AbsoluteEnv("XDG_DATA_HOME")) {
    folder = *dataHome / PlainFolderName(gameName);
  } else {
    folder = HomeFolder() / ".local" / "share" / PlainFolderName(gameName);
  }
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) Log::Error("data folder: cannot create " + folder.string() + ": " + error.message());
  return folder;
}

std::filesystem::path DataFolder::StoreFile(const std::string& gameName,
                                            const std::optional<std::filesystem::path>& overrideDir) {
  return Resolve(gameName, overrideDir) / kStoreFileName;
}

}  // namespace engine
