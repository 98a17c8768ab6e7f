// The cost of collecting one frame's draw list (headless) and of presenting it in a window.

#include <benchmark/benchmark.h>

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

// Counts heap allocations so the benchmarks can report any per frame (the goal is none).
namespace {
std::atomic<long> gAllocations{0};
}
// The replacement pair is malloc and free by design; GCC cannot see that they match.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpragmas"
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  std::abort();  // out of memory in a benchmark: nothing sensible to do
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

// A board-sized scene: `count` tile sprites on a few textures in a grid, plus a particle burst.
void BuildBoard(int count) {
  CreateStandardCameras();
  std::vector<Sprite> pictures;
  for (int t = 0; t < 8; ++t) {
    std::vector<uint8_t> px(64 * 64 * 4, static_cast<uint8_t>(40 + t * 25));
    pictures.push_back(
        Sprites::FromTexture(Textures::Create(64, 64, std::move(px)), "tile" + std::to_string(t)));
  }
  for (int i = 0; i < count; ++i) {
    GameObject* go = GameObject::Create("tile");
    go->transform().SetLocalPosition(
        {-4.5f + static_cast<float>(i % 15) * 0.64f, -7 + static_cast<float>(i / 15) * 0.7f, 0});
    auto* r = go->AddComponent<SpriteRenderer>(pictures[static_cast<size_t>(i) % pictures.size()]);
    r->sortingOrder = i % 3;
  }
  auto* burst = GameObject::Create("fx")->AddComponent<ParticleBurst>();
  burst->lifetime = 1e6f;
  burst->speedMin = burst->speedMax = 0;
  burst->Emit(50);
}

void BM_CollectSprites(benchmark::State& state) {
  TestWorld world;
  RecordingRenderer rec(world.engine());
  BuildBoard(static_cast<int>(state.range(0)));
  world.Frame(2);
  DrawList list;
  RenderSystem::Collect(list);
  const long before = gAllocations.load();
  for (auto _ : state) {
    RenderSystem::Collect(list);
    benchmark::DoNotOptimize(list.items.data());
  }
  state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(gAllocations.load() - before),
                                                      benchmark::Counter::kAvgIterations);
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

// TODO(lead): once src/engine/ui lands, add a benchmark of a canvas with 50 widgets collected
// through its RenderSystem source alongside the 300 sprites.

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
  world.Frame(2);
  for (auto _ : state) {
    world.Frame();
    window.Draw(rec.Last());
    window.Present();
  }
}
BENCHMARK(BM_WindowFrame)->Arg(300)->Unit(benchmark::kMillisecond);

}  // namespace
