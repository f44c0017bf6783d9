#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <set>
#include <unordered_map>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/Synth.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

struct Library {
  std::mutex mutex;
  std::vector<fs::path> roots;
  std::unordered_map<std::string, std::unique_ptr<AudioClip>> clips;  // nullptr: known to be bad
};

Library& TheLibrary() {
  static Library library;
  return library;
}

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

std::unique_ptr<AudioClip> Load(const std::string& name, const std::vector<fs::path>& roots) {
  if (std::string why = AudioLibrary::CheckName(name); !why.empty()) {
    Log::Error("sound '" + name + "': " + why);
    return nullptr;
  }
  for (const auto& root : roots) {
    fs::path file = root / "sounds" / (name + ".json");
    std::error_code ignored;
    if (!fs::is_regular_file(file, ignored)) continue;
    if (!Inside(file, root / "sounds")) {
      Log::Error("sound '" + name + "': " + file.string() + " lies outside " + (root / "sounds").string());
      return nullptr;
    }
    std::string error;
    auto rendered = Synth::RenderFile(file, error);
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
  AudioMixer::StopAll();
  Library& library = TheLibrary();
  std::lock_guard lock(library.mutex);
  library.roots = std::move(assetRoots);
  library.clips.clear();
}

const AudioClip* AudioLibrary::Get(const std::string& name) {
  Library& library = TheLibrary();
  std::lock_guard lock(library.mutex);
  auto found = library.clips.find(name);
  if (found == library.clips.end()) found = library.clips.emplace(name, Load(name, library.roots)).first;
  return found->second.get();
}

std::vector<std::string> AudioLibrary::ListAll() {
  Library& library = TheLibrary();
  std::lock_guard lock(library.mutex);
  std::set<std::string> names;
  for (const auto& root : library.roots) {
    std::error_code error;
    fs::path folder = root / "sounds";
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
      if (!it->is_regular_file() || it->path().extension() != ".json") continue;
      fs::path relative = it->path().lexically_relative(folder);
      relative.replace_extension();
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
  if (name.find("..") != std::string_view::npos) return "sound names may not contain '..'";
  if (name.find('\0') != std::string_view::npos) return "sound names may not contain NUL characters";
  for (size_t begin = 0; begin <= name.size();) {
    size_t end = std::min(name.find('/', begin), name.size());
    std::string_view part = name.substr(begin, end - begin);
    if (part.empty() || part == ".") return "sound names may not contain empty or '.' folders";
    begin = end + 1;
  }
  return {};
}

}  // namespace engine
