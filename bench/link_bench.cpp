// The link search on full and constructed boards: TestLink by the shape of the path it finds
// (or fails to find) and CountLink over a whole board. CountLink runs after every removal,
// reveal and slide, inside one frame, so a full board must stay far below 0.1 ms; the search
// must not allocate ("allocs" counts heap allocations per call).
//
// CountLink is compared with two other methods on the same boards (LinkReference.h): testing
// every pair on occupancy bit masks, and a breadth-first search per pair. BM_CountLinkSpeedup
// checks that all three give the same count and hint pair, times each in the same run, and
// reports "vs_masks" and "vs_bfs": how many times faster CountLink is (goals: 2 and 20).

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>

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
#include "HeapCounter.h"
#include "LinkReference.h"

namespace {

using game::Board;
using game::Point;

// A board holding the tiles of `ids` (grid x, y) -> picture id, 0 for no tile: plain grids of
// tiles, no scene around them, in an engine of its own that ends with the benchmark (so the
// scene benchmarks, each with its own engine, never run beside one left over from here).
struct TestBoard {
  eng::Engine engine;
  Board* board = nullptr;
  explicit TestBoard(const std::vector<std::vector<int>>& ids) {
    eng::GameObject* go = eng::GameObject::Create("Board");
    board = go->AddComponent<Board>();
    board->computerMatch = std::make_unique<game::ComputerMatch>(board->tileBlock, board->tileIce);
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
  bench::CountAllocations(state, call);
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

// The dealt board with each tile kept at the chance `keep`: half dealt is a game midway, for
// the spread of shapes it needs; a quarter is a game near its end, with few pairs to test.
Ids PartlyDealt(float keep, uint64_t seed) {
  Ids ids = FullDealt();
  eng::Random random(seed);
  for (int x = 1; x <= 11; ++x)
    for (int y = 1; y <= 12; ++y)
      if (random.Chance(1 - keep)) ids[static_cast<size_t>(x)][static_cast<size_t>(y)] = 0;
  return ids;
}

// The boards compared, by the benchmarks' argument.
Ids BoardNumber(int64_t n) {
  switch (n) {
    case 0:
      return FullDealt();
    case 1:
      return FullOnePicture();
    case 2:
      return CheckerOnePicture();
    case 3:
      return PartlyDealt(0.5f, 777);
    default:
      return PartlyDealt(0.25f, 4242);
  }
}
const char* BoardName(int64_t n) {
  static const char* const names[] = {"full board", "full board, one picture", "checker, one picture",
                                      "half dealt", "a quarter dealt"};
  return names[n];
}
void Boards(benchmark::internal::Benchmark* b) {
  for (int n = 0; n < 5; ++n) b->Arg(n);
}

bench::LinkCount Answer(const game::ComputerMatch& m, int count) {
  bench::LinkCount a;
  a.count = count;
  if (m.GetCanLinkBlock().size() == 2) {
    const Point q = m.GetCanLinkBlock()[0]->GetPoint(), h = m.GetCanLinkBlock()[1]->GetPoint();
    a.hintQ = q.x() * game::kShu + q.y();
    a.hintH = h.x() * game::kShu + h.y();
  }
  return a;
}

void BM_CountLink(benchmark::State& state) {
  state.SetLabel(BoardName(state.range(0)));
  CountCase(state, BoardNumber(state.range(0)));
}
BENCHMARK(BM_CountLink)->Apply(Boards)->Unit(benchmark::kMicrosecond);

void BM_CountLinkMasks(benchmark::State& state) {
  state.SetLabel(BoardName(state.range(0)));
  TestBoard t(BoardNumber(state.range(0)));
  bench::MaskCount masks;
  state.counters["moves"] = masks.Count(t.board->tileBlock, t.board->tileIce).count;
  Counted(state, [&] { benchmark::DoNotOptimize(masks.Count(t.board->tileBlock, t.board->tileIce)); });
}
BENCHMARK(BM_CountLinkMasks)->Apply(Boards)->Unit(benchmark::kMicrosecond);

void BM_CountLinkBfs(benchmark::State& state) {
  state.SetLabel(BoardName(state.range(0)));
  TestBoard t(BoardNumber(state.range(0)));
  bench::BfsCount bfs;
  state.counters["moves"] = bfs.Count(t.board->tileBlock, t.board->tileIce).count;
  for (auto _ : state) benchmark::DoNotOptimize(bfs.Count(t.board->tileBlock, t.board->tileIce));
}
BENCHMARK(BM_CountLinkBfs)->Apply(Boards)->Unit(benchmark::kMicrosecond);

// All three methods on one board in one run: the answers must agree; then the ratios of their
// processor times (the median of nine rounds each, the methods taking turns).
void BM_CountLinkSpeedup(benchmark::State& state) {
  state.SetLabel(BoardName(state.range(0)));
  TestBoard t(BoardNumber(state.range(0)));
  game::ComputerMatch& m = *t.board->computerMatch;
  bench::MaskCount masks;
  bench::BfsCount bfs;
  const auto& blocks = t.board->tileBlock;
  const auto& ice = t.board->tileIce;
  const bench::LinkCount ours = Answer(m, m.CountLink());
  if (!(ours == masks.Count(blocks, ice)) || !(ours == bfs.Count(blocks, ice))) {
    state.SkipWithError("the three methods disagree");
    return;
  }
  // The thread's own processor time, so other programs on a busy machine do not count.
  auto now = [] {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
  };
  auto time = [&now](int reps, auto&& call) {
    const double start = now();
    for (int i = 0; i < reps; ++i) benchmark::DoNotOptimize(call());
    return (now() - start) / reps;
  };
  std::vector<double> a, b, c;
  for (auto _ : state) {
    for (int round = 0; round < 9; ++round) {
      a.push_back(time(400, [&] { return m.CountLink(); }));
      b.push_back(time(400, [&] { return masks.Count(blocks, ice); }));
      c.push_back(time(10, [&] { return bfs.Count(blocks, ice); }));
    }
  }
  auto median = [](std::vector<double>& v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  const double ta = median(a), tb = median(b), tc = median(c);
  state.counters["moves"] = ours.count;
  state.counters["us_ours"] = ta * 1e6;
  state.counters["us_masks"] = tb * 1e6;
  state.counters["us_bfs"] = tc * 1e6;
  state.counters["vs_masks"] = tb / ta;
  state.counters["vs_bfs"] = tc / ta;
}
BENCHMARK(BM_CountLinkSpeedup)->Apply(Boards)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
