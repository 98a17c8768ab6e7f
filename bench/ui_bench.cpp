// The cost of the interface in one frame: collecting the draw items of a screen of 50 widgets
// (panels, fills, labels, buttons), and a whole headless frame with the pointer moving over
// them, and of a counter label whose text changes every frame.

#include <benchmark/benchmark.h>

#include "BenchScenes.h"
#include "HeapCounter.h"

#include <filesystem>
#include <string>

#include "engine/backend/headless/RecordingRenderer.h"
#include "engine/backend/headless/TestWorld.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprites.h"
#include "engine/render/Texture.h"
#include "engine/res/Resources.h"
#include "engine/ui/Widgets.h"

using namespace eng;

namespace {

using bench::BuildScreen;
using bench::UseSourceResources;

void BM_CollectFiftyWidgets(benchmark::State& state) {
  TestWorld world;
  RecordingRenderer rec(world.engine(), 1080, 1920);
  BuildScreen();
  world.Frame(2);  // texts render once
  DrawList list;
  const ScreenRect game = RenderSystem::Viewport().game;
  Canvas::CollectAll(list, game);
  list.Clear();
  Canvas::CollectAll(list, game);
  for (auto _ : state) {
    list.Clear();
    Canvas::CollectAll(list, game);
    benchmark::DoNotOptimize(list.items.data());
  }
  state.counters["items"] = static_cast<double>(list.items.size());
}
BENCHMARK(BM_CollectFiftyWidgets);

void BM_FrameWithPointerOverFiftyWidgets(benchmark::State& state) {
  TestWorld world;
  RecordingRenderer rec(world.engine(), 1080, 1920);
  InputSystem input(world.engine());
  BuildScreen();
  world.Frame(3);
  float x = 100;
  for (auto _ : state) {
    x = x > 1000 ? 100 : x + 7;
    Input::QueuePointer(PointerEvent::Type::Move, {x, 960});
    world.Frame();
  }
}
BENCHMARK(BM_FrameWithPointerOverFiftyWidgets);

void BM_RenderChangingText(benchmark::State& state) {
  TestWorld world;
  RecordingRenderer rec(world.engine(), 1080, 1920);
  Canvas* canvas = ui::CreateCanvas("HUD");
  UseSourceResources();
  Text* score = ui::CreateText("score", canvas->gameObject(), "0", 60);
  int n = 0;
  auto tick = [&] {
    n = n >= 99999 ? 0 : n + 1;
    score->text = std::to_string(n);  // a counter ticking: a new string every frame (up to 5 digits: no allocation)
    world.Frame();
  };
  for (int i = 0; i < 10; ++i) tick();  // from the third value on, drawn from pictures of its digits
  bench::CountAllocations(state, tick, "allocs/frame");
}
BENCHMARK(BM_RenderChangingText);

}  // namespace
