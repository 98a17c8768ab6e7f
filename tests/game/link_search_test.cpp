// The link search: which paths join two tiles, which path is chosen, and how moves are counted.

#include <gtest/gtest.h>

#include <deque>
#include <tuple>
#include <utility>
#include <vector>

#include "support/GameWorld.h"
#include "support/LevelText.h"
#include "support/LogCapture.h"
#include "tiles/TileCodes.h"

using leveltext::Cell;
using leveltext::Record;
using Path = std::vector<std::pair<int, int>>;

namespace {

// Turns points into plain pairs, in the same order, so that a path can be written as a literal and
// compared as a whole.
Path PathOf(const std::vector<game::Point>& pts) {
  Path p;
  for (const game::Point q : pts) p.emplace_back(q.x(), q.y());
  return p;
}

// A path lists its two ends and its corners only, not the cells passed: (2,5) to (6,5) is two
// points, although three empty cells lie between. It starts at q, the selected tile, so swapping q
// and h would change the expected path.
struct LinkCase {
  const char* name;
  std::vector<std::string> cells;  // grid coordinates
  std::pair<int, int> q, h;        // the two tiles tested, the selected one first
  Path expected;                   // empty: no link
};

class LinkSearch : public ::testing::TestWithParam<LinkCase> {};

}  // namespace

// TestLink has to run first, as GetCanLinkPoint hands out the path it left behind, empty after a
// failure. The order of candidates shows in the cases: from (2,2) to (4,4) the corner (2,4) is
// tried first, and (4,2) is used once a stone stands on it. With a stone between (5,3) and (5,8),
// the detour takes column 6 first and column 4 when column 6 is walled.
TEST_P(LinkSearch, FindsTheFirstPathInTieBreakOrder) {
  const LinkCase& c = GetParam();
  GameWorld w = GameWorld::WithRecord(Record(c.cells));
  game::ComputerMatch& match = *w.board()->computerMatch;
  game::Block* q = w.TileAt(c.q.first, c.q.second);
  game::Block* h = w.TileAt(c.h.first, c.h.second);
  // A mistyped cell in a case stops here instead of reaching TestLink as a null tile.
  ASSERT_TRUE(q && h);
  EXPECT_EQ(match.TestLink(q, h), !c.expected.empty());
  EXPECT_EQ(PathOf(match.GetCanLinkPoint()), c.expected);
}

// Stones (98) build the walls; tiles to link carry id 5 unless a case says otherwise.
INSTANTIATE_TEST_SUITE_P(
    Cases, LinkSearch,
    ::testing::Values(
        LinkCase{"SideBySide", {Cell(2, 5, 5), Cell(3, 5, 5)}, {2, 5}, {3, 5}, {{2, 5}, {3, 5}}},
        LinkCase{
            "StraightAcrossEmptyCells", {Cell(2, 5, 5), Cell(6, 5, 5)}, {2, 5}, {6, 5}, {{2, 5}, {6, 5}}},
        LinkCase{"OneCornerPrefersSelectedColumn",
                 {Cell(2, 2, 5), Cell(4, 4, 5)},
                 {2, 2},
                 {4, 4},
                 {{2, 2}, {2, 4}, {4, 4}}},
        LinkCase{"OneCornerSecondCandidate",
                 {Cell(2, 2, 5), Cell(4, 4, 5), Cell(2, 4, 98)},
                 {2, 2},
                 {4, 4},
                 {{2, 2}, {4, 2}, {4, 4}}},
        LinkCase{"TwoCornersNearestColumnToTheRight",
                 {Cell(5, 3, 5), Cell(5, 8, 5), Cell(5, 5, 98)},
                 {5, 3},
                 {5, 8},
                 {{5, 3}, {6, 3}, {6, 8}, {5, 8}}},
        LinkCase{"TwoCornersLeftWhenTheRightIsWalled",
                 {Cell(5, 3, 5), Cell(5, 8, 5), Cell(5, 5, 98), Cell(6, 3, 98), Cell(6, 8, 98)},
                 {5, 3},
                 {5, 8},
                 {{5, 3}, {4, 3}, {4, 8}, {5, 8}}},
        LinkCase{"VerticalMiddleBeforeHorizontalMiddle",
                 {Cell(3, 3, 5), Cell(6, 6, 5), Cell(3, 6, 98), Cell(6, 3, 98)},
                 {3, 3},
                 {6, 6},
                 {{3, 3}, {4, 3}, {4, 6}, {6, 6}}},
        LinkCase{"CornerHoldingATileIsNeverUsed",
                 {Cell(2, 2, 5), Cell(4, 4, 5), Cell(2, 4, 9), Cell(4, 2, 9)},
                 {2, 2},
                 {4, 4},
                 {{2, 2}, {3, 2}, {3, 4}, {4, 4}}},
        LinkCase{"AroundTheRingOutsideTheBoard",
                 {Cell(1, 3, 5), Cell(1, 9, 5), Cell(1, 4, 7), Cell(1, 5, 8), Cell(1, 6, 9), Cell(1, 7, 10),
                  Cell(1, 8, 11), Cell(2, 3, 12), Cell(2, 9, 13)},
                 {1, 3},
                 {1, 9},
                 {{1, 3}, {0, 3}, {0, 9}, {1, 9}}},
        LinkCase{"ThreeTurnsAreNotALink",
                 {Cell(5, 5, 5), Cell(7, 7, 5), Cell(4, 5, 98), Cell(6, 5, 98), Cell(5, 4, 98),
                  Cell(5, 7, 98), Cell(7, 8, 98), Cell(7, 6, 98), Cell(8, 7, 98)},
                 {5, 5},
                 {7, 7},
                 {}},
        LinkCase{"EmptyCellUnderIceIsPassable",
                 {Cell(2, 5, 5), Cell(3, 5, 0, 9), Cell(4, 5, 5), Cell(3, 6, 98), Cell(3, 4, 98)},
                 {2, 5},
                 {4, 5},
                 {{2, 5}, {4, 5}}},
        LinkCase{"NeighboursWalledInOnEveryOtherSide",
                 {Cell(5, 5, 5), Cell(6, 5, 5), Cell(4, 5, 98), Cell(7, 5, 98), Cell(5, 4, 98), Cell(5, 6, 98),
                  Cell(6, 4, 98), Cell(6, 6, 98)},
                 {5, 5},
                 {6, 5},
                 {{5, 5}, {6, 5}}},
        LinkCase{"DifferentPicturesNeverLink", {Cell(2, 5, 5), Cell(3, 5, 6)}, {2, 5}, {3, 5}, {}},
        LinkCase{"ATileNeverLinksWithItself", {Cell(2, 5, 5), Cell(3, 5, 5)}, {2, 5}, {2, 5}, {}}),
    [](const ::testing::TestParamInfo<LinkCase>& i) { return std::string(i.param.name); });

// A segment needs a common x or y, and only the cells strictly between its ends must be empty. So
// (2,5) reaches (2,9) although it holds a tile itself, (2,5) to (4,5) fails on the stone at (3,5),
// and (2,5) to (4,7) is refused because both coordinates differ. A cell joined to itself counts as
// a valid, empty segment.
TEST(LinkSearch, SegmentTestSkipsItsEndCellsAndRefusesDiagonals) {
  GameWorld w = GameWorld::WithRecord(Record({Cell(2, 5, 5), Cell(4, 5, 5), Cell(3, 5, 98)}));
  game::ComputerMatch& m = *w.board()->computerMatch;
  EXPECT_TRUE(m.TestLinkD({2, 5}, {2, 5}));
  EXPECT_TRUE(m.TestLinkD({2, 5}, {2, 9})) << "the end cells hold tiles, the cells between are empty";
  EXPECT_FALSE(m.TestLinkD({2, 5}, {4, 5})) << "a stone in between";
  EXPECT_FALSE(m.TestLinkD({2, 5}, {4, 7}));
}

// This order decides ties between paths with two corners, so a change here changes which path the
// player sees. From (3,5) the x ray gives 4 and 5, stops before the stone at 6, then runs 2, 1, 0,
// which takes in the ring outside the tiles. The start cell and the blocking cell are left out.
TEST(LinkSearch, RaysRunIncreasingFirstAndStopAtTilesAndTheEdge) {
  GameWorld w = GameWorld::WithRecord(Record({Cell(3, 5, 5), Cell(6, 5, 98), Cell(3, 11, 98)}));
  std::vector<game::Point> ray;
  w.board()->computerMatch->LinkExtendX({3, 5}, ray);
  EXPECT_EQ(PathOf(ray), (Path{{4, 5}, {5, 5}, {2, 5}, {1, 5}, {0, 5}}));
  // The same vector is passed again and holds no x cells afterwards: each call replaces the
  // content.
  w.board()->computerMatch->LinkExtendY({3, 5}, ray);
  EXPECT_EQ(PathOf(ray),
            (Path{{3, 6}, {3, 7}, {3, 8}, {3, 9}, {3, 10}, {3, 4}, {3, 3}, {3, 2}, {3, 1}, {3, 0}}));
}

namespace {

// Here count is the number of unordered pairs, and hint holds the two cells of the pair the search
// keeps, empty when there is no move.
struct CountCase {
  const char* name;
  std::vector<std::string> cells;
  int count;
  Path hint;  // partner first
};

class CountLink : public ::testing::TestWithParam<CountCase> {};

}  // namespace

TEST_P(CountLink, CountsEveryLinkableCombinationAndKeepsTheFirst) {
  const CountCase& c = GetParam();
  LogCapture log;  // a board without a move asks for a shuffle at its reveal
  GameWorld w = GameWorld::WithRecord(Record(c.cells));
  game::ComputerMatch& m = *w.board()->computerMatch;
  // Must come before GetCanLinkBlock is read, since the kept pair is a result of this count.
  EXPECT_EQ(m.CountLink(), c.count);
  Path hint;
  for (const auto& b : m.GetCanLinkBlock()) hint.emplace_back(b->GetPoint().x(), b->GetPoint().y());
  EXPECT_EQ(hint, c.hint);
}

// Four equal tiles in a row give 4 * 3 / 2 = 6 pairs, because the outer ones link around those
// between. The scan runs through all y of one x before the next x, so the tile at (2,8) comes
// before the one at (4,2), and the kept pair is its own, written partner first: (9,8), (2,8).
INSTANTIATE_TEST_SUITE_P(
    Cases, CountLink,
    ::testing::Values(CountCase{"OnePair", {Cell(2, 5, 5), Cell(6, 5, 5)}, 1, {{6, 5}, {2, 5}}},
                      CountCase{"FourMutuallyLinkableTilesMakeSix",
                                {Cell(2, 5, 5), Cell(3, 5, 5), Cell(4, 5, 5), Cell(5, 5, 5)},
                                6,
                                {{3, 5}, {2, 5}}},
                      CountCase{"FirstTileInScanOrderThenItsFirstPartner",
                                {Cell(4, 2, 7), Cell(4, 9, 7), Cell(2, 8, 5), Cell(9, 8, 5)},
                                2,
                                {{9, 8}, {2, 8}}},
                      CountCase{"StonesAndShapeStonesAreNoMove",
                                {Cell(2, 5, 98), Cell(3, 5, 98), Cell(2, 7, 104), Cell(3, 7, 104)},
                                0,
                                {}},
                      CountCase{"TileUnderIceIsNoCandidate", {Cell(2, 5, 5, 9), Cell(3, 5, 5)}, 0, {}},
                      CountCase{
                          "OnlyPairWalledIn",
                          {Cell(2, 2, 5), Cell(9, 9, 5), Cell(1, 2, 98), Cell(3, 2, 98), Cell(2, 1, 98),
                           Cell(2, 3, 98), Cell(8, 9, 98), Cell(10, 9, 98), Cell(9, 8, 98), Cell(9, 10, 98)},
                          0,
                          {}}),
    [](const ::testing::TestParamInfo<CountCase>& i) { return std::string(i.param.name); });

namespace {

// The fewest turns of any straight-segment path from a to every cell it can reach or stop at
// (a tile), by a breadth-first search over (cell, heading); a different method from the game's.
std::vector<int> FewestTurns(const GameWorld& w, std::pair<int, int> a) {
  // Headings 0 and 1 run along x, 2 and 3 along y. A state is a cell with a heading, stored at (x
  // * kShu + y) * 4 + heading; 99 marks what has not been reached and lies above the limit of two
  // turns.
  constexpr int kDx[4] = {1, -1, 0, 0}, kDy[4] = {0, 0, 1, -1};
  std::vector<int> best(game::kHeng * game::kShu * 4, 99), reach(game::kHeng * game::kShu, 99);
  std::deque<std::tuple<int, int, int>> frontier;  // x, y, heading; fewest turns first
  // Starting in all four headings at no cost makes the first step free in any direction; only
  // later changes of heading count.
  for (int d = 0; d < 4; ++d) {
    frontier.emplace_back(a.first, a.second, d);
    best[(a.first * game::kShu + a.second) * 4 + d] = 0;
  }
  while (!frontier.empty()) {
    auto [x, y, d] = frontier.front();
    frontier.pop_front();
    // The turns are looked up, not queued with the state, so an entry that was improved while it
    // waited goes on with the better value.
    const int turns = best[(x * game::kShu + y) * 4 + d];
    const int nx = x + kDx[d], ny = y + kDy[d];
    if (nx < 0 || ny < 0 || nx >= game::kHeng || ny >= game::kShu) continue;
    // Recorded before the tile check below, so a tile gets its number of turns even though the
    // path cannot go on through it.
    int& r = reach[nx * game::kShu + ny];
    r = std::min(r, turns);
    if (w.TileAt(nx, ny)) continue;  // a path ends at a tile
    // Turning straight back is tried as well and costs a turn. It cannot improve a result, since
    // the cells behind were already reachable with fewer turns.
    for (int e = 0; e < 4; ++e) {
      const int t = turns + (e != d);
      int& slot = best[(nx * game::kShu + ny) * 4 + e];
      // A state is queued only when it gets better, which makes the search end, and never with a
      // third turn, so cells that need more keep their 99.
      if (t < slot && t <= 2) {
        slot = t;
        // Going straight on costs nothing and goes to the front, a turn costs one and goes to the
        // back. This keeps the queue sorted by turns, as the search needs.
        if (e == d)
          frontier.emplace_front(nx, ny, e);
        else
          frontier.emplace_back(nx, ny, e);
      }
    }
  }
  return reach;
}

}  // namespace

TEST(LinkSearch, AgreesWithABreadthFirstSearchOnRandomBoards) {
  // Fixed seeds make a failing board repeatable. Odd seeds fill about half of the cells, even ones
  // about four fifths, giving both open boards and crowded ones where few links remain.
  for (uint64_t seed = 1; seed <= 10; ++seed) {
    eng::Random random(seed);
    std::vector<std::string> cells;
    for (int x = 1; x <= 11; ++x)
      for (int y = 1; y <= 12; ++y)
        if (random.Chance(seed % 2 ? 0.5f : 0.8f))
          cells.push_back(Cell(x, y, random.Chance(0.1f) ? 98 : 2 + random.Range(0, 4)));
    GameWorld w = GameWorld::WithRecord(Record(cells));
    game::ComputerMatch& m = *w.board()->computerMatch;
    std::vector<game::Block*> tiles;
    // Stones carry 98 and are left out here, but they stay on the board as obstacles for both
    // searches.
    for (int x = 0; x < game::kHeng; ++x)
      for (int y = 0; y < game::kShu; ++y)
        if (game::Block* b = w.TileAt(x, y); b && b->BlockID() < 90) tiles.push_back(b);
    int linked = 0;
    for (game::Block* q : tiles) {
      // One search from q answers for all its partners, so it runs once per tile and not once per
      // pair.
      const std::vector<int> reach = FewestTurns(w, {q->GetPoint().x(), q->GetPoint().y()});
      for (game::Block* h : tiles) {
        if (q == h || q->BlockID() != h->BlockID()) continue;
        const bool reference = reach[h->GetPoint().x() * game::kShu + h->GetPoint().y()] <= 2;
        ASSERT_EQ(m.TestLink(q, h), reference)
            << "seed " << seed << " from " << q->GetPoint().x() << "," << q->GetPoint().y() << " to "
            << h->GetPoint().x() << "," << h->GetPoint().y();
        linked += reference;
      }
    }
    // The loops above visit each pair from both sides, while CountLink counts it once.
    EXPECT_EQ(m.CountLink(), linked / 2) << "seed " << seed;
  }
}

// CountLink finds each tile's reach at once for pictures with many tiles and tests pairs on
// bit masks for pictures with few; on random boards with ice, face-down cards and few kinds
// (many tiles each), many kinds (a handful each) or kinds of about seven tiles (some pictures
// on either side of the choice) it must give what testing every pair in the game's order
// gives: the count, and the hint pair (the first tile in scan order with a partner, and its
// first partner).
TEST(LinkSearch, CountLinkAgreesWithTestingEveryPairOnRandomBoards) {
  for (uint64_t run = 0; run < 36; ++run) {
    const uint64_t seed = run % 12 + 1;
    const int kinds = run < 12 ? 5 : run < 24 ? 30 : 9;
    eng::Random random(seed * 7919 + run / 12);
    std::vector<std::string> cells;
    const float fill = 0.3f + 0.06f * static_cast<float>(seed % 10);
    for (int x = 1; x <= 11; ++x)
      for (int y = 1; y <= 12; ++y) {
        if (!random.Chance(fill)) continue;
        const int kind = random.Chance(0.08f) ? 98 : 2 + random.Range(0, kinds);
        const int effect = random.Chance(0.1f) ? 9 : random.Chance(0.08f) ? 2 : 0;  // ice, face-down card
        cells.push_back(Cell(x, y, kind, effect));
      }
    LogCapture log;
    GameWorld w = GameWorld::WithRecord(Record(cells));
    game::Board* board = w.board();
    game::ComputerMatch& m = *board->computerMatch;
    int linked = 0;
    Path hint;
    for (int hx = 0; hx < game::kHeng; ++hx)
      for (int hy = 0; hy < game::kShu; ++hy) {
        game::Block* h = w.TileAt(hx, hy);
        if (!h || w.IceAt(hx, hy) || !game::tilecode::CanMakeMove(h->BlockID())) continue;
        for (int qx = 0; qx < game::kHeng; ++qx)
          for (int qy = 0; qy < game::kShu; ++qy) {
            game::Block* q = w.TileAt(qx, qy);
            if (!q || q == h || w.IceAt(qx, qy) || !q->CanTouch() || q->BlockID() != h->BlockID()) continue;
            if (!m.TestLink(q, h)) continue;
            ++linked;
            if (hint.empty()) hint = {{qx, qy}, {hx, hy}};
          }
      }
    EXPECT_EQ(m.CountLink(), linked / 2) << "seed " << seed << ", kinds " << kinds;
    Path got;
    for (const auto& b : m.GetCanLinkBlock()) got.emplace_back(b->GetPoint().x(), b->GetPoint().y());
    EXPECT_EQ(got, hint) << "seed " << seed << ", kinds " << kinds;
  }
}
