// The cost of collecting one frame's draw list (headless) and of presenting it in a window.

#include <benchmark/benchmark.h>

#include "BenchScenes.h"
#include "HeapCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/backend/headless/RecordingRenderer.h"
#include "engine/backend/headless/TestWorld.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/render/Texture.h"

using namespace eng;


namespace {

using bench::BuildBoard;
using bench::BuildScreen;

void BM_CollectSprites(benchmark::State& state) {
  TestWorld world;
  RecordingRenderer rec(world.engine());
  BuildBoard(static_cast<int>(state.range(0)));
  world.Frame(2);
  DrawList list;
  RenderSystem::Collect(list);
  bench::CountAllocations(
      state,
      [&] {
        RenderSystem::Collect(list);
        benchmark::DoNotOptimize(list.items.data());
      },
      "allocs/frame");
  state.counters["items"] = static_cast<double>(list.items.size());
}
BENCHMARK(BM_CollectSprites)->Arg(300);

// A whole engine frame with the same scene: updates, particles and the recording renderer.
void BM_FrameWithSprites(benchmark::State& state) {
  TestWorld world;
  RecordingRenderer rec(world.engine());
  BuildBoard(static_cast<int>(state.range(0)));
  world.Frame(2);
  for (auto _ : state) world.Frame();
}
BENCHMARK(BM_FrameWithSprites)->Arg(300);

// The game's busiest kind of frame: a full board of sprites under a HUD of 50 widgets.
void BM_FrameWithSpritesAndWidgets(benchmark::State& state) {
  TestWorld world;
  RecordingRenderer rec(world.engine());
  BuildBoard(300);
  BuildScreen();
  world.Frame(2);
  for (auto _ : state) world.Frame();
  state.counters["items"] = static_cast<double>(rec.Last().items.size());
}
BENCHMARK(BM_FrameWithSpritesAndWidgets);

// Presenting the list in a real (hidden) window on the offscreen video driver: SDL's software
// renderer, so this measures our batching and vertex conversion more than a graphics card.
void BM_WindowFrame(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  TestWorld world;
  SdlWindow window;
  SdlWindowOptions o;
  o.hidden = true;
  o.vsync = false;
  if (!window.Open(o)) {
    state.SkipWithError("no window");
    return;
  }
  int w = 0, h = 0;
  window.PixelSize(w, h);
  RecordingRenderer rec(world.engine(), w, h);
  BuildBoard(static_cast<int>(state.range(0)));
  if (state.range(1) > 0) BuildScreen();
  world.Frame(2);
  for (auto _ : state) {
    world.Frame();
    window.Draw(rec.Last());
    window.Present();
  }
}
// Args: sprites, and whether the 50-widget screen is shown.
BENCHMARK(BM_WindowFrame)->Args({300, 0})->Args({300, 1})->Unit(benchmark::kMillisecond);

}  // namespace
