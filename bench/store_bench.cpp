// Cost of one saved-progress write (durable commit, fsync included) and one read on a file store.
// Aim: a write at most 100 µs on the target machines; this only reports, the disk decides.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/object/SaveStore.h"

namespace {

namespace fs = std::filesystem;

// A store in a temp folder of its own for one benchmark run.
class BenchStore {
 public:
  BenchStore() {
    std::string pattern = (fs::temp_directory_path() / "store-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) dir_ = pattern;
    open_ = !dir_.empty() && engine::SaveStore::Open(dir_ / "progress.db");
  }
  ~BenchStore() {
    engine::SaveStore::Close();
    std::error_code error;
    if (!dir_.empty()) fs::remove_all(dir_, error);
  }
  BenchStore(const BenchStore&) = delete;
  BenchStore& operator=(const BenchStore&) = delete;
  bool IsOpen() const { return open_; }

 private:
  fs::path dir_;
  bool open_ = false;
};

void BM_SetIntOnFile(benchmark::State& state) {
  BenchStore store;
  if (!store.IsOpen()) return state.SkipWithError("could not open a store file");
  int value = 0;
  for (auto _ : state) engine::SaveStore::SetInt("Coins", ++value);
  if (!engine::Log::Kept().empty()) state.SkipWithError("a write was refused");
}
BENCHMARK(BM_SetIntOnFile)->Unit(benchmark::kMicrosecond);

void BM_GetIntOnFile(benchmark::State& state) {
  BenchStore store;
  if (!store.IsOpen()) return state.SkipWithError("could not open a store file");
  for (int i = 0; i < 200; ++i) engine::SaveStore::SetInt("Level" + std::to_string(i), i);
  engine::SaveStore::SetInt("Coins", 100);
  for (auto _ : state) benchmark::DoNotOptimize(engine::SaveStore::GetInt("Coins", 0));
}
BENCHMARK(BM_GetIntOnFile)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
