// The cost of one engine frame: empty, and with many objects each running a waiting task.

#include <benchmark/benchmark.h>

#include "engine/backend/headless/TestWorld.h"

using namespace eng;

namespace {

struct Waiter : Component {};

// Never finishes: each time the wait ends, the loop starts another, so the task stays pending
// throughout the benchmark.
Task WaitLong(Waiter*) {
  for (;;) co_await Wait(1000.f);
}

// The world is built before the loop, so its setup is not timed.
void BM_EmptyFrame(benchmark::State& state) {
  TestWorld world;
  for (auto _ : state) world.Frame();
}
BENCHMARK(BM_EmptyFrame);

void BM_FrameWithWaitingTasks(benchmark::State& state) {
  TestWorld world;
  for (int i = 0; i < state.range(0); ++i) {
    auto* w = GameObject::Create("obj")->AddComponent<Waiter>();
    w->StartCoroutine(WaitLong(w));
  }
  // One untimed frame first, so what the new objects and tasks need on their first frame stays out
  // of the measurement.
  world.Frame();
  for (auto _ : state) world.Frame();
}
BENCHMARK(BM_FrameWithWaitingTasks)->Arg(500);

}  // namespace

#include "engine/tween/TransformTweens.h"

namespace {

// Uses the same 500 waiting objects as BM_FrameWithWaitingTasks, so the difference between the two
// results is the cost of the tweens.
void BM_FrameWith500TweensAndTasks(benchmark::State& state) {
  TestWorld world;
  for (int i = 0; i < 500; ++i) {
    GameObject* go = GameObject::Create("obj");
    auto* w = go->AddComponent<Waiter>();
    w->StartCoroutine(WaitLong(w));
    Tweens::Move(*go, {10, 10, 0}, 1e6f).SetLoops(-1, LoopType::Yoyo);
  }
  world.Frame();
  for (auto _ : state) world.Frame();
}
BENCHMARK(BM_FrameWith500TweensAndTasks);

}  // namespace
