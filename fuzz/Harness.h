#pragma once
// What every harness shares: a scratch data folder of its own, set up once, and the one entry point
// each harness defines. A fuzz build makes the entry point libFuzzer's; the replay driver calls it.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace fuzz {

using Entry = int (*)(const std::uint8_t* data, std::size_t size);

/// A folder for this process only (under /dev/shm when there is one), made on first use and holding a
/// copy of the test fixtures' maps, so maps can name the tilesets and templates beside them.
const std::filesystem::path& Scratch();
/// Writes the bytes to `Scratch() / relative` and returns the path.
std::filesystem::path WriteScratch(const std::filesystem::path& relative, std::string_view bytes);
/// Quiet log, a fresh world, the game's level format; once per process.
void StartEngineOnce();

// The harnesses, one per loader; each returns 0.
int FuzzMap(const std::uint8_t* data, std::size_t size);
int FuzzTileData(const std::uint8_t* data, std::size_t size);
int FuzzTemplate(const std::uint8_t* data, std::size_t size);
int FuzzAnimator(const std::uint8_t* data, std::size_t size);
int FuzzInput(const std::uint8_t* data, std::size_t size);
int FuzzPhysicsSettings(const std::uint8_t* data, std::size_t size);
int FuzzStore(const std::uint8_t* data, std::size_t size);
int FuzzDialogue(const std::uint8_t* data, std::size_t size);
int FuzzAdsSettings(const std::uint8_t* data, std::size_t size);
int FuzzStory(const std::uint8_t* data, std::size_t size);

}  // namespace fuzz

#ifdef INKBLADE_LIBFUZZER
#define INKBLADE_FUZZ_ENTRY(function)                                                 \
  extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { \
    return function(data, size);                                                      \
  }
#else
#define INKBLADE_FUZZ_ENTRY(function)
#endif
