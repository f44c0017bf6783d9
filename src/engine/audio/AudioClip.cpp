/*
 * Finds sound descriptions under the asset roots, turns them into clips and keeps each result by
 * name. Get checks the map first; on a miss, Load validates the name and picks the file, and
 * Render takes samples from a cache folder or synthesizes them. One mutex guards the shared
 * library and stays held during a load, so two threads cannot load the same sound twice.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <set>
#include <unordered_map>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/SoundCache.h"
#include "engine/audio/Synth.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The build renders the shipped sounds into this folder (see the audio lines of the engine's CMake file).
#ifndef INKBLADE_BAKED_SOUNDS
#define INKBLADE_BAKED_SOUNDS ""
#endif

struct Library {
  std::mutex mutex;
  std::vector<fs::path> roots;
  std::unordered_map<std::string, std::unique_ptr<AudioClip>> clips;  // nullptr: known to be bad
  fs::path bakedFolder = INKBLADE_BAKED_SOUNDS;
  fs::path cacheFolder;
  bool cacheFailed = false;  // warned once; not tried again this run
};

Library& TheLibrary() {
  static Library library;
  return library;
}

// Both paths are resolved first, so a symbolic link leading out of the root is noticed. The
// comparison goes by path component: /a/sounds2/x is not inside /a/sounds, though the text begins
// alike.
bool Inside(const fs::path& file, const fs::path& root) {
  std::error_code ignored;
  fs::path canonicalFile = fs::weakly_canonical(file, ignored);
  fs::path canonicalRoot = fs::weakly_canonical(root, ignored);
  auto [rootEnd, fileAt] =
      std::mismatch(canonicalRoot.begin(), canonicalRoot.end(), canonicalFile.begin(), canonicalFile.end());
  return rootEnd == canonicalRoot.end();
}

std::string RootList(const std::vector<fs::path>& roots) {
  if (roots.empty()) return "(no sound roots set)";
  std::string text;
  for (const auto& root : roots) text += (text.empty() ? "" : ", ") + (root / "sounds").string();
  return text;
}

// The samples of a description file: from the build's folder of rendered sounds, else from the player's
// cache, else synthesized now and kept in the player's cache for the next start.
std::optional<RenderedSound> Render(const fs::path& file, std::string& error) {
  auto description = Synth::ReadDescription(file, error);
  if (!description) return std::nullopt;
  const uint64_t key = SoundCache::Key(*description);
  // Get already holds the library's mutex here. Locking it again would deadlock, as std::mutex is
  // not recursive.
  Library& library = TheLibrary();
  for (const fs::path* folder : {&library.bakedFolder, &library.cacheFolder})
    if (!folder->empty())
      if (auto cached = SoundCache::Load(*folder, key)) return cached;
  auto rendered = Synth::Render(*description, error, file.string());
  if (rendered && !library.cacheFolder.empty() && !library.cacheFailed) {
    std::string why;
    if (!SoundCache::Store(library.cacheFolder, key, *rendered, why)) {
      Log::Warning("sound cache: " + why + "; sounds will be made again at the next start");
      // A failed write only costs time at the next start, so the sound still plays and later
      // sounds skip the attempt.
      library.cacheFailed = true;
    }
  }
  return rendered;
}

std::unique_ptr<AudioClip> Load(const std::string& name, const std::vector<fs::path>& roots) {
  if (std::string why = AudioLibrary::CheckName(name); !why.empty()) {
    Log::Error("sound '" + name + "': " + why);
    return nullptr;
  }
  for (const auto& root : roots) {
    fs::path file = root / "sounds" / (name + ".json");
    std::error_code ignored;
    // Only a missing file moves the search to the next root. A file that is found but broken ends
    // it, so a good copy in a later root is not used.
    if (!fs::is_regular_file(file, ignored)) continue;
    if (!Inside(file, root / "sounds")) {
      Log::Error("sound '" + name + "': " + file.string() + " lies outside " + (root / "sounds").string());
      return nullptr;
    }
    std::string error;
    auto rendered = Render(file, error);
    if (!rendered) {
      Log::Error(error);
      return nullptr;
    }
    auto clip = std::make_unique<AudioClip>();
    clip->name = name;
    clip->samples = std::move(rendered->samples);
    clip->sampleRate = rendered->sampleRate;
    clip->loop = rendered->loop;
    return clip;
  }
  Log::Error("sound '" + name + "': no " + name + ".json in " + RootList(roots));
  return nullptr;
}

}  // namespace

void AudioLibrary::SetRoots(std::vector<std::filesystem::path> assetRoots) {
  // Voices hold plain pointers to clips, so they must be stopped before the map that owns the
  // clips is cleared.
  AudioMixer::ForgetClips();
  Library& library = TheLibrary();
  std::lock_guard lock(library.mutex);
  library.roots = std::move(assetRoots);
  library.clips.clear();
}

const AudioClip* AudioLibrary::Get(const std::string& name) {
  Library& library = TheLibrary();
  std::lock_guard lock(library.mutex);
  auto found = library.clips.find(name);
  // A failed load is stored as nullptr, so asking again neither reads the disk nor logs a second
  // time. Returned pointers survive growth of the map, since each clip has its own allocation;
  // SetRoots ends their life.
  if (found == library.clips.end()) found = library.clips.emplace(name, Load(name, library.roots)).first;
  return found->second.get();
}

void AudioLibrary::SetCacheFolders(std::filesystem::path baked, std::filesystem::path player) {
  Library& library = TheLibrary();
  std::lock_guard lock(library.mutex);
  library.bakedFolder = std::move(baked);
  library.cacheFolder = std::move(player);
  // A new folder gets a fresh try. Clips already loaded stay as they are.
  library.cacheFailed = false;
}

std::filesystem::path AudioLibrary::BakedFolder() {
  return INKBLADE_BAKED_SOUNDS;
}

std::vector<std::string> AudioLibrary::ListAll() {
  Library& library = TheLibrary();
  std::lock_guard lock(library.mutex);
  std::set<std::string> names;
  for (const auto& root : library.roots) {
    std::error_code error;
    fs::path folder = root / "sounds";
    // A root without a sounds folder sets `error` at once, so it is skipped without a message.
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
      if (!it->is_regular_file() || it->path().extension() != ".json") continue;
      fs::path relative = it->path().lexically_relative(folder);
      relative.replace_extension();
      // The generic form uses '/' on every platform, so ui/click.json is listed as "ui/click", the
      // form that CheckName accepts.
      names.insert(relative.generic_string());
    }
  }
  return {names.begin(), names.end()};
}

std::string AudioLibrary::CheckName(std::string_view name) {
  if (name.empty()) return "empty sound name";
  if (name.find('\\') != std::string_view::npos) return "sound names use '/' only, not backslashes";
  if (name.front() == '/' || name.find(':') != std::string_view::npos)
    return "sound names are relative to the sounds folder, not absolute paths";
  // Refuses two dots anywhere, so "a..b" fails as well.
  if (name.find("..") != std::string_view::npos) return "sound names may not contain '..'";
  if (name.find('\0') != std::string_view::npos) return "sound names may not contain NUL characters";
  // The bound includes name.size() to catch a trailing slash: for "ui/" the second round starts at
  // 3, the size, finds an empty part and refuses the name.
  for (size_t begin = 0; begin <= name.size();) {
    size_t end = std::min(name.find('/', begin), name.size());
    std::string_view part = name.substr(begin, end - begin);
    if (part.empty() || part == ".") return "sound names may not contain empty or '.' folders";
    begin = end + 1;
  }
  return {};
}

}  // namespace engine
