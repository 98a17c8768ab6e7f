// The level tool's solver and the bot: a whole chapter of the packaged file solved for one deal
// each (fast bot on the headless board), and one level played by the bot at the good pace.

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "Sim.h"
#include "level/LevelData.h"
#include "platform/LevelNumber.h"

namespace {

const std::string kResources = std::string(TILELINK_SOURCE_DIR) + "/Resources";

const game::LevelData& Packaged() {
  static const game::LevelData data = [] {
    std::ifstream in(kResources + "/LevelData/section.json");
    std::stringstream ss;
    ss << in.rdbuf();
    return game::LevelData(ss.str(), "section.json");
  }();
  return data;
}

// One chapter (state.range(0), from 0): 120 levels, one deal each.
void BM_SolveChapter(benchmark::State& state) {
  const int chapter = static_cast<int>(state.range(0));
  leveltool::Sim sim(kResources);  // an engine of its own, gone before the next benchmark makes one
  int cleared = 0;
  for (auto _ : state) {
    cleared = 0;
    for (int l = 1; l <= game::kLevelsPerChapter; ++l) {
      const game::LevelInfo* r = Packaged().GetLevelInfo(l + game::kLevelsPerChapter * chapter);
      if (!r) continue;
      sim.SetLevel(chapter, l, *r);
      leveltool::PlayOptions o;
      o.maxShuffles = 3;
      cleared += sim.Play(static_cast<uint64_t>(l), o).cleared;
    }
  }
  state.counters["cleared"] = cleared;
}
BENCHMARK(BM_SolveChapter)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->Iterations(1);

// The bot at the good pace on the last level of a chapter, stepped at 30 frames a second.
void BM_BotGoodPace(benchmark::State& state) {
  const int chapter = static_cast<int>(state.range(0));
  const game::LevelInfo* r =
      Packaged().GetLevelInfo(game::kLevelsPerChapter + game::kLevelsPerChapter * chapter);
  if (!r) {
    state.SkipWithError("the packaged level file has no such chapter");
    return;
  }
  leveltool::Sim sim(kResources);
  sim.SetLevel(chapter, game::kLevelsPerChapter, *r);
  for (auto _ : state) {
    leveltool::PlayOptions o;
    o.pace = game::AutoPlay::Pace::Good;
    o.keepTime = true;
    o.step = 1.f / 30;
    benchmark::DoNotOptimize(sim.Play(1, o));
  }
}
BENCHMARK(BM_BotGoodPace)->Arg(0)->Arg(5)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
