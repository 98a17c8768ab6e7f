// Moving paths: where the tiles end up after a removal in each mode, the order of two paths,
// paths that would never settle, and moving-path texts that are no paths.

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "support/GameWorld.h"
#include "support/LevelText.h"
#include "support/LogCapture.h"

using game::eAudioType;
using leveltext::Cell;
using leveltext::Record;

namespace {

struct Placed {
  int x, y, id;
};

struct SlideCase {
  const char* name;
  const char* path;
  std::vector<Placed> tiles;  // grid cells; a T = 0 entry is an empty cell of the board
  Placed removeA, removeB;    // the pair matched (equal ids)
  std::vector<Placed> after;  // where the tiles of these ids stand once everything has settled
  std::vector<std::pair<int, int>> emptyAfter;
};

class Slides : public ::testing::TestWithParam<SlideCase> {};

}  // namespace

TEST_P(Slides, TilesEndWhereTheirModeTakesThem) {
  const SlideCase& c = GetParam();
  std::vector<std::string> cells;
  for (const Placed& t : c.tiles) cells.push_back(Cell(t.x, t.y, t.id));
  for (const Placed& t : {c.removeA, c.removeB}) cells.push_back(Cell(t.x, t.y, t.id));
  cells.push_back(Cell(11, 12, 40));  // a spare pair in the far corner keeps a move
  cells.push_back(Cell(10, 12, 40));
  GameWorld w = GameWorld::WithRecord(Record(cells, 60, 0, c.path));
  w.PlayUntilStarted();
  game::Board& b = *w.board();
  w.Tap(c.removeA.x, c.removeA.y);
  w.Tap(c.removeB.x, c.removeB.y);
  ASSERT_FALSE(w.TileAt(c.removeA.x, c.removeA.y)) << "the pair links";
  w.Step(0.21f);
  EXPECT_GT(b.nMoveActionCount, 0) << "the slides start with the removal";
  w.Step(2);
  EXPECT_EQ(b.nMoveActionCount, 0);
  EXPECT_EQ(b.nMovePathIndex, 0) << "settled, back to the first path";
  for (const Placed& t : c.after) {
    const game::Block* at = w.TileAt(t.x, t.y);
    ASSERT_TRUE(at) << "no tile at " << t.x << "," << t.y;
    EXPECT_EQ(at->nBlockId, t.id) << "at " << t.x << "," << t.y;
    EXPECT_FALSE(at->IsAction());
    EXPECT_EQ(at->transform().position(), b.GetPoints(t.x, t.y)) << "the tile shows at its cell";
    EXPECT_TRUE(SamePoint(at->GetPoint(), game::Point(t.x, t.y)));
  }
  for (auto [x, y] : c.emptyAfter) EXPECT_FALSE(w.TileAt(x, y)) << "at " << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(
    Modes, Slides,
    ::testing::Values(
        // Column 5 over the removed 7 at the bottom.
        SlideCase{
            "Down", "1", {{5, 3, 8}, {5, 4, 9}}, {5, 2, 7}, {8, 1, 7}, {{5, 2, 8}, {5, 3, 9}}, {{5, 4}}},
        SlideCase{"Up", "2", {{5, 3, 8}, {5, 2, 9}}, {5, 4, 7}, {8, 11, 7}, {{5, 4, 8}, {5, 3, 9}}, {{5, 2}}},
        SlideCase{
            "Left", "3", {{3, 5, 8}, {4, 5, 9}}, {2, 5, 7}, {1, 9, 7}, {{2, 5, 8}, {3, 5, 9}}, {{4, 5}}},
        SlideCase{
            "Right", "4", {{8, 5, 8}, {7, 5, 9}}, {9, 5, 7}, {11, 9, 7}, {{9, 5, 8}, {8, 5, 9}}, {{7, 5}}},
        // A gap below the column that started empty is never filled.
        SlideCase{"DownNeverIntoCellsThatStartedEmpty",
                  "1",
                  {{5, 2, 0}, {5, 4, 8}},
                  {5, 3, 7},
                  {8, 3, 7},
                  {{5, 3, 8}},
                  {{5, 2}, {5, 4}}},
        // Down first, then left: the 10 falls into nothing and slides left; left first would
        // have moved the 9 instead.
        SlideCase{"DownThenLeft",
                  "1|3",
                  {{2, 3, 8}, {3, 2, 9}, {3, 3, 10}},
                  {2, 2, 7},
                  {6, 1, 7},
                  {{2, 2, 8}, {3, 2, 9}, {2, 3, 10}},
                  {{3, 3}}},
        SlideCase{"LeftThenDown",
                  "3|1",
                  {{2, 3, 8}, {3, 2, 9}, {3, 3, 10}},
                  {2, 2, 7},
                  {6, 1, 7},
                  {{2, 2, 9}, {2, 3, 8}, {3, 2, 10}},
                  {{3, 3}}},
        // A drawn line (level points 3,1 2,1 1,1 1,2: grid (4,2) (3,2) (2,2) (2,3)): tiles travel
        // from the first listed point towards the last, round the corner.
        SlideCase{"DrawnLine",
                  "3,1;2,1;1,1;1,2",
                  {{4, 2, 8}, {3, 2, 9}, {2, 2, 10}},
                  {2, 3, 7},
                  {2, 8, 7},
                  {{2, 3, 10}, {2, 2, 9}, {3, 2, 8}},
                  {{4, 2}}},
        // The stone is the only tile that slides; the second path must still be settled after it.
        SlideCase{"AStoneSlidesAndTheNextPathStillFollows",
                  "1|3",
                  {{5, 3, 98}, {6, 3, 9}},
                  {5, 2, 7},
                  {8, 1, 7},
                  {{5, 2, 98}, {5, 3, 9}},
                  {{6, 3}}},
        // The points of a drawn line need not touch: a tile jumps the gap.
        SlideCase{
            "DrawnLineAcrossAGap", "6,4;2,4", {{7, 5, 8}}, {3, 5, 7}, {3, 9, 7}, {{3, 5, 8}}, {{7, 5}}}),
    [](const ::testing::TestParamInfo<SlideCase>& i) { return std::string(i.param.name); });

TEST(MovePath, OneScanStartsEveryTileOfAColumnAndTheRouteTakesEveryEmptyPoint) {
  // Two gaps in one column: the 9 slides two cells in one slide of 0.2 s.
  GameWorld w = GameWorld::WithRecord(Record({Cell(5, 2, 7), Cell(5, 3, 6), Cell(5, 4, 9), Cell(8, 1, 7),
                                              Cell(8, 3, 6), Cell(11, 12, 40), Cell(10, 12, 40)},
                                             60, 0, "1"));
  w.PlayUntilStarted();
  game::Block* nine = w.TileAt(5, 4);
  w.Tap(5, 3);
  w.Tap(8, 3);
  w.Tap(5, 2);
  w.Tap(8, 1);
  w.Step(0.21f);
  EXPECT_EQ(w.TileAt(5, 2), nine) << "the grid takes the slide at its start";
  EXPECT_TRUE(nine->IsAction());
  w.Step(0.18f);
  EXPECT_FALSE(nine->IsAction()) << "two points, 0.2 s";
  EXPECT_EQ(nine->transform().position(), w.board()->GetPoints(5, 2));
}

TEST(MovePath, OppositeLinesOverTheSameCellsSettleAndTheDeadBoardIsShuffled) {
  // Two drawn lines over grid cells (1, 1) and (2, 1) in opposite directions. The 7 on (2, 1)
  // would go back and forth for ever; once it stops, the dead board (an 8 walled in by stones,
  // the other 8 beside the 7) must be shuffled.
  GameWorld w = GameWorld::WithRecord(
      Record({Cell(2, 1, 7), Cell(3, 1, 8), Cell(6, 6, 8), Cell(5, 6, 98), Cell(7, 6, 98), Cell(6, 5, 98),
              Cell(6, 7, 98), Cell(9, 9, 5), Cell(10, 9, 5)},
             60, 0, "0,0;1,0|1,0;0,0"));
  w.PlayUntilStarted();
  game::Board& b = *w.board();
  game::Block* seven = w.TileAt(2, 1);
  w.ClearSounds();
  w.Tap(9, 9);
  w.Tap(10, 9);
  w.Step(1.5f);
  EXPECT_EQ(b.nMoveActionCount, 0) << "every slide counted as ended";
  EXPECT_FALSE(seven->IsAction());
  EXPECT_EQ(b.nMovePathIndex, 0);
  const auto sounds = w.Sounds();
  EXPECT_EQ(std::count_if(sounds.begin(), sounds.end(),
                          [](const auto& s) { return s.type == eAudioType::SOUND_PROP_RESET; }),
            1)
      << "the dead-board check ran and shuffled";
  w.Step(3);
  EXPECT_EQ(b._GameType, game::GameType::Start);
  EXPECT_GT(b.computerMatch->CountLink(), 0) << "the shuffle left a move";
}

TEST(MovePath, LinesThatGoRoundInARingCountAsSettled) {
  // Three drawn lines forming a ring over grid (2, 2), (3, 2) and (3, 3): (2, 2) -> (3, 2),
  // (3, 2) -> (3, 3), (3, 3) -> (2, 2), scanned in the order that takes a tile one step a scan.
  // It would travel round for ever.
  LogCapture log;
  GameWorld w = GameWorld::WithRecord(
      Record({Cell(2, 2, 8), Cell(6, 6, 5), Cell(7, 6, 5), Cell(9, 9, 6), Cell(10, 9, 6)}, 60, 0,
             "2,2;1,1|2,1;2,2|1,1;2,1"));
  w.PlayUntilStarted();
  game::Board& b = *w.board();
  w.Tap(6, 6);
  w.Tap(7, 6);
  w.Step(2);
  EXPECT_EQ(b.nMoveActionCount, 0);
  EXPECT_EQ(b.nMovePathIndex, 0);
  EXPECT_TRUE(log.Contains("goes round in a circle"));
  int tiles = 0;
  for (auto [x, y] : {std::pair{2, 2}, {3, 2}, {3, 3}}) tiles += w.TileAt(x, y) ? 1 : 0;
  EXPECT_EQ(tiles, 1) << "the tile stays on the ring";
  w.Tap(9, 9);
  w.Tap(10, 9);
  EXPECT_FALSE(w.TileAt(9, 9)) << "the game goes on";
}

TEST(MovePath, ATileDestroyedOnItsWayHandsTheSettlingToTheNextFrame) {
  // Left: the 8 slides (in place) and is destroyed on its way, as a shape stone cleared while
  // falling would be; its cell is free, and the settling must still fill it.
  GameWorld w = GameWorld::WithRecord(
      Record({Cell(2, 5, 8), Cell(3, 5, 9), Cell(6, 9, 5), Cell(7, 9, 5), Cell(6, 11, 6), Cell(7, 11, 6)}, 60,
             0, "3"));
  w.PlayUntilStarted();
  game::Board& b = *w.board();
  game::Block* eight = w.TileAt(2, 5);
  game::Block* nine = w.TileAt(3, 5);
  eight->MoveActionByPath({b.GetPoints(2, 5)});
  b.tileBlock(2, 5) = nullptr;
  eng::Destroy(eight->gameObject());
  w.Frame();
  EXPECT_EQ(b.nMoveActionCount, 0);
  w.Frame();
  EXPECT_EQ(w.TileAt(2, 5), nine) << "the next frame went on settling";
  w.Step(0.2f);
  EXPECT_EQ(b.nMoveActionCount, 0);
  EXPECT_FALSE(nine->IsAction());
}

TEST(MovePath, ABadPieceIsLoggedWithItsLevelAndLeftOutAndTheRestPlays) {
  struct Case {
    const char* text;
    const char* logged;  // a part of the one log line
    size_t lines;        // lines of the drawn path built from the rest (0: no path)
  };
  const Case cases[] = {
      {"x", "piece \"x\" is not a direction digit", 0},
      {"x|3", "piece \"x\" is not a direction digit", 0},
      {"0,0;1,0|a,b", "piece \"a,b\" is not a list of x,y points", 1},
      {"0,0;1,0|1", "piece \"1\" is not a list of x,y points", 1},
      {"0,0;1,0|0,0;1,0;", "piece \"0,0;1,0;\" is not a list of x,y points", 1},
      {"0,0;1,0|0,0,4;1,0", "is not a list of x,y points", 1},
      {"0,0;1,0|11,0;10,0", "piece \"11,0;10,0\" has a point off the board", 1},
      {"0,0;1,0|0,12", "has a point off the board", 1},
      {"0,0;1,0|-1,3", "has a point off the board", 1},
      {"2147483647,0;0,0|0,0;1,0", "piece \"2147483647,0;0,0\" has a point off the board", 1},
      {"0,0;1,0|0,2147483648", "is not a list of x,y points", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    LogCapture log;
    GameWorld w = GameWorld::WithRecord(
        Record({Cell(2, 2, 5), Cell(3, 2, 5), Cell(2, 3, 6), Cell(3, 3, 6)}, 60, 0, c.text), {.level = 3});
    size_t matching = 0;
    for (const std::string& l : log.lines)
      if (l.find("moving-path piece") != std::string::npos) {
        ++matching;
        EXPECT_NE(l.find("level 1-3"), std::string::npos) << l;
        EXPECT_NE(l.find(c.logged), std::string::npos) << l;
      }
    EXPECT_EQ(matching, 1u);
    const auto& paths = w.board()->lsMovePath;
    if (std::string(c.text) == "x|3") {
      ASSERT_EQ(paths.size(), 1u) << "the good direction still makes its path";
    } else if (c.lines == 0) {
      EXPECT_TRUE(paths.empty());
    } else {
      ASSERT_EQ(paths.size(), 1u);
      EXPECT_EQ(paths[0].lsMovePath.size(), c.lines);
    }
    w.PlayUntilStarted();
    w.Tap(2, 2);
    w.Tap(3, 2);
    EXPECT_FALSE(w.TileAt(2, 2)) << "the level plays";
  }
}

TEST(MovePath, ALongBadPieceIsQuotedShort) {
  LogCapture log;
  const std::string longPiece(5000, 'z');
  GameWorld w = GameWorld::WithRecord(Record({Cell(2, 2, 5), Cell(3, 2, 5)}, 60, 0, "0,0;1,0|" + longPiece));
  ASSERT_TRUE(log.Contains("moving-path piece"));
  for (const std::string& l : log.lines) EXPECT_LT(l.size(), 200u);
}

namespace {

// How a sliding tile is lifted off its cell, and how it is put down again.
struct LiftCase {
  const char* name;
  bool byHint;  // the find prop's mark during the slide; else picked just before the slide starts
};

class LiftedSlide : public ::testing::TestWithParam<LiftCase> {};

}  // namespace

TEST_P(LiftedSlide, ALiftedTileThatSlidesLandsOnItsCellOncePutDown) {
  // Column 5 falls: removing the 7 below drops the 9 one cell. A lone 5 takes the last tap.
  GameWorld w = GameWorld::WithRecord(Record(
      {Cell(5, 2, 7), Cell(5, 3, 9), Cell(8, 1, 7), Cell(9, 7, 9), Cell(11, 1, 5)}, 60, 0, "1"));
  w.PlayUntilStarted();
  game::Board& b = *w.board();
  game::Block* nine = w.TileAt(5, 3);
  w.Tap(5, 2);
  w.Tap(8, 1);
  if (!GetParam().byHint) {
    w.Tap(5, 3);
    ASSERT_EQ(b.currentBlock.Get(), nine);
  }
  w.Step(0.25f);
  ASSERT_TRUE(nine->IsAction()) << "sliding";
  if (GetParam().byHint) {
    ASSERT_TRUE(b.onFind());
  }
  w.Step(0.5f);
  ASSERT_FALSE(nine->IsAction());
  w.Tap(11, 1);  // clears the hint, or moves the selection away
  ASSERT_NE(b.currentBlock.Get(), nine);
  const eng::Vec3 at = nine->transform().position(), cell = b.GetPoints(5, 2);
  EXPECT_NEAR(at.x, cell.x, 1e-5);
  EXPECT_NEAR(at.y, cell.y, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(Lifts, LiftedSlide,
                         ::testing::Values(LiftCase{"Selected", false}, LiftCase{"Hinted", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MovePath, ASelectedTileThatSlidesUnderALockIsHeldAndCannotBeMatched) {
  // Column 5 falls: removing the 7 drops the picked 9 under the gold lock above it.
  GameWorld w = GameWorld::WithRecord(Record({Cell(5, 2, 7), Cell(5, 3, 6, 107), Cell(5, 4, 9), Cell(8, 1, 7),
                                              Cell(9, 7, 9), Cell(11, 12, 40), Cell(10, 12, 40)},
                                             60, 0, "1"));
  w.PlayUntilStarted();
  game::Board& b = *w.board();
  game::Block* nine = w.TileAt(5, 4);
  w.Tap(5, 2);
  w.Tap(8, 1);
  w.Tap(5, 4);
  ASSERT_EQ(b.currentBlock.Get(), nine);
  w.Step(0.6f);
  ASSERT_EQ(w.TileAt(5, 3), nine);
  ASSERT_TRUE(w.IceAt(5, 3));
  w.Tap(9, 7);
  EXPECT_EQ(w.TileAt(5, 3), nine) << "a locked tile is not matched";
  EXPECT_EQ(b.currentBlock.Get(), w.TileAt(9, 7)) << "the tap picks the free tile instead";
}
