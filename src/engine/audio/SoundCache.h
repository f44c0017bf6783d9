#pragma once
// Rendered sounds kept on disk, so the game does not synthesize them again at every start.
//
// A cache folder holds one file per rendered description, named by a key: a hash of the description
// and of the synthesizer's own source, so a changed description or a changed synthesizer simply misses.
// The build renders the shipped sounds into a folder of the build tree; sounds it does not hold are
// rendered once into the player's cache folder. A file is only used when its header, its key, its
// length and its checksum all match; anything else is ignored (and overwritten by the next store).
#include <cstdint>
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "engine/audio/Synth.h"

namespace engine {

class SoundCache {
 public:
  /// The key of `description` for the synthesizer this program was built with.
  static uint64_t Key(const nlohmann::json& description);

  /// The file of `key` in `folder`.
  static std::filesystem::path FileFor(const std::filesystem::path& folder, uint64_t key);

  /// The sound stored under `key`, or nullopt when there is none, or the file is damaged, cut short
  /// or written by another synthesizer.
  static std::optional<RenderedSound> Load(const std::filesystem::path& folder, uint64_t key);

  /// Writes `sound` under `key`, creating `folder`. The file appears whole or not at all (written
  /// aside, then renamed). False with `error` set when it cannot be written.
  static bool Store(const std::filesystem::path& folder, uint64_t key, const RenderedSound& sound,
                    std::string& error);

  /// The player's cache folder for `gameName`: `$XDG_CACHE_HOME/<gameName>` when that is an absolute
  /// path, else `$HOME/.cache/<gameName>`; empty when neither is known.
  static std::filesystem::path UserFolder(const std::string& gameName);
};

}  // namespace engine
