/*
 * Makes the process's scratch folder, writes inputs into it and starts the engine with it as the
 * first resource root. Both set-ups hang on function-local statics, so a harness can ask for them
 * before each input and pay only the first time.
 */
#include "Harness.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "core/LevelFormat.h"
#include "engine/base/Log.h"
#include "engine/base/Resources.h"
#include "engine/base/Time.h"
#include "engine/object/World.h"

namespace fuzz {
namespace fs = std::filesystem;

const fs::path& Scratch() {
  // Never destroyed, so the clean-up at exit can still name it.
  static const fs::path& folder = *new fs::path([] {
    std::error_code ec;
    fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    // The process id keeps parallel runs apart.
    fs::path made = base / ("inkblade-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(made / "maps", ec);
    // A fixtures folder that can't be opened yields an end iterator, so nothing is copied.
    for (const auto& entry : fs::directory_iterator(fs::path(INKBLADE_FIXTURES) / "maps", ec))
      fs::copy_file(entry.path(), made / "maps" / entry.path().filename(),
                    fs::copy_options::overwrite_existing, ec);
    // Fork mode starts many processes; each takes its folder with it when it ends normally.
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(Scratch(), ignored);
    });
    return made;
  }());
  return folder;
}

fs::path WriteScratch(const fs::path& relative, std::string_view bytes) {
  fs::path file = Scratch() / relative;
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  // The temporary stream closes at the end of this statement, so the bytes are flushed before a
  // loader opens the returned path.
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
  return file;
}

void StartEngineOnce() {
  static bool started = [] {
    engine::Log::SetQuiet(true);
    RegisterLevelFormat();
    engine::Resources::SetRoots({Scratch(), fs::path(INKBLADE_ASSETS)});
    engine::World::Get().Reset();
    engine::Time::Reset();
    return true;
  }();
  (void)started;
}

}  // namespace fuzz
