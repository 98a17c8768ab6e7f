// The level file and the level record: record selection, the cell-list grammar, bad input,
// the board extent and the moving-path grammar.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Scene.h"
#include "level/LevelData.h"
#include "support/GameWorld.h"
#include "support/LevelText.h"
#include "support/LogCapture.h"

using leveltext::Cell;
using leveltext::Record;

namespace {

// Two equal tiles side by side, the smallest level with something to clear. Tests that need only a
// working board use it and then unpack their own text.
const std::string kPair = Record({Cell(1, 1, 5), Cell(2, 1, 5)});

// A file whose record i has Time i, up to `count` records.
std::string Numbered(int count) {
  // Indexes run from 0 to count - 1. Since Time equals the index, a test can tell from the time
  // alone which record was read.
  std::string f = "[";
  for (int i = 0; i < count; ++i)
    f +=
        (i ? "," : "") + std::string(R"({"Time":)") + std::to_string(i) + R"(,"Tile":"0,0,5|0|0;1,0,5|0|0"})";
  return f + "]";
}

}  // namespace

TEST(LevelRecord, RecordIndexIsLevelPlus120TimesChapter) {
  // The pairs sit on the seams between chapters: level 120 of chapter 0 is record 120, and level 1
  // of chapter 1 follows at 1 + 120 = 121. Chapter 2 gives 1 + 240 = 241, the last of the 242
  // records.
  for (auto [chapter, level, index] :
       std::vector<std::tuple<int, int, int>>{{0, 1, 1}, {0, 120, 120}, {1, 1, 121}, {2, 1, 241}}) {
    GameWorld w = GameWorld::WithLevel(Numbered(242), {.chapter = chapter, .level = level});
    EXPECT_EQ(w.data()->nCurrentLevel, index);
    EXPECT_EQ(w.data()->nMaxTime, index) << "the record at that index was read";
    EXPECT_EQ(w.board()->m_MaxTime, static_cast<float>(index));
  }
}

TEST(LevelRecord, MembersAnObjectLacksKeepTheirDefaults) {
  // Each record lacks what the other has, so a value carried over from one to the next would show.
  const game::LevelData d(R"([{"Level":7,"Time":30}, {"BlockCount":4,"MovePath":"1","Tile":"0,0,5|0|0"}])",
                          "t");
  ASSERT_EQ(d.GetData().size(), 2u);
  const game::LevelInfo* a = d.GetLevelInfo(0);
  EXPECT_EQ(a->Level, 7);
  EXPECT_EQ(a->Time, 30);
  EXPECT_EQ(a->BlockCount, 0);
  EXPECT_EQ(a->MovePath, "");
  EXPECT_EQ(a->Tile, "");
  EXPECT_EQ(d.GetLevelInfo(1)->BlockCount, 4);
  // Two records mean indexes 0 and 1; one past the end and a negative index both give null, not a
  // read out of bounds.
  EXPECT_EQ(d.GetLevelInfo(2), nullptr) << "no record past the end";
  EXPECT_EQ(d.GetLevelInfo(-1), nullptr);
}

TEST(LevelRecord, BrokenRecordsAndMembersAreLoggedAndKeepTheIndexes) {
  LogCapture log;
  const game::LevelData d(R"([{"Time":"60"}, 5, {"Time":2.0,"Tile":7}, {"Time":40}])", "t");
  // The bare 5 is no record but keeps its place as an empty one, so the record with Time 40 is
  // still found at index 3. Dropping it would shift all later levels.
  ASSERT_EQ(d.GetData().size(), 4u);
  // The text "60" is not converted to a number; the member falls back to 0.
  EXPECT_EQ(d.GetLevelInfo(0)->Time, 0);
  EXPECT_EQ(d.GetLevelInfo(2)->Time, 2) << "a whole-valued number is a whole number";
  EXPECT_EQ(d.GetLevelInfo(2)->Tile, "");
  EXPECT_EQ(d.GetLevelInfo(3)->Time, 40);
  EXPECT_TRUE(log.Contains("record 0: \"Time\""));
  EXPECT_TRUE(log.Contains("record 1 is 5"));
  EXPECT_TRUE(log.Contains("record 2: \"Tile\""));
  // One line for each fault: the quoted time, the bare 5 and the numeric tile list. The accepted
  // 2.0 adds none.
  EXPECT_EQ(log.lines.size(), 3u);
}

TEST(LevelRecord, AFileThatIsNoArrayOfRecordsGivesNoRecords) {
  // Broken text, valid JSON of the wrong shape and an empty text all end the same way: no records
  // and one line in the log.
  for (const char* text : {"not json", R"({"Time":60})", ""}) {
    LogCapture log;
    const game::LevelData d(text, "t");
    EXPECT_TRUE(d.GetData().empty()) << text;
    EXPECT_FALSE(d.IsLoaded());
    EXPECT_EQ(log.lines.size(), 1u) << text;
  }
}

TEST(LevelRecord, AMissingRecordSendsTheBoardBackToTheMenu) {
  LogCapture log;
  // Left unstarted so that the menu scene can be registered before the first frame, in which the
  // board finds its record missing. Index 5 is asked for while the file holds only 0 and 1.
  GameWorld w = GameWorld::WithLevel("[{}, " + kPair + "]", {.level = 5, .start = false});
  eng::SceneManager::Register("MenuScene", [](eng::Scene&) {});
  w.Frame(2);
  EXPECT_EQ(eng::SceneManager::ActiveScene()->name(), "MenuScene");
  EXPECT_TRUE(log.Contains("no record 5 (the file holds 2)"));
  EXPECT_EQ(game::DataManage::Instance()->CurrentSceneLayerType, game::SceneLayerType::Layer_Level);
}

TEST(LevelRecord, ALevelWithNothingToClearSendsTheBoardBackToTheMenu) {
  LogCapture log;
  // The record is present and well formed, but it holds just a stone and an empty cell, neither of
  // which counts as a tile to clear.
  GameWorld w = GameWorld::WithRecord(Record({Cell(3, 3, 98), Cell(4, 3, 0)}), {.start = false});
  eng::SceneManager::Register("MenuScene", [](eng::Scene&) {});
  w.Frame(2);
  EXPECT_EQ(eng::SceneManager::ActiveScene()->name(), "MenuScene");
  EXPECT_TRUE(log.Contains("has no tile to clear"));
}

namespace {

struct CellListCase {
  const char* name;
  const char* tile;
  // Cells not listed here are expected to be -1 in all three grids.
  std::vector<std::tuple<int, int, int, int, int>> cells;  // grid x, y and T, E, A
  int logLines;
};

class CellList : public ::testing::TestWithParam<CellListCase> {};

}  // namespace

TEST_P(CellList, UnpacksIntoTheThreeGrids) {
  const CellListCase& c = GetParam();
  GameWorld w = GameWorld::WithRecord(kPair);
  // Begins after the world is built, so only lines from the unpacking below are counted.
  LogCapture log;
  game::BoardData& d = *w.data();
  // The grids still hold the pair from loading. Unpacking has to reset them first, or grid cells
  // (1, 1) and (2, 1) would show up in cases that do not name them.
  d.UnpackTile(c.tile);
  int named = 0;
  for (int x = 0; x < game::kHeng; ++x)
    for (int y = 0; y < game::kShu; ++y) {
      std::tuple<int, int, int> want{-1, -1, -1};
      // The comma keeps both actions under the condition: the expected values are set and the cell
      // is counted.
      for (auto [cx, cy, t, e, a] : c.cells)
        if (cx == x && cy == y) want = {t, e, a}, ++named;
      EXPECT_EQ(std::make_tuple(d.tile(x, y), d.tile_effect(x, y), d.tile_animal(x, y)), want)
          << "grid cell " << x << "," << y;
    }
  // An expected cell outside the grid would never be reached by the loops; the count exposes such
  // a mistake in the table.
  EXPECT_EQ(named, static_cast<int>(c.cells.size()));
  EXPECT_EQ(static_cast<int>(log.lines.size()), c.logLines);
}

// File coordinates gain one for the ring around the board, so 3,4 becomes grid cell (4, 5), and
// the far corner 10,11 becomes (11, 12). Empty pieces between or after semicolons count as broken
// entries. The BrokenEntriesAreSkipped text splits into six pieces, of which one is good, giving 5
// log lines; the empty list is a single empty piece and gives 1.
INSTANTIATE_TEST_SUITE_P(
    Grammar, CellList,
    ::testing::Values(
        CellListCase{"OneEntryShiftedIntoTheRing", "3,4,1|0|0", {{4, 5, 1, 0, 0}}, 0},
        CellListCase{"PartsAndCodesPastTheThirdAreIgnored", "3,4,7|9|0|5,8", {{4, 5, 7, 9, 0}}, 0},
        CellListCase{"SignedNumbers", "+3,+4,-1|+2|-3", {{4, 5, -1, 2, -3}}, 0},
        CellListCase{"ALaterEntryForTheSameCellWins", "3,4,7|0|0;3,4,8|2|1", {{4, 5, 8, 2, 1}}, 0},
        CellListCase{
            "CornersOfThePlayingArea", "0,0,5|0|0;10,11,6|0|0", {{1, 1, 5, 0, 0}, {11, 12, 6, 0, 0}}, 0},
        CellListCase{"BrokenEntriesAreSkipped", "3,4;a,1,5|0|0;2,2,5|0;;4,4,5|0|0;", {{5, 5, 5, 0, 0}}, 5},
        CellListCase{"CellsOutsideTheBoardAreSkipped",
                     "11,0,5|0|0;-1,0,5|0|0;0,12,5|0|0;0,-1,5|0|0;99,99,5|0|0",
                     {},
                     5},
        CellListCase{"AnEmptyListNamesNoCell", "", {}, 1}),
    [](const ::testing::TestParamInfo<CellListCase>& i) { return std::string(i.param.name); });

TEST(LevelRecord, ABrokenEntryIsLoggedWithItsRecordAndText) {
  LogCapture log;
  GameWorld w = GameWorld::WithRecord(Record({Cell(1, 1, 5), Cell(2, 1, 5), "x,1,5|0|0"}), {.level = 3});
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0], "test level file: record 3: cell \"x,1,5|0|0\" is not x,y,T|E|A; skipped");
  EXPECT_TRUE(w.TileAt(1, 1) && w.TileAt(2, 1)) << "the rest of the level still plays";
}

TEST(LevelRecord, BeginPositionCentresTheExtentOfEveryCellWithACode) {
  GameWorld w = GameWorld::WithRecord(kPair);
  game::BoardData& d = *w.data();
  const float tw = 0.7f, th = 0.9f;
  // The extent runs over cells with T >= 0 (empty cells and stones too), not over overlays alone.
  d.UnpackTile("0,0,0|0|0;10,11,98|0|0;5,5,-1|9|0");
  d.tile(0, 13) = -1;
  const eng::Vec2 begin = d.GetBeginPostion(tw, th);
  // File columns 0 to 10 make 11 tiles across, and rows 0 to 11 make 12 down.
  EXPECT_FLOAT_EQ(d.GetBoardRect().w, 11 * tw);
  EXPECT_FLOAT_EQ(d.GetBoardRect().h, 12 * th);
  // Half the extent is taken off to centre it, half a tile is added because positions are tile
  // centres, and one more tile is taken off for the ring. For x that is 0.35 - 3.85 - 0.7 + 0.09 =
  // -4.11.
  EXPECT_NEAR(begin.x, tw / 2 - 5.5f * tw - tw + 0.09f, 1e-5);
  EXPECT_NEAR(begin.y, th / 2 - 6 * th - th + 0.52f, 1e-5);
  // So the middle of the board sits at (0.09, 0.52).
  EXPECT_NEAR(begin.x + 6 * tw, 0.09f, 1e-5);
  // Grid rows 1 to 12 have their middle at 6.5, between two rows, while columns 1 to 11 have it on
  // column 6.
  EXPECT_NEAR(begin.y + 6.5f * th, 0.52f, 1e-5);

  // If the overlay at 0,0 counted, the extent would be five columns wide instead of one.
  d.UnpackTile("4,4,0|0|0;0,0,-1|9|0");
  d.GetBeginPostion(tw, th);
  EXPECT_FLOAT_EQ(d.GetBoardRect().w, tw) << "an overlay alone does not widen the extent";

  d.UnpackTile("0,0,-1|9|0");
  EXPECT_EQ(d.GetBeginPostion(tw, th), eng::Vec2(0, 0)) << "no cell: an empty extent, not a negative one";
  EXPECT_EQ(d.GetBoardRect().w, 0);
}

namespace {

struct MovePathCase {
  const char* name;
  const char* text;
  std::vector<std::vector<std::vector<std::pair<int, int>>>> paths;  // path -> line -> grid point
};

class MovePathText : public ::testing::TestWithParam<MovePathCase> {};

// A 2 x 2 block of tiles at grid columns 2-3, rows 2-3.
const std::string kSquare = Record({Cell(2, 2, 5), Cell(3, 2, 5), Cell(2, 3, 6), Cell(3, 3, 6)}, 60, 0, "%");

}  // namespace

TEST_P(MovePathText, BuildsThePathsTheTextDescribes) {
  const MovePathCase& c = GetParam();
  std::string record = kSquare;
  // The record is written with % as its path text, and each case puts its own in that place.
  record.replace(record.find('%'), 1, c.text);
  LogCapture log;  // the broken points are logged, one line each
  GameWorld w = GameWorld::WithRecord(record);
  const auto& paths = w.board()->lsMovePath;
  // Has to stop the test on a mismatch, since the loop below indexes the expected paths by the
  // same number.
  ASSERT_EQ(paths.size(), c.paths.size());
  for (size_t p = 0; p < paths.size(); ++p) {
    std::vector<std::vector<std::pair<int, int>>> lines;
    for (const auto& line : paths[p].lsMovePath) {
      auto& l = lines.emplace_back();
      for (const game::Point q : line) l.emplace_back(q.x(), q.y());
    }
    // Direction lines of empty rows and columns are empty; only the ones with cells are listed.
    std::erase_if(lines, [](const auto& l) { return l.empty(); });
    // Both the order of the lines and the order of the points in a line are compared.
    EXPECT_EQ(lines, c.paths[p]) << "path " << p;
  }
}

// A bar has two meanings. Between single digits it separates paths, so "2|4" gives two; between
// drawn lines it separates the lines of one path. Drawn points are shifted by one like cells and
// stored backwards: "0,0;1,0" becomes (2, 1), (1, 1). One broken point drops its whole line, not
// the others. An empty text gives no path, whereas "7" gives one path without lines.
INSTANTIATE_TEST_SUITE_P(
    Grammar, MovePathText,
    ::testing::Values(
        MovePathCase{"EmptyTextNoPath", "", {}},
        MovePathCase{"OneDirectionDown", "1", {{{{2, 2}, {2, 3}}, {{3, 2}, {3, 3}}}}},
        MovePathCase{"OneDirectionLeft", "3", {{{{2, 2}, {3, 2}}, {{2, 3}, {3, 3}}}}},
        MovePathCase{"TwoDirections",
                     "2|4",
                     {{{{2, 3}, {2, 2}}, {{3, 3}, {3, 2}}}, {{{3, 2}, {2, 2}}, {{3, 3}, {2, 3}}}}},
        MovePathCase{"TheSameDirectionTwiceIsOnePath", "2|2", {{{{2, 3}, {2, 2}}, {{3, 3}, {3, 2}}}}},
        MovePathCase{"DirectionZeroIsNone", "0|3", {{{{2, 2}, {3, 2}}, {{2, 3}, {3, 3}}}}},
        MovePathCase{"ADigitPastFourGivesNoLine", "7", {{}}},
        MovePathCase{"APairOfNumbersIsADrawnLine", "1,2", {{{{2, 3}}}}},
        MovePathCase{
            "DrawnLinesAreStoredLastPointFirst", "0,0;1,0|5,5;5,6", {{{{2, 1}, {1, 1}}, {{6, 7}, {6, 6}}}}},
        MovePathCase{"ARepeatedPointIsSkipped", "0,0;1,0;0,0", {{{{2, 1}, {1, 1}}}}},
        MovePathCase{"ABrokenPieceGivesNoLineTheRestStays", "0,0;x;1,0|5,5;5,6", {{{{6, 7}, {6, 6}}}}}),
    [](const ::testing::TestParamInfo<MovePathCase>& i) { return std::string(i.param.name); });
