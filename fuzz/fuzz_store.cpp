// The saved store opening a damaged file: the input is the file; every value is read, one is written, and
// the folder is emptied for the next input.
#include <filesystem>

#include "Harness.h"
#include "engine/base/Log.h"
#include "engine/object/SaveStore.h"

int fuzz::FuzzStore(const std::uint8_t* data, std::size_t size) {
  fuzz::StartEngineOnce();
  auto file = fuzz::WriteScratch("store/progress.db", {reinterpret_cast<const char*>(data), size});
  if (engine::SaveStore::Open(file)) {
    for (const auto& [key, value] : engine::SaveStore::All()) (void)engine::SaveStore::GetFloat(key, 0);
    engine::SaveStore::SetInt("Coins", 1);
  }
  engine::SaveStore::Close();
  std::error_code ec;
  std::filesystem::remove_all(file.parent_path(), ec);
  engine::Log::Clear();
  return 0;
}

INKBLADE_FUZZ_ENTRY(fuzz::FuzzStore)
