// Cost of one PlayerPrefs write: a committed WAL transaction with synchronous=FULL, synced to the
// disk before the call returns (wall time, as the sync waits without using the processor).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/store/PlayerPrefs.h"
#include "player/DataManage.h"

namespace {

namespace fs = std::filesystem;

class PrefsFolder {
 public:
  PrefsFolder() : path_(fs::temp_directory_path() / ("tilelink-bench-" + std::to_string(getpid()))) {
    fs::remove_all(path_);
    eng::PlayerPrefs::Open(path_);
  }
  ~PrefsFolder() {
    eng::PlayerPrefs::Close();
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  PrefsFolder(const PrefsFolder&) = delete;
  PrefsFolder& operator=(const PrefsFolder&) = delete;

 private:
  fs::path path_;
};

void BM_PlayerPrefsSetInt(benchmark::State& state) {
  PrefsFolder folder;
  int value = 0;
  for (auto _ : state) eng::PlayerPrefs::SetInt("coins", ++value);
  benchmark::DoNotOptimize(eng::PlayerPrefs::GetInt("coins"));
}
BENCHMARK(BM_PlayerPrefsSetInt)->UseRealTime();

// Two values that belong together (a life and its interval) in one batch: one sync for both.
void BM_PlayerPrefsTwoWritesInABatch(benchmark::State& state) {
  PrefsFolder folder;
  int value = 0;
  for (auto _ : state) {
    eng::PlayerPrefs::Batch batch;
    eng::PlayerPrefs::SetInt(game::DataManage::m_LifeCountKey, ++value);
    eng::PlayerPrefs::SetString(game::DataManage::m_LifeTimeKey, "2024-01-01 10:00:00");
  }
}
BENCHMARK(BM_PlayerPrefsTwoWritesInABatch)->UseRealTime();

void BM_PlayerPrefsGetInt(benchmark::State& state) {
  PrefsFolder folder;
  eng::PlayerPrefs::SetInt("coins", 42);
  for (auto _ : state) benchmark::DoNotOptimize(eng::PlayerPrefs::GetInt("coins"));
}
BENCHMARK(BM_PlayerPrefsGetInt);

}  // namespace
