// Cost of one TweenManager::Update with many running tweens, the steady state of a busy screen.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/time/Time.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace {

void BM_TweenUpdateVec3(benchmark::State& state) {
  const auto count = static_cast<size_t>(state.range(0));
  eng::TweenManager& manager = eng::TweenManager::Instance();
  manager.Reset();
  eng::Time::Reset();
  std::vector<eng::Vec3> positions(count);
  for (size_t i = 0; i < count; ++i) {
    eng::Vec3* p = &positions[i];
    // Looping forever, so the set stays the same however many iterations run.
    eng::Tweens::To([p] { return *p; }, [p](eng::Vec3 v) { *p = v; }, eng::Vec3{100, 50, 0}, 1.f + 0.001f * i)
        .SetEase(eng::Ease::OutBack)
        .SetLoops(-1, eng::LoopType::Yoyo);
  }
  for (auto _ : state) {
    eng::Time::BeginFrame(1 / 60.f);
    manager.Update();
    benchmark::DoNotOptimize(positions.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(count));
  manager.Reset();
}
BENCHMARK(BM_TweenUpdateVec3)->Arg(500);

}  // namespace
