#pragma once
// Sound clips and the library that loads them from assets/sounds/*.json on first use.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A number no other clip of this run has; the device keys its copy of a clip's samples by it.
inline uint64_t NewClipSerial() {
  static uint64_t last = 0;
  return ++last;
}

/// A rendered, ready-to-play sound.
struct AudioClip {
  std::string name;                   ///< library name, e.g. "jump" or "music_menu"
  std::vector<int16_t> samples;       ///< mono
  int sampleRate = 44100;             ///< samples per second
  bool loop = false;                  ///< made to be played looping (music)
  uint64_t serial = NewClipSerial();  ///< a copy shares it, so change samples only before first play

  /// Length in seconds.
  double Length() const { return sampleRate > 0 ? double(samples.size()) / sampleRate : 0.0; }
};

/// Loads clips by name from `<root>/sounds/<name>.json` and keeps them for the rest of the run.
class AudioLibrary {
 public:
  /// Asset folders searched in order; the first holding the sound wins. Forgets every loaded
  /// clip, so it also stops every voice of the mixer.
  static void SetRoots(std::vector<std::filesystem::path> assetRoots);

  /// The clip named `name` ("jump", or "ui/click" for a subfolder), loaded on first use.
  /// Returns nullptr for an unknown or broken sound, or a name that would leave the roots
  /// ("..", absolute paths, backslashes); that logs one error, however often it is asked for.
  static const AudioClip* Get(const std::string& name);

  /// Where rendered samples are looked for before a description is synthesized: `baked`, the build's
  /// read-only folder of the shipped sounds (BakedFolder() unless changed), then `player`, the player's
  /// cache folder, into which every sound synthesized at run time is written. Empty paths are skipped;
  /// the player's folder is empty until the game sets it, so tests write nothing outside their folders.
  static void SetCacheFolders(std::filesystem::path baked, std::filesystem::path player);
  /// The folder the build renders the shipped sounds into.
  static std::filesystem::path BakedFolder();

  /// Names of every sound description under the roots, sorted, without duplicates.
  static std::vector<std::string> ListAll();

  /// Empty when `name` may be looked up; otherwise why not.
  static std::string CheckName(std::string_view name);
};

}  // namespace engine
