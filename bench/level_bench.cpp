// Reading the level file: the 721 records the game ships (record 0 and six chapters of 120),
// each a full 11 x 12 board with codes, a moving path and the usual members, parsed from text
// as the game does once per run. Goal: at most 5 ms for the whole file.
//
//   build/tilelink_bench --benchmark_filter=LevelFile
//
// BM_LevelFileRead is the game's reader (LevelData); BM_LevelFileDocument parses the same text
// into a JSON document tree for comparison. "bytes" is the size of the generated file.

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Log.h"
#include "level/LevelData.h"

namespace {

// A level file like the packaged one: 721 records, every cell of the board named.
const std::string& LevelFile() {
  static const std::string text = [] {
    std::string f = "[\n";
    for (int r = 0; r < 721; ++r) {
      std::string tile;
      for (int x = 0; x < 11; ++x)
        for (int y = 0; y < 12; ++y) {
          const int code = (x * 7 + y * 3 + r) % 9 == 0 ? 98 : 1;  // a few stones among random cells
          const int effect = (x + y + r) % 13 == 0 ? 9 : 0;
          tile += (tile.empty() ? "" : ";") + std::to_string(x) + "," + std::to_string(y) + "," +
                  std::to_string(code) + "|" + std::to_string(effect) + "|0";
        }
      const std::string path = r % 3 == 0 ? "1" : r % 3 == 1 ? "2|4" : "0,0;0,1;0,2;1,2|5,5;5,6";
      f += std::string(r ? ",\n" : "") + R"({"Level": )" + std::to_string(r) + R"(, "Time": )" +
           std::to_string(120 + r % 60) + R"(, "BlockCount": )" + std::to_string(10 + r % 30) +
           R"(, "MovePath": ")" + path + R"(", "Tile": ")" + tile + "\"}";
    }
    return f + "\n]\n";
  }();
  return text;
}

void BM_LevelFileRead(benchmark::State& state) {
  const std::string& text = LevelFile();
  for (auto _ : state) {
    const game::LevelData data(text, "bench");
    if (data.GetData().size() != 721) state.SkipWithError("not 721 records");
    benchmark::DoNotOptimize(data.GetData().data());
  }
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_LevelFileRead)->Unit(benchmark::kMillisecond);

void BM_LevelFileDocument(benchmark::State& state) {
  const std::string& text = LevelFile();
  for (auto _ : state) {
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    benchmark::DoNotOptimize(doc.size());
  }
}
BENCHMARK(BM_LevelFileDocument)->Unit(benchmark::kMillisecond);

}  // namespace
