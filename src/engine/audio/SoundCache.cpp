/*
 * Keeps rendered sounds in files named by a 64-bit key, which hashes the synthesizer's source hash
 * together with the description's text. Store writes a fixed header and the raw samples beside the
 * target and then renames the result into place. Load reads them back and gives nothing unless
 * every check passes, so a caller can treat a damaged file like a missing one. UserFolder picks
 * the folder from the environment and touches no files.
 */
#include "engine/audio/SoundCache.h"

#include <unistd.h>
#include <zlib.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

namespace fs = std::filesystem;

// The build sets this to a hash of the synthesizer's source, so every change to it misses the caches.
#ifndef INKBLADE_SYNTH_SOURCE_HASH
#define INKBLADE_SYNTH_SOURCE_HASH "unversioned"
#endif

constexpr std::array<char, 8> kMagic = {'I', 'N', 'K', 'S', 'N', 'D', '1', '\n'};
constexpr uint32_t kLongestClip = 121 * 96000;  // the synthesizer's limit, at its highest rate

// What precedes the samples in a cache file; the file is only read back on the machine that wrote it,
// so it is kept in the machine's own byte order.
struct Header {
  std::array<char, 8> magic = kMagic;
  uint64_t key = 0;
  uint32_t sampleRate = 0;
  uint32_t sampleCount = 0;
  uint32_t checksum = 0;  // zlib's CRC-32 of the samples
  uint32_t loop = 0;
};
static_assert(sizeof(Header) == 32, "a header without padding, so every byte of it is checked");

// Passing an earlier result as `hash` continues it, so two texts hash as if they were joined; Key
// relies on this.
uint64_t Fnv1a(std::string_view text, uint64_t hash = 1469598103934665603ull) {
  for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
  return hash;
}

uint32_t Checksum(const std::vector<int16_t>& samples) {
  uLong crc = crc32(0L, Z_NULL, 0);
  const auto* bytes = reinterpret_cast<const Bytef*>(samples.data());
  size_t left = samples.size() * sizeof(int16_t);
  while (left > 0) {  // crc32 takes at most a uInt of bytes at a time
    uInt chunk = uInt(std::min<size_t>(left, 1u << 30));
    crc = crc32(crc, bytes, chunk);
    bytes += chunk;
    left -= chunk;
  }
  return uint32_t(crc);
}

std::optional<fs::path> AbsoluteEnv(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  fs::path path(value);
  if (!path.is_absolute()) return std::nullopt;
  return path;
}

}  // namespace

uint64_t SoundCache::Key(const nlohmann::json& description) {
  // JSON objects keep their keys sorted, so the order of fields in the source text does not change
  // the key. Any changed value does, even in a "comment" field.
  return Fnv1a(description.dump(), Fnv1a(INKBLADE_SYNTH_SOURCE_HASH "\n"));
}

fs::path SoundCache::FileFor(const fs::path& folder, uint64_t key) {
  // Always 16 hex digits, padded with zeros: key 255 gives 00000000000000ff.pcm.
  char name[32];
  std::snprintf(name, sizeof name, "%016llx.pcm", static_cast<unsigned long long>(key));
  return folder / name;
}

std::optional<RenderedSound> SoundCache::Load(const fs::path& folder, uint64_t key) {
  std::ifstream in(FileFor(folder, key), std::ios::binary);
  Header header;
  // Fails alike for a missing file and for one shorter than the header.
  if (!in.read(reinterpret_cast<char*>(&header), sizeof header)) return std::nullopt;
  // The count is checked before it sizes the vector: a damaged header can ask for at most
  // 11,616,000 samples, about 23 MB.
  if (header.magic != kMagic || header.key != key || header.sampleRate < 8000 || header.sampleRate > 96000 ||
      header.sampleCount > kLongestClip || header.loop > 1)
    return std::nullopt;
  RenderedSound sound;
  sound.sampleRate = int(header.sampleRate);
  sound.loop = header.loop == 1;
  sound.samples.resize(header.sampleCount);
  if (!in.read(reinterpret_cast<char*>(sound.samples.data()), std::streamsize(header.sampleCount) * 2))
    return std::nullopt;
  if (in.peek() != std::ifstream::traits_type::eof()) return std::nullopt;  // longer than it says
  if (Checksum(sound.samples) != header.checksum) return std::nullopt;
  return sound;
}

bool SoundCache::Store(const fs::path& folder, uint64_t key, const RenderedSound& sound, std::string& error) {
  std::error_code problem;
  fs::create_directories(folder, problem);
  fs::path file = FileFor(folder, key);
  fs::path aside = file;
  // The process id keeps two programs that store the same key from writing into one file. Staying
  // in the same folder lets the rename replace the target in one step.
  aside += ".part-" + std::to_string(::getpid());
  Header header;
  header.key = key;
  header.sampleRate = uint32_t(sound.sampleRate);
  header.sampleCount = uint32_t(sound.samples.size());
  header.checksum = Checksum(sound.samples);
  header.loop = sound.loop ? 1 : 0;
  {
    std::ofstream out(aside, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(&header), sizeof header);
    out.write(reinterpret_cast<const char*>(sound.samples.data()), std::streamsize(sound.samples.size() * 2));
    // Closed before the test because buffered data may only fail when it is flushed, as on a full
    // disk.
    out.close();
    if (!out) {
      fs::remove(aside, problem);
      error = "cannot write " + file.string();
      return false;
    }
  }
  fs::rename(aside, file, problem);
  if (problem) {
    // The message is built before the cleanup, since remove overwrites `problem`.
    error = "cannot write " + file.string() + ": " + problem.message();
    fs::remove(aside, problem);
    return false;
  }
  return true;
}

fs::path SoundCache::UserFolder(const std::string& gameName) {
  // An unset, empty or relative variable falls through to the next choice.
  if (auto cache = AbsoluteEnv("XDG_CACHE_HOME")) return *cache / gameName;
  if (auto home = AbsoluteEnv("HOME")) return *home / ".cache" / gameName;
  return {};
}

}  // namespace engine
