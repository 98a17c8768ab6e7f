// The link search on full and constructed boards: TestLink by the shape of the path it finds
// (or fails to find) and CountLink over a whole board. CountLink runs after every removal,
// reveal and slide, inside one frame, so a full board must stay far below 0.1 ms; the search
// must not allocate ("allocs" counts heap allocations per call).

#include <benchmark/benchmark.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/ComputerMatch.h"
#include "engine/Engine.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "tiles/FruitBlock.h"

// Counts calls into the heap while a benchmark asks for it. The C allocator is replaced by
// wrappers around glibc's own, so every allocation of the program passes here. A sanitizer
// brings its own allocator; under one nothing is counted.
#if defined(__SANITIZE_ADDRESS__)
#define TILELINK_COUNT_HEAP 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TILELINK_COUNT_HEAP 0
#endif
#endif
#ifndef TILELINK_COUNT_HEAP
#define TILELINK_COUNT_HEAP 1
#endif

namespace {
long gHeapCalls = 0;
bool gCounting = false;
}  // namespace

#if TILELINK_COUNT_HEAP
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void __libc_free(void*);
}
extern "C" void* malloc(size_t n) {
  if (gCounting) ++gHeapCalls;
  return __libc_malloc(n);
}
extern "C" void* calloc(size_t n, size_t s) {
  if (gCounting) ++gHeapCalls;
  return __libc_calloc(n, s);
}
extern "C" void* realloc(void* p, size_t n) {
  if (gCounting) ++gHeapCalls;
  return __libc_realloc(p, n);
}
extern "C" void free(void* p) { __libc_free(p); }
#endif

namespace {

using game::Board;
using game::Point;

// One engine for the whole program; boards are plain grids of tiles, no scene around them.
eng::Engine& TheEngine() {
  static eng::Engine engine;
  return engine;
}

// A board holding the tiles of `ids` (grid x, y) -> picture id, 0 for no tile.
struct TestBoard {
  Board* board = nullptr;
  explicit TestBoard(const std::vector<std::vector<int>>& ids) {
    TheEngine();
    eng::GameObject* go = eng::GameObject::Create("Board");
    board = go->AddComponent<Board>();
    board->computerMatch = std::make_unique<game::ComputerMatch>(board);
    for (int x = 0; x < game::kHeng; ++x)
      for (int y = 0; y < game::kShu; ++y) {
        const int id = ids[static_cast<size_t>(x)][static_cast<size_t>(y)];
        if (id == 0) continue;
        auto* b = eng::GameObject::Create(std::to_string(x) + "x" + std::to_string(y), go)
                      ->AddComponent<game::FruitBlock>();
        b->nBlockId = id;
        b->_point = {x, y};
        board->tileBlock(x, y) = b;
      }
  }
  game::Block* At(int x, int y) const { return board->GetTile(x, y); }
};

using Ids = std::vector<std::vector<int>>;
Ids Empty() { return Ids(game::kHeng, std::vector<int>(game::kShu, 0)); }

// Every cell of the 11 x 12 playing area, dealt the way the board deals: 66 pairs over 42
// kinds, shuffled with a fixed seed.
Ids FullDealt() {
  Ids ids = Empty();
  std::vector<int> deal;
  for (int p = 0; p < 66; ++p) deal.insert(deal.end(), 2, 1 + p % 42);
  eng::Random random(12345);
  random.Shuffle(std::span<int>(deal));
  size_t i = 0;
  for (int x = 1; x <= 11; ++x)
    for (int y = 1; y <= 12; ++y) ids[static_cast<size_t>(x)][static_cast<size_t>(y)] = deal[i++];
  return ids;
}

// The constructed worst case: a full board of one picture. Every tile is a candidate of every
// other (132 x 132 tests), and the inner tiles fail only after trying every shape.
Ids FullOnePicture() {
  Ids ids = Empty();
  for (int x = 1; x <= 11; ++x)
    for (int y = 1; y <= 12; ++y) ids[static_cast<size_t>(x)][static_cast<size_t>(y)] = 5;
  return ids;
}

// One picture on every other cell: long rows of candidates, short rays, nearly every pair
// needing a two-corner search.
Ids CheckerOnePicture() {
  Ids ids = Empty();
  for (int x = 1; x <= 11; ++x)
    for (int y = 1; y <= 12; ++y)
      if ((x + y) % 2 == 0) ids[static_cast<size_t>(x)][static_cast<size_t>(y)] = 5;
  return ids;
}

void Counted(benchmark::State& state, const std::function<void()>& call) {
  call();  // warm: the lists reach their size
  gHeapCalls = 0;
  gCounting = true;
  for (auto _ : state) call();
  gCounting = false;
  state.counters["allocs"] =
      benchmark::Counter(static_cast<double>(gHeapCalls), benchmark::Counter::kAvgIterations);
}

void LinkCase(benchmark::State& state, Ids ids, Point q, Point h, bool expect) {
  TestBoard t(ids);
  game::ComputerMatch& m = *t.board->computerMatch;
  game::Block* a = t.At(q.x(), q.y());
  game::Block* b = t.At(h.x(), h.y());
  if (m.TestLink(a, b) != expect) state.SkipWithError("the case does not find what it should");
  Counted(state, [&] { benchmark::DoNotOptimize(m.TestLink(a, b)); });
}

void BM_TestLink_Direct(benchmark::State& state) {
  Ids ids = FullDealt();
  ids[3][5] = ids[4][5] = 50;
  LinkCase(state, ids, {3, 5}, {4, 5}, true);
}
BENCHMARK(BM_TestLink_Direct);

void BM_TestLink_OneCorner(benchmark::State& state) {
  Ids ids = Empty();
  ids[2][2] = ids[9][10] = 5;
  ids[2][10] = 7;  // the first corner is taken: the second one is used
  LinkCase(state, ids, {2, 2}, {9, 10}, true);
}
BENCHMARK(BM_TestLink_OneCorner);

void BM_TestLink_TwoCorners(benchmark::State& state) {
  // Around the ring: both tiles in column 1, walled in between and on their right.
  Ids ids = Empty();
  ids[1][2] = ids[1][12] = 5;
  for (int y = 3; y <= 11; ++y) ids[1][static_cast<size_t>(y)] = 9;
  ids[2][2] = ids[2][12] = 8;
  LinkCase(state, ids, {1, 2}, {1, 12}, true);
}
BENCHMARK(BM_TestLink_TwoCorners);

void BM_TestLink_Failing(benchmark::State& state) {
  // Long empty rays on both sides of a wall across the whole grid (ring included), so no path
  // crosses it and every shape is tried in vain.
  Ids ids = Empty();
  ids[2][3] = ids[10][10] = 5;
  for (int x = 0; x < game::kHeng; ++x) ids[static_cast<size_t>(x)][6] = 98;
  LinkCase(state, ids, {2, 3}, {10, 10}, false);
}
BENCHMARK(BM_TestLink_Failing);

void CountCase(benchmark::State& state, const Ids& ids) {
  TestBoard t(ids);
  game::ComputerMatch& m = *t.board->computerMatch;
  state.counters["moves"] = m.CountLink();
  Counted(state, [&] { benchmark::DoNotOptimize(m.CountLink()); });
}

void BM_CountLink_FullBoard(benchmark::State& state) { CountCase(state, FullDealt()); }
BENCHMARK(BM_CountLink_FullBoard)->Unit(benchmark::kMicrosecond);

void BM_CountLink_FullBoardOnePicture(benchmark::State& state) { CountCase(state, FullOnePicture()); }
BENCHMARK(BM_CountLink_FullBoardOnePicture)->Unit(benchmark::kMicrosecond);

void BM_CountLink_CheckerOnePicture(benchmark::State& state) { CountCase(state, CheckerOnePicture()); }
BENCHMARK(BM_CountLink_CheckerOnePicture)->Unit(benchmark::kMicrosecond);

}  // namespace
