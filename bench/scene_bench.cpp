// Heap allocations and time of one idle frame of a whole scene, headless: the game scene with
// the board laid out and playing and the clock running (the idle hint of its early level showing
// on the way), and the main menu as the program opens it (through the loading scene), nobody
// touching either. An idle frame should allocate nothing
// ("allocs/frame", counted by the one heap counter all benchmarks share). TILELINK_HEAP_TRACE=N
// prints the call stacks of the first N allocations counted.
//
//   build-perf-rel/tilelink_bench --benchmark_filter='IdleFrame|CountdownFrame'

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

// Level 2 of the first chapter (a 30 s clock, and the idle hint of the early levels) loaded and
// playing; false, with the reason given to the benchmark, when it is not.
bool PlayLevelTwo(benchmark::State& state, SceneWorld& world) {
  eng::Instantiate({"DataManage", [](eng::GameObject& go) {
                      auto* record = go.AddComponent<game::DataManage>();
                      record->m_CurrentBigLevel = 0;
                      record->m_CurrentLevel = 2;
                    }});
  // A run reads the sound switch long before a level plays (the menu's sounds); the record's
  // first read warms its statement's buffers.
  game::AudioManager::Create()->GetSound();
  if (!world.Load(
          game::kGameSceneName, [](eng::Scene& s) { game::BuildGameScene(s); },
          [] { return game::Board::Instance() && game::Board::Instance()->_GameType == game::GameType::Start; })) {
    state.SkipWithError("the board never started");
    return false;
  }
  // Idle means playing: the clock must not run out (a dialog would open) while measured.
  if (game::Board::Instance()->flMaxTime < 28) {
    state.SkipWithError("the level's clock is too short to measure 18 s of play before its last ten");
    return false;
  }
  return true;
}

void BM_IdleFrame_GameScene(benchmark::State& state) {
  SceneWorld world;
  if (!PlayLevelTwo(state, world)) return;
  // The idle hint (a linkable pair marked after 8 s without a tap) falls inside the measured
  // frames, so its marks showing is counted as part of idle play.
  if (!game::Board::Instance()->lsHintBlock.empty()) {
    state.SkipWithError("the idle hint showed before the measured frames");
    return;
  }
  IdleFrames(state, world);
  if (game::Board::Instance()->lsHintBlock.size() != 2) state.SkipWithError("the idle hint never showed");
  if (game::Board::Instance()->flMaxTime <= 10)
    state.SkipWithError("the clock's last ten seconds were measured");
}
// 18 s of play, the clock running all the while (the text of a new second included), the idle
// hint's marks showing from the eighth second on; it stops before the clock's last ten seconds.
BENCHMARK(BM_IdleFrame_GameScene)->Iterations(1080)->Unit(benchmark::kMicrosecond);

// The clock's last ten seconds, nobody touching: the countdown's beep each second. Measured
// apart, since it starts a timed sequence and plays a sound a second (each reads the sound
// switch from the record), where plain idle play does neither.
void BM_CountdownFrame_GameScene(benchmark::State& state) {
  SceneWorld world;
  if (!PlayLevelTwo(state, world)) return;
  for (int i = 0; i < 60 * 30 && game::Board::Instance()->flMaxTime > 10.5f; ++i) world.Frame();
  IdleFrames(state, world);
  if (game::Board::Instance()->_GameType != game::GameType::Start)
    state.SkipWithError("play ended while measured");
}
// 9 s, from about 10 s left (the countdown starts at 0:09) until about 1 s.
BENCHMARK(BM_CountdownFrame_GameScene)->Iterations(540)->Unit(benchmark::kMicrosecond);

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
