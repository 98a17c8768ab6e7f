// Heap allocations and time of one idle frame of a whole scene, headless: the game scene with
// the board laid out and playing and the clock running, and the main menu as the program opens
// it (through the loading scene), nobody touching either. An idle frame should allocate nothing
// ("allocs/frame", counted by the one heap counter all benchmarks share). TILELINK_HEAP_TRACE=N
// prints the call stacks of the first N allocations counted.
//
//   build-perf-rel/tilelink_bench --benchmark_filter=IdleFrame

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "BenchScenes.h"
#include "HeapCounter.h"
#include "board/Board.h"
#include "engine/backend/headless/RecordingRenderer.h"
#include "engine/backend/headless/TestWorld.h"
#include "engine/core/Random.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/store/PlayerPrefs.h"
#include "game/GameModule.h"
#include "game/GameScene.h"
#include "game/MenuScene.h"
#include "hud/AudioManager.h"
#include "level/BoardData.h"
#include "player/DataManage.h"

namespace {

// A whole scene on the headless backend, with the run's managers made the way the program
// makes them and a player record in a folder of its own.
class SceneWorld : public eng::TestWorld {
 public:
  SceneWorld() : renderer_(engine()), input_(engine()) {
    bench::UseSourceResources();
    eng::PlayerPrefs::Open(folder_);
    eng::PlayerPrefs::DeleteAll();
    eng::Random::Global().Seed(1);
  }
  ~SceneWorld() override {
    eng::PlayerPrefs::Close();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  // Loads the scene and steps until `ready` holds (at most `maxFrames`), then a second more.
  bool Load(const std::string& name, const std::function<void(eng::Scene&)>& build,
            const std::function<bool()>& ready, int maxFrames = 900) {
    eng::SceneManager::Register(name, build);
    eng::SceneManager::LoadScene(name);
    for (int i = 0; i < maxFrames && !ready(); ++i) Frame();
    if (!ready()) return false;
    Frame(60);
    return true;
  }
  eng::RecordingRenderer& renderer() { return renderer_; }

 private:
  std::filesystem::path folder_ =
      std::filesystem::temp_directory_path() / ("tilelink-bench-" + std::to_string(getpid()));
  eng::RecordingRenderer renderer_;
  eng::InputSystem input_;
};

// The frames of a scene standing idle: time and allocations per frame.
void IdleFrames(benchmark::State& state, SceneWorld& world) {
  world.Frame(10);  // buffers reach their size
  bench::CountAllocations(state, [&] { world.Frame(); }, "allocs/frame");
  state.counters["items"] = static_cast<double>(world.renderer().Last().items.size());
}

void BM_IdleFrame_GameScene(benchmark::State& state) {
  SceneWorld world;
  eng::Instantiate({"DataManage", [](eng::GameObject& go) {
                      auto* record = go.AddComponent<game::DataManage>();
                      record->m_CurrentBigLevel = 0;
                      record->m_CurrentLevel = 2;
                    }});
  game::AudioManager::Create();
  if (!world.Load(
          game::kGameSceneName, [](eng::Scene& s) { game::BuildGameScene(s); },
          [] { return game::Board::Instance() && game::Board::Instance()->_GameType == game::GameType::Start; })) {
    state.SkipWithError("the board never started");
    return;
  }
  // Idle means playing: the clock must not run out (a dialog would open) while measured.
  if (game::Board::Instance()->flMaxTime < 25) {
    state.SkipWithError("the level's clock is too short to measure 20 s of play");
    return;
  }
  IdleFrames(state, world);
}
// 20 s of play, the clock running all the while (the text of a new second included).
BENCHMARK(BM_IdleFrame_GameScene)->Iterations(1200)->Unit(benchmark::kMicrosecond);

void BM_IdleFrame_MenuScene(benchmark::State& state) {
  SceneWorld world;
  game::DataManage::Create(false);
  game::AudioManager::Create();
  game::RegisterScenes();
  if (!world.Load(
          game::kLoadSceneName, [](eng::Scene& s) { game::BuildLoadScene(s); },
          [] {
            const eng::Scene* s = eng::SceneManager::ActiveScene();
            return s && s->name() == game::kMenuSceneName;
          },
          60 * 30)) {
    state.SkipWithError("the menu never opened");
    return;
  }
  world.Frame(120);  // the menu's entrance is over
  IdleFrames(state, world);
}
BENCHMARK(BM_IdleFrame_MenuScene)->Iterations(3000)->Unit(benchmark::kMicrosecond);

}  // namespace
