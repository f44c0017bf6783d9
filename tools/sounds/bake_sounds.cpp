// Renders every sound description under a sounds folder into a cache folder, so the game loads ready
// samples at start instead of synthesizing them. Run by the build; usage: bake_sounds SOUNDS_DIR OUT_DIR.
// A description that does not render is reported and skipped: the game reports it again when it is asked
// for, and the build goes on.
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <system_error>

#include "engine/audio/SoundCache.h"
#include "engine/audio/Synth.h"

namespace fs = std::filesystem;
using engine::SoundCache;
using engine::Synth;

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s SOUNDS_DIR OUT_DIR\n", argv[0]);
    return 2;
  }
  const fs::path sounds = argv[1], out = argv[2];
  std::set<fs::path> made;
  std::error_code error;
  for (fs::recursive_directory_iterator it(sounds, error), end; !error && it != end; it.increment(error)) {
    if (!it->is_regular_file() || it->path().extension() != ".json") continue;
    std::string problem;
    auto description = Synth::ReadDescription(it->path(), problem);
    auto rendered = description ? Synth::Render(*description, problem, it->path().string()) : std::nullopt;
    if (!rendered) {
      std::fprintf(stderr, "bake_sounds: skipped %s\n", problem.c_str());
      continue;
    }
    const uint64_t key = SoundCache::Key(*description);
    if (!SoundCache::Store(out, key, *rendered, problem)) {
      std::fprintf(stderr, "bake_sounds: %s\n", problem.c_str());
      return 1;
    }
    made.insert(SoundCache::FileFor(out, key));
  }
  if (error) {
    std::fprintf(stderr, "bake_sounds: cannot read %s: %s\n", sounds.c_str(), error.message().c_str());
    return 1;
  }
  // Files of descriptions that changed or went away would only take room.
  for (const auto& entry : fs::directory_iterator(out, error))
    if (entry.path().extension() == ".pcm" && !made.count(entry.path())) fs::remove(entry.path(), error);
  return 0;
}
