// The level tool: the validator's rules, the solver on boards with a known answer, the bot in
// the game scene, and the packaged level file as shipped.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "support/GameWorld.h"
#include "support/LevelText.h"
#include "Generate.h"
#include "Sim.h"
#include "Validate.h"
#include "dialogs/DlgManage.h"
#include "dialogs/HelpCards.h"
#include "dialogs/HelpInGameDlg.h"
#include "game/AutoPlay.h"
#include "game/LaunchOptions.h"
#include "level/LevelData.h"

namespace {

using leveltext::Cell;
using leveltext::Join;

const std::string kResources = std::string(TILELINK_SOURCE_DIR) + "/Resources";

game::LevelInfo Rec(const std::vector<std::string>& cells, int blockCount = 0, const std::string& path = "",
                    int time = 60) {
  game::LevelInfo r;
  r.Level = 1;
  r.Time = time;
  r.BlockCount = blockCount;
  r.MovePath = path;
  r.Tile = Join(cells);
  return r;
}

std::vector<std::string> Rules(const game::LevelInfo& r, int chapter = 1, int level = 1) {
  std::vector<std::string> out;
  for (const leveltool::Problem& p : leveltool::ValidateRecord(r, chapter, level)) out.push_back(p.rule);
  return out;
}

// ---- the validator ---------------------------------------------------------------------------

TEST(LevelValidator, AGoodRecordPasses) {
  // Random pairs, a stone, ice, a gold lock with its keys, shape stones with their cards,
  // numbers 1 and 2, a face-down card: everything the file may hold.
  const game::LevelInfo r = Rec({Cell(2, 2, 1), Cell(3, 2, 1, 9), Cell(4, 2, 98), Cell(5, 2, 1, 107),
                                 Cell(6, 2, 1, 2), Cell(7, 2, 0, 0, 7), Cell(8, 2, 0, 0, 7), Cell(2, 3, 104),
                                 Cell(3, 3, 0, 0, 4), Cell(4, 3, 0, 0, 4), Cell(5, 3, 0, 0, 501),
                                 Cell(6, 3, 0, 0, 501), Cell(7, 3, 0, 0, 502), Cell(8, 3, 0, 0, 502), Cell(2, 4, 1),
                                 Cell(3, 4, 5), Cell(4, 4, 5), Cell(5, 4, 1)},
                                3, "1|3");
  EXPECT_TRUE(Rules(r).empty()) << ::testing::PrintToString(Rules(r));
}

TEST(LevelValidator, EachRuleCatchesItsFault) {
  const std::string pair = Cell(2, 2, 1) + ";" + Cell(3, 2, 1);
  struct Case {
    const char* name;
    std::string tile;
    int blockCount;
    std::string path;
    const char* rule;
  };
  const std::vector<Case> cases = {
      {"trailing separator", pair + ";", 0, "", "grammar"},
      {"missing codes", pair + ";1,1,1|0", 0, "", "grammar"},
      {"not a number", pair + ";x,1,1|0|0", 0, "", "grammar"},
      {"outside the board", pair + ";11,0,1|0|0;12,0,1|0|0", 0, "", "grammar"},
      {"cell named twice", pair + ";" + Cell(2, 2, 1), 0, "", "grammar"},
      {"bad moving path", pair, 0, "1,1;x", "grammar"},
      {"moving-path point twice", pair, 0, "1,1;1,2;1,1", "grammar"},
      {"unknown tile code", pair + ";" + Cell(4, 2, 60), 0, "", "codes"},
      {"unknown overlay", pair + ";" + Cell(4, 2, 1, 5) + ";" + Cell(5, 2, 1), 0, "", "codes"},
      {"unknown extra code", pair + ";" + Cell(4, 2, 0, 0, 20), 0, "", "codes"},
      {"stone hides a key", pair + ";" + Cell(4, 2, 98, 0, 7), 0, "", "precedence"},
      {"overlay over nothing", pair + ";" + Cell(4, 2, 0, 9), 0, "", "precedence"},
      {"card hiding a stone", pair + ";" + Cell(4, 2, 98, 2), 0, "", "precedence"},
      {"odd random cells", pair + ";" + Cell(4, 2, 1), 0, "", "pairs"},
      {"odd fixed picture", pair + ";" + Cell(4, 2, 7), 0, "", "pairs"},
      {"more pictures than the deal has", pair, 42, "", "pairs"},
      {"lock without keys", pair + ";" + Cell(4, 2, 1, 107) + ";" + Cell(5, 2, 1), 0, "", "keys"},
      {"shape stone without cards", pair + ";" + Cell(4, 2, 105), 0, "", "keys"},
      {"key under its lock",
       pair + ";" + Cell(4, 2, 0, 108, 8) + ";" + Cell(5, 2, 0, 0, 8) + ";" + Cell(6, 2, 1, 108) + ";" + Cell(7, 2, 1),
       0, "", "keys"},
      {"number gap", pair + ";" + Cell(4, 2, 0, 0, 501) + ";" + Cell(5, 2, 0, 0, 501) + ";" + Cell(6, 2, 0, 0, 503) +
                         ";" + Cell(7, 2, 0, 0, 503),
       0, "", "numbers"},
      {"walled in by stones",
       Join({Cell(5, 5, 1), Cell(5, 8, 1), Cell(4, 5, 98), Cell(6, 5, 98), Cell(5, 4, 98), Cell(5, 6, 98)}), 0, "",
       "reach"},
  };
  for (const Case& c : cases) {
    game::LevelInfo r = Rec({}, c.blockCount, c.path);
    r.Tile = c.tile;
    const std::vector<std::string> rules = Rules(r);
    EXPECT_NE(std::find(rules.begin(), rules.end(), c.rule), rules.end())
        << c.name << ": expected a " << c.rule << " problem, got " << ::testing::PrintToString(rules);
  }
}

TEST(LevelValidator, PicturesDependOnTheFirstChapterLevel) {
  // Level 1 of the first chapter deals from 28 pictures: BlockCount 27 fits, 28 does not.
  const game::LevelInfo fits = Rec({Cell(2, 2, 1), Cell(3, 2, 1)}, 27);
  const game::LevelInfo over = Rec({Cell(2, 2, 1), Cell(3, 2, 1)}, 28);
  EXPECT_TRUE(Rules(fits, 0, 1).empty());
  EXPECT_FALSE(Rules(over, 0, 1).empty());
  EXPECT_TRUE(Rules(over, 1, 1).empty());  // later chapters deal from 42
}

// ---- the chapter plan and the file it makes --------------------------------------------------

TEST(LevelPlan, RowsAndPartsOfRows) {
  // A chapter of 120 levels around the row under test.
  auto read = [](const std::string& rows, leveltool::Plan& plan, std::string& error) {
    return leveltool::ReadPlan("seed 5\nchapter 1\nlevels 1-1 tutorial\n" + rows + "levels 21-120 30-40 5-6 -\n",
                               plan, error);
  };
  struct Case {
    const char* rows;
    bool ok;
    int spanFirst, spanLast;  // of the row that starts at level 2 (or 3)
  };
  const std::vector<Case> cases = {
      {"levels 2-20 12-16 3-5 stones\n", true, 2, 20},
      {"levels 2-2 10-10 3-3 rise\nlevels 3-20 of 2-20 12-16 3-5 cards rise\n", true, 2, 20},
      {"levels 2-20 of 2-20 12-16 3-5 -\n", true, 2, 20},
      {"levels 2-2 10-10 3-3 rise\nlevels 3-20 of 4-20 12-16 3-5 rise\n", false, 0, 0},   // span starts late
      {"levels 2-2 10-10 3-3 rise\nlevels 3-20 of 2-19 12-16 3-5 rise\n", false, 0, 0},   // span ends early
      {"levels 2-2 10-10 3-3 rise\nlevels 3-20 of 12-16 3-5 rise\n", false, 0, 0},        // no span
      {"levels 2-19 12-16 3-5 -\n", false, 0, 0},                                          // level 20 unplanned
      {"levels 2-20 12-16 3-5 wobble\n", false, 0, 0},
  };
  for (const Case& c : cases) {
    leveltool::Plan plan;
    std::string error;
    const bool ok = read(c.rows, plan, error);
    EXPECT_EQ(ok, c.ok) << c.rows << error;
    if (!ok || !c.ok) continue;
    const leveltool::PlanRow& row = plan.chapters[0].size() > 3 ? plan.chapters[0][2] : plan.chapters[0][1];
    EXPECT_EQ(row.spanFirst, c.spanFirst) << c.rows;
    EXPECT_EQ(row.spanLast, c.spanLast) << c.rows;
    EXPECT_EQ(row.tilesFrom, 12) << c.rows;
    EXPECT_EQ(row.picturesTo, 5) << c.rows;
  }
}

// An attempt given up says why, at which deal: a plan that asks every deal to clear without a
// shuffle on a crowded board fails its first attempts at their first deals.
TEST(LevelPlan, AFailedAttemptNamesTheDealItFailedAt) {
  leveltool::Plan plan;
  std::string error;
  ASSERT_TRUE(leveltool::ReadPlan("seed 5\ndeals 200\nfumbles 2\nwin-share 1.0\nchapter 1\n"
                                  "levels 1-120 60-60 40-40 ice cards\n",
                                  plan, error))
      << error;
  leveltool::Sim sim(kResources);
  game::LevelInfo out;
  leveltool::LevelReport rep;
  std::vector<std::string> tried;
  leveltool::GenerateLevel(sim, plan, 0, 60, out, rep, error, &tried);
  ASSERT_GE(tried.size(), 3u);
  EXPECT_EQ(tried.front(), "check: too few deals cleared without a shuffle by deal 1");
}

// The fumbler may lose a level, but an attempt on which one of its plays ends stuck or on a dead
// board (the level starts again) is given up like one whose deal ends so.
TEST(LevelPlan, AnAttemptWhoseFumbledPlayEndsDeadIsGivenUp) {
  const std::vector<std::string> walled = {Cell(5, 5, 6), Cell(5, 7, 6), Cell(4, 5, 98), Cell(6, 5, 98),
                                           Cell(5, 4, 98), Cell(4, 7, 98), Cell(6, 7, 98), Cell(5, 8, 98),
                                           Cell(5, 6, 98), Cell(4, 6, 98), Cell(6, 6, 98), Cell(2, 2, 5),
                                           Cell(3, 2, 5)};
  struct Case {
    const char* name;
    game::LevelInfo record;
    bool givenUp;
  };
  const std::vector<Case> cases = {
      {"two pairs side by side", Rec({Cell(2, 2, 5), Cell(3, 2, 5), Cell(2, 3, 6), Cell(3, 3, 6)}), false},
      {"an open pair before a walled-in one", Rec(walled), true},
  };
  leveltool::Sim sim(kResources);
  for (const Case& c : cases) {
    leveltool::LevelReport rep;
    leveltool::MeasureLevel(sim, c.record, 0, 5, 0, false, rep, 2);  // the fumbler's plays only
    ASSERT_EQ(rep.fumbles, 2) << c.name;
    const std::string why = leveltool::AttemptFault(rep);
    EXPECT_EQ(!why.empty(), c.givenUp) << c.name << ": " << why;
    if (c.givenUp) {
      EXPECT_EQ(rep.fumbleStuck, 0) << c.name;
      EXPECT_NE(why.find("2 dead of 2 fumbled plays"), std::string::npos) << why;
    }
  }
}

// Layouts that can end on a board no re-deal helps: two tiles that keep their picture through a
// shuffle closed in by two others that they close in too, cells that stones keep any path of two
// turns from joining (without moving paths), ice next to at most one tile.
TEST(LevelPlan, LayoutRisksAreFound) {
  const std::vector<std::string> open = {Cell(2, 2, 1), Cell(3, 2, 1), Cell(2, 3, 1), Cell(3, 3, 1)};
  // A pair at (4,4) and (4,6): the first shut in by stones, the second behind them.
  const std::vector<std::string> ring = {Cell(4, 4, 1), Cell(4, 6, 1), Cell(3, 3, 98), Cell(4, 3, 98), Cell(5, 3, 98),
                                         Cell(3, 4, 98), Cell(5, 4, 98), Cell(3, 5, 98), Cell(4, 5, 98),
                                         Cell(5, 5, 98), Cell(3, 6, 98), Cell(5, 6, 98), Cell(3, 7, 98),
                                         Cell(4, 7, 98)};
  // Cards at (3,4) and (5,3), a stone between (3,3) and (5,3): every way between the cards runs
  // through (3,3) or (5,4), and every way between those two through a card or the stone.
  const std::vector<std::string> stoneFour = {Cell(3, 4, 1, 2), Cell(5, 3, 1, 2), Cell(3, 3, 1), Cell(5, 4, 1),
                                              Cell(4, 3, 98)};
  struct Case {
    const char* name;
    game::LevelInfo record;
    int blockedFours, walledPairs, lonelyIce;
  };
  const std::vector<Case> cases = {
      {"four plain tiles", Rec(open), 0, 0, 0},
      {"two cards on a diagonal", Rec({Cell(2, 2, 1, 2), Cell(3, 2, 1), Cell(2, 3, 1), Cell(3, 3, 1, 2)}), 1, 0, 0},
      {"two cards on the other diagonal",
       Rec({Cell(2, 2, 1), Cell(3, 2, 1, 2), Cell(2, 3, 1, 2), Cell(3, 3, 1)}), 1, 0, 0},
      {"two cards side by side", Rec({Cell(2, 2, 1, 2), Cell(3, 2, 1, 2), Cell(2, 3, 1), Cell(3, 3, 1)}), 0, 0, 0},
      {"a corner left empty", Rec({Cell(2, 2, 1, 2), Cell(3, 2, 1), Cell(2, 3, 0), Cell(3, 3, 1, 2)}), 0, 0, 0},
      {"a number's pair on a diagonal",
       Rec({Cell(2, 2, 0, 0, 501), Cell(3, 2, 1), Cell(2, 3, 1), Cell(3, 3, 0, 0, 501)}), 1, 0, 0},
      {"two numbers on a diagonal",
       Rec({Cell(2, 2, 0, 0, 501), Cell(3, 2, 0, 0, 502), Cell(2, 3, 0, 0, 502), Cell(3, 3, 0, 0, 501)}), 2, 0, 0},
      {"a key and a card on a diagonal",
       Rec({Cell(2, 2, 0, 0, 7), Cell(3, 2, 1), Cell(2, 3, 1), Cell(3, 3, 1, 2)}), 0, 0, 0},
      {"cards closed in with a stone", Rec(stoneFour), 1, 0, 0},
      {"the stone gone", Rec({stoneFour.begin(), stoneFour.end() - 1}), 0, 0, 0},
      {"a pair walled apart", Rec(ring), 0, 1, 0},
      {"the same pair on a moving path", Rec(ring, 0, "1"), 0, 0, 0},
      {"ice next to its partner alone", Rec({Cell(2, 2, 1, 9), Cell(3, 2, 1), Cell(6, 6, 1), Cell(7, 6, 1)}), 0, 0, 1},
      {"ice next to two tiles", Rec({Cell(2, 2, 1, 9), Cell(3, 2, 1), Cell(2, 3, 1), Cell(3, 3, 1)}), 0, 0, 0},
  };
  for (const Case& c : cases) {
    const leveltool::LayoutRisks risks = leveltool::FindLayoutRisks(c.record);
    EXPECT_EQ(risks.blockedFours, c.blockedFours) << c.name;
    EXPECT_EQ(risks.walledPairs, c.walledPairs) << c.name;
    EXPECT_EQ(risks.lonelyIce, c.lonelyIce) << c.name;
  }
}

// The generator mends those layouts before it checks a level: a crowded plan row of cards,
// numbers, ice and stones makes levels with none.
TEST(LevelPlan, GeneratedLayoutsHoldNoneOfThem) {
  leveltool::Plan plan;
  std::string error;
  ASSERT_TRUE(leveltool::ReadPlan("seed 7\ndeals 2\nwin-share 0.5\nslack 1.9\nchapter 1\n"
                                  "levels 1-120 60-70 12-14 stones cards numbers ice\n",
                                  plan, error))
      << error;
  leveltool::Sim sim(kResources);
  for (int level : {90, 120}) {
    game::LevelInfo out;
    leveltool::LevelReport rep;
    ASSERT_TRUE(leveltool::GenerateLevel(sim, plan, 0, level, out, rep, error)) << error;
    const leveltool::LayoutRisks risks = leveltool::FindLayoutRisks(out);
    EXPECT_EQ(risks.blockedFours, 0) << level << ": " << out.Tile;
    EXPECT_EQ(risks.walledPairs, 0) << level << ": " << out.Tile;
    EXPECT_EQ(risks.lonelyIce, 0) << level << ": " << out.Tile;
    EXPECT_GT(rep.stones, 0) << level;
  }
}

// A chapter's own slack runs from its first level to its last; a chapter without one, and the
// levels of a plan without any, keep the plan's.
TEST(LevelPlan, AChapterSlackRunsOverItsLevels) {
  const std::string rows = "levels 1-120 20-30 5-6 -\n";
  leveltool::Plan plan;
  std::string error;
  ASSERT_TRUE(leveltool::ReadPlan("slack 1.9\nchapter 1\nslack 2.1-1.8\n" + rows + "chapter 2\n" + rows, plan, error))
      << error;
  struct Case {
    int chapter, level;
    double slack;
  };
  for (const Case& c : std::vector<Case>{{0, 1, 2.1}, {0, 120, 1.8}, {0, 60, 2.1 - 0.3 * 59 / 119}, {1, 1, 1.9}, {1, 120, 1.9}})
    EXPECT_NEAR(plan.SlackAt(c.chapter, c.level), c.slack, 1e-9) << c.chapter << ":" << c.level;
  leveltool::Plan bad;
  EXPECT_FALSE(leveltool::ReadPlan("chapter 1\nslack 2.1\n" + rows, bad, error));
}

// A level with moving paths is checked on the plan's `deals-moving`, the others on `deals`; a
// plan without the line checks every level on `deals`.
TEST(LevelPlan, MovingLevelsAreCheckedOnTheirOwnDeals) {
  const std::string rows = "chapter 1\nlevels 1-120 20-30 5-6 -\n";
  leveltool::Plan plan, plain;
  std::string error;
  ASSERT_TRUE(leveltool::ReadPlan("deals 300\ndeals-moving 600\n" + rows, plan, error)) << error;
  ASSERT_TRUE(leveltool::ReadPlan("deals 300\n" + rows, plain, error)) << error;
  const game::LevelInfo still = Rec({Cell(2, 2, 1), Cell(3, 2, 1)}), falling = Rec({Cell(2, 2, 1), Cell(3, 2, 1)}, 0, "1");
  EXPECT_EQ(plan.DealsFor(still), 300);
  EXPECT_EQ(plan.DealsFor(falling), 600);
  EXPECT_EQ(plain.DealsFor(falling), 300);
}

TEST(LevelPlan, SplicedLevelsLandInTheirOwnLines) {
  const std::string file =
      "[\n  {\"Level\": 0, \"Tile\": \"z\"},\n  {\"Level\": 1, \"Tile\": \"a\"},\n"
      "  {\"Level\": 2, \"Tile\": \"b\"},\n  {\"Level\": 3, \"Tile\": \"c\"}\n]\n";
  std::string out = file, error;
  ASSERT_TRUE(leveltool::SpliceRecords(out, 3, {{0, "{\"Level\": 1, \"Tile\": \"A\"}"},
                                                 {2, "{\"Level\": 3, \"Tile\": \"C\"}"}},
                                       error))
      << error;
  EXPECT_EQ(out,
            "[\n  {\"Level\": 0, \"Tile\": \"z\"},\n  {\"Level\": 1, \"Tile\": \"A\"},\n"
            "  {\"Level\": 2, \"Tile\": \"b\"},\n  {\"Level\": 3, \"Tile\": \"C\"}\n]\n");
  // Files not laid out as generate writes them, and levels the file lacks, change nothing.
  const std::vector<std::pair<std::string, int>> bad = {
      {file, 4},                                        // a level short
      {file.substr(0, file.size() - 1), 3},             // no last newline
      {"[\n  {\"Level\": 0},\n  {\"Level\": 1}\n", 1},  // no closing line
      {"[\n  {\"Level\": 0}\n  {\"Level\": 1},\n]\n", 1},  // commas in the wrong lines
  };
  for (const auto& [text, count] : bad) {
    std::string t = text;
    EXPECT_FALSE(leveltool::SpliceRecords(t, count, {{0, "{\"Level\": 1}"}}, error)) << text;
    EXPECT_EQ(t, text);
  }
  std::string t = file;
  EXPECT_FALSE(leveltool::SpliceRecords(t, 3, {{3, "{\"Level\": 4}"}}, error));
  EXPECT_FALSE(leveltool::SpliceRecords(t, 3, {{-1, "{\"Level\": 0}"}}, error));
  EXPECT_EQ(t, file);
}

// ---- the solver on boards with a known answer ------------------------------------------------

struct SolverCase {
  const char* name;
  game::LevelInfo record;
  bool clearable;
};

TEST(LevelSolver, KnownBoards) {
  const std::vector<SolverCase> cases = {
      {"two pairs side by side", Rec({Cell(2, 2, 5), Cell(3, 2, 5), Cell(2, 3, 6), Cell(3, 3, 6)}), true},
      // The only pair is walled in by stones: no path, and no re-deal can help.
      {"a pair walled in",
       Rec({Cell(5, 5, 5), Cell(5, 7, 5), Cell(4, 5, 98), Cell(6, 5, 98), Cell(5, 4, 98), Cell(4, 7, 98),
            Cell(6, 7, 98), Cell(5, 8, 98), Cell(5, 6, 98), Cell(4, 6, 98), Cell(6, 6, 98)}),
       false},
      // The frozen pair thaws only when its neighbours are matched.
      {"ice thaws next to a removal",
       Rec({Cell(2, 2, 5, 9), Cell(3, 2, 6), Cell(4, 2, 6), Cell(2, 3, 5, 9), Cell(3, 3, 7), Cell(4, 3, 7)}), true},
      // The locked pair opens once the keys are matched.
      {"keys open the locks",
       Rec({Cell(2, 2, 5, 107), Cell(4, 2, 5, 107), Cell(2, 4, 0, 0, 7), Cell(4, 4, 0, 0, 7)}), true},
      // Shape stones go when their cards merge.
      {"shape cards clear the stones",
       Rec({Cell(3, 3, 103), Cell(5, 3, 103), Cell(2, 5, 0, 0, 3), Cell(6, 5, 0, 0, 3), Cell(4, 3, 5),
            Cell(4, 4, 5)}),
       true},
      // Number 2 opens only after the pair of number 1; with nothing else on the board, the
      // move count after the first pair must already see both cards of number 2 open.
      {"numbers in order",
       Rec({Cell(2, 2, 0, 0, 502), Cell(3, 2, 0, 0, 502), Cell(2, 4, 0, 0, 501), Cell(3, 4, 0, 0, 501)}), true},
      // With the tiles falling, the tile on top drops into the gap and pairs up.
      {"tiles fall into the gap", Rec({Cell(3, 2, 5), Cell(3, 3, 6), Cell(3, 4, 6), Cell(3, 5, 5)}, 0, "1"), true},
  };
  leveltool::Sim sim(kResources);
  for (const SolverCase& c : cases) {
    ASSERT_TRUE(leveltool::ValidateRecord(c.record, 1, 1).empty() ||
                leveltool::ValidateRecord(c.record, 1, 1).front().rule == "reach")
        << c.name;
    sim.SetLevel(1, 1, c.record);
    leveltool::PlayOptions o;
    const leveltool::Outcome out = sim.Play(1, o);
    EXPECT_EQ(out.cleared && out.shuffles == 0, c.clearable) << c.name << ": cleared " << out.cleared << " after "
                                                              << out.pairs << " pairs, " << out.shuffles << " shuffles";
  }
}

TEST(LevelSolver, ReportsThePairsItPlayedInOrder) {
  leveltool::Sim sim(kResources);
  sim.SetLevel(1, 1, Rec({Cell(2, 2, 5), Cell(3, 2, 5), Cell(2, 3, 6), Cell(3, 3, 6)}));
  const leveltool::Outcome out = sim.Play(1, {});
  ASSERT_TRUE(out.cleared);
  ASSERT_EQ(out.played.size(), 2u);
  for (const game::AutoMove& m : out.played) EXPECT_EQ(m.a._y, m.b._y);  // each pair is one row
  EXPECT_EQ(out.movesPerStep.front(), 2);
}

// A board can start with a move and still end where no re-deal helps: the open pair goes first
// and leaves the walled-in pair behind. The checks count such plays, so no shipped level has them.
TEST(LevelSolver, CountsThePlaysThatEndOnADeadBoard) {
  const std::vector<std::string> walled = {Cell(5, 5, 6), Cell(5, 7, 6), Cell(4, 5, 98), Cell(6, 5, 98),
                                           Cell(5, 4, 98), Cell(4, 7, 98), Cell(6, 7, 98), Cell(5, 8, 98),
                                           Cell(5, 6, 98), Cell(4, 6, 98), Cell(6, 6, 98)};
  std::vector<std::string> deadEnd = walled;
  deadEnd.push_back(Cell(2, 2, 5));
  deadEnd.push_back(Cell(3, 2, 5));
  struct Case {
    const char* name;
    game::LevelInfo record;
    bool everyPlayDead;
  };
  const std::vector<Case> cases = {
      {"two pairs side by side", Rec({Cell(2, 2, 5), Cell(3, 2, 5), Cell(2, 3, 6), Cell(3, 3, 6)}), false},
      {"an open pair before a walled-in one", Rec(deadEnd), true},
  };
  leveltool::Sim sim(kResources);
  for (const Case& c : cases) {
    leveltool::LevelReport rep;
    leveltool::MeasureLevel(sim, c.record, 0, 5, 3, false, rep);
    EXPECT_GE(rep.plays, 3) << c.name;
    EXPECT_EQ(rep.deadEnds, c.everyPlayDead ? rep.plays : 0) << c.name;
    leveltool::LevelReport back;
    ASSERT_TRUE(leveltool::ReportFromJson(leveltool::ReportJson(rep), back));
    EXPECT_EQ(back.deadEnds, rep.deadEnds) << c.name;
    EXPECT_EQ(back.plays, rep.plays) << c.name;
  }
}

// A level's time is the good run's seconds times the slack: those seconds, measured with the clock
// out of reach, are what the same plays take of the level's own clock.
TEST(LevelSolver, TheGoodRunIsTimedOnTheLevelsOwnClock) {
  const game::LevelInfo record = Rec(leveltext::RandomBlock(2, 2, 7, 6), 8, "", 300);
  leveltool::Sim sim(kResources);
  leveltool::LevelReport rep;
  leveltool::MeasureLevel(sim, record, 1, 5, 1, true, rep);
  sim.SetLevel(1, 5, record);
  float longest = 0;
  for (uint64_t d = 1; d <= 3; ++d) {  // the deals the time is taken from
    leveltool::PlayOptions o;
    o.pace = game::AutoPlay::Pace::Good;
    o.step = 1.f / 30;
    o.keepTime = true;
    o.maxShuffles = 5;
    o.choiceSeed = d;
    const leveltool::Outcome out = sim.Play(d, o);
    ASSERT_TRUE(out.cleared) << "deal " << d;
    longest = std::max(longest, 300 - out.timeLeft);
  }
  EXPECT_GT(longest, 20.f);
  EXPECT_NEAR(rep.goodSeconds, longest, 0.1f);
}

// ---- the bot in the game scene --------------------------------------------------------------

TEST(AutoPlayBot, WinsASmallLevelThroughTaps) {
  GameWorld w = GameWorld::WithRecord(leveltext::Record(leveltext::RandomBlock(3, 3, 6, 5), 60, 3));
  eng::GameObject* go = eng::GameObject::Create("AutoPlay");
  game::AutoPlay* bot = go->AddComponent<game::AutoPlay>();
  bot->Begin(game::AutoPlay::Pace::Fast, 7);
  bool ended = false;
  game::AutoPlay::Result result;
  bot->onEnd = [&](const game::AutoPlay::Result& r) {
    ended = true;
    result = r;
  };
  for (int i = 0; i < 60 * 60 && !ended; ++i) w.Frame();
  ASSERT_TRUE(ended);
  EXPECT_TRUE(result.won);
  EXPECT_EQ(result.pairs, 6);
  EXPECT_EQ(result.stars, 3);
  EXPECT_GT(result.score, 0);
  EXPECT_EQ(w.board()->_GameType, game::GameType::Win);
  const std::string line = game::AutoPlayJson(1, 2, 5, result);
  EXPECT_NE(line.find("\"level\":\"1:2\""), std::string::npos) << line;
  EXPECT_NE(line.find("\"result\":\"win\""), std::string::npos) << line;
}

TEST(AutoPlayBot, PaceGrowsWithTheBoardAndTheCandidates) {
  const float small = game::PairSeconds({8, 4, 0}, false, false);
  const float big = game::PairSeconds({100, 4, 0}, false, false);
  const float crowded = game::PairSeconds({100, 200, 0}, false, false);
  EXPECT_LT(small, big);
  EXPECT_LT(big, crowded);
  EXPECT_GT(game::PairSeconds({8, 4, 0}, true, false), small);                   // a card pair takes longer
  EXPECT_FLOAT_EQ(game::PairSeconds({8, 4, 0}, false, true), 2.4f * small);  // the slow player
}

TEST(AutoPlayBot, CommandLine) {
  std::string error;
  const auto one = game::ParseLaunchOptions({"--headless", "--autoplay", "--level", "1:2"}, error);
  ASSERT_TRUE(one);
  EXPECT_TRUE(one->autoplay);
  EXPECT_FALSE(one->campaign);
  EXPECT_TRUE(game::ParseLaunchOptions({"--autoplay", "--campaign"}, error));
  EXPECT_FALSE(game::ParseLaunchOptions({"--campaign"}, error)) << "the campaign is the bot's";
  EXPECT_NE(error.find("--autoplay"), std::string::npos) << error;
}

// The program itself: one level played headless, one JSON line, exit status 0 on the win.
// The campaign from a fresh record through the menus and the dialogs between levels, on a file of
// 30 small levels (past 26, from which a perfect win may ask for a rating), to the file's end.
TEST(AutoPlayBot, CampaignPlaysAFileToItsEnd) {
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("tilelink-campaign-" + std::to_string(getpid()));
  std::filesystem::create_directories(data);
  std::string file = "[{\"Level\": 0, \"Time\": 60, \"BlockCount\": 0, \"MovePath\": \"\", \"Tile\": \"5,5,0|0|0\"}";
  file += ",{\"Level\": 1, \"Time\": 30, \"BlockCount\": 3, \"MovePath\": \"\", \"Tile\": "  // the guided cells
          "\"4,6,1|0|0;5,6,1|0|0;3,5,1|0|0;6,5,1|0|0;3,4,1|0|0;4,3,1|0|0;6,4,1|0|0;5,3,1|0|0\"}";
  for (int l = 2; l <= 30; ++l)
    file += ",{\"Level\": " + std::to_string(l) + ", \"Time\": 60, \"BlockCount\": 1, \"MovePath\": \"\", \"Tile\": \"" +
            "4,5,1|0|0;5,5,1|0|0;4,6,1|0|0;5,6,1|0|0\"}";
  std::ofstream((data / "levels.json").string()) << file << "]";
  const std::string out = (data / "out.txt").string();
  const std::string cmd = "timeout 60 " + std::string(TILELINK_BINARY) +  // a stalled campaign fails, not hangs
                          " --headless --autoplay --campaign --seed 1 --level-file " +
                          (data / "levels.json").string() + " --data " + (data / "record").string() +
                          " --resources " + kResources + " > " + out + " 2>/dev/null";
  const int status = std::system(cmd.c_str());
  std::ifstream in(out);
  std::string line, last;
  while (std::getline(in, line))
    if (line.rfind("{\"campaign\"", 0) == 0) last = line;
  std::filesystem::remove_all(data);
  EXPECT_NE(status, -1);
  EXPECT_EQ(last.rfind("{\"campaign\":\"end\",\"levels\":30,\"won\":30,", 0), 0u) << last;
}

TEST(AutoPlayBot, HeadlessRunPrintsTheLevelAndExitsZeroOnAWin) {
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("tilelink-autoplay-" + std::to_string(getpid()));
  const std::string out = (data / "out.txt").string();
  const std::string cmd = std::string(TILELINK_BINARY) + " --headless --autoplay --level 1:2 --seed 4 --data " +
                          (data / "record").string() + " --resources " + kResources + " > " + out + " 2>/dev/null";
  std::filesystem::create_directories(data);
  const int status = std::system(cmd.c_str());
  std::ifstream in(out);
  std::string line;
  std::getline(in, line);
  std::filesystem::remove_all(data);
  EXPECT_EQ(status, 0) << line;
  EXPECT_EQ(line.rfind("{\"level\":\"1:2\",\"seed\":4,\"result\":\"win\",", 0), 0u) << line;
  EXPECT_NE(line.find("\"shuffles\":"), std::string::npos) << line;
}

// ---- the packaged file ------------------------------------------------------------------------

const game::LevelData& Packaged() {
  static const game::LevelData data = [] {
    std::ifstream in(kResources + "/LevelData/section.json");
    std::stringstream ss;
    ss << in.rdbuf();
    return game::LevelData(ss.str(), "section.json");
  }();
  return data;
}

TEST(PackagedLevels, EveryRecordValidates) {
  const game::LevelData& data = Packaged();
  ASSERT_GE(data.GetData().size(), 721u);
  for (int i = 1; i <= 720; ++i) {
    const std::vector<leveltool::Problem> p =
        leveltool::ValidateRecord(*data.GetLevelInfo(i), (i - 1) / 120, (i - 1) % 120 + 1);
    EXPECT_TRUE(p.empty()) << "record " << i << ": " << p.front().rule << ": " << p.front().message;
  }
  // The first level keeps the guided cells.
  EXPECT_EQ(data.GetLevelInfo(1)->Tile,
            "4,6,1|0|0;5,6,1|0|0;3,5,1|0|0;6,5,1|0|0;3,4,1|0|0;4,3,1|0|0;6,4,1|0|0;5,3,1|0|0");
}

// No shipped level holds a layout that can end on a board no re-deal helps
// (LevelPlan.LayoutRisksAreFound): those are the boards the game has to start again.
TEST(PackagedLevels, NoLayoutCanEndWhereNoReDealHelps) {
  const game::LevelData& data = Packaged();
  ASSERT_GE(data.GetData().size(), 721u);
  for (int i = 2; i <= 720; ++i) {
    const leveltool::LayoutRisks risks = leveltool::FindLayoutRisks(*data.GetLevelInfo(i));
    EXPECT_EQ(risks.blockedFours + risks.walledPairs + risks.lonelyIce, 0)
        << (i - 1) / 120 + 1 << ":" << (i - 1) % 120 + 1 << ": " << risks.blockedFours << " blocked fours, "
        << risks.walledPairs << " walled pairs, " << risks.lonelyIce << " lonely ice";
  }
}

// The mechanics a record holds, moving-path modes by name.
std::set<std::string> MechanicsOf(const game::LevelInfo& r) {
  std::set<std::string> m;
  std::istringstream in(r.Tile);
  for (std::string entry; std::getline(in, entry, ';');) {
    int x, y, t, e, a;
    if (std::sscanf(entry.c_str(), "%d,%d,%d|%d|%d", &x, &y, &t, &e, &a) != 5) continue;
    if (t == 98 || t == 99) m.insert("stones");
    if (t >= 103 && t <= 106) m.insert("shapes");
    if (a >= 501) m.insert("numbers");
    if (e == 2) m.insert("cards");
    if (e == 9) m.insert("ice");
    if (e == 107) m.insert("gold");
    if (e == 108) m.insert("silver");
  }
  static const std::map<std::string, std::string> modes = {{"1", "fall"},     {"2", "rise"},     {"3", "left"},
                                                           {"4", "right"},    {"1|3", "fall+left"},
                                                           {"2|4", "rise+right"}};
  if (!r.MovePath.empty()) m.insert(modes.count(r.MovePath) ? modes.at(r.MovePath) : "lines");
  return m;
}

// The help card that explains a mechanic: every moving-path mode has the sliding tiles' card, gold
// and silver the locks and keys'.
game::HelpCard CardOf(const std::string& mechanic) {
  static const std::map<std::string, game::HelpCard> cards = {
      {"stones", game::HelpCard::Stones}, {"cards", game::HelpCard::Cards},     {"ice", game::HelpCard::Ice},
      {"gold", game::HelpCard::Locks},    {"silver", game::HelpCard::Locks},    {"shapes", game::HelpCard::Shapes},
      {"numbers", game::HelpCard::Numbers}};
  return cards.count(mechanic) ? cards.at(mechanic) : game::HelpCard::Slides;
}

// The help cards the game shows as global level `global` of the packaged file starts for a new
// player record, read off the help dialog page by page as a player taps each away.
std::vector<int> CardsShownAtStart(int global) {
  static const std::string file = [] {
    std::ifstream in(kResources + "/LevelData/section.json");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }();
  GameWorld w = GameWorld::WithLevel(file, {.chapter = (global - 1) / 120, .level = (global - 1) % 120 + 1});
  w.Step(4);  // the countdown, then the cards open
  game::DlgManage* dlg = game::DlgManage::Instance();
  game::HelpInGameDlg* help =
      dlg && dlg->dlgHelpInGame ? dlg->dlgHelpInGame->GetComponent<game::HelpInGameDlg>() : nullptr;
  std::vector<int> shown;
  for (int i = 0; i < 12 && help && help->IsActive(); ++i) {
    shown.push_back(help->ShownPage());
    eng::Input::QueuePointer(eng::PointerEvent::Type::Down, {20, 20});
    eng::Input::QueuePointer(eng::PointerEvent::Type::Up, {20, 20});
    w.Frame();
  }
  return shown;
}

// Each mechanic first comes on a level of its own, and that level shows its help card: a card is
// tied to the level its first mechanic enters on (a path mode or silver after the first has no
// card of its own), and no card shows anywhere else a mechanic enters.
TEST(PackagedLevels, EachMechanicEntersAloneBeforeItIsCombined) {
  std::set<std::string> seen;
  std::set<game::HelpCard> carded;
  std::map<int, std::vector<int>> cardsAt;  // global level -> the cards due there, in the cards' order
  for (int i = 1; i <= 720; ++i) {
    const std::set<std::string> m = MechanicsOf(*Packaged().GetLevelInfo(i));
    for (const std::string& name : m) {
      if (seen.count(name)) continue;
      EXPECT_EQ(m.size(), 1u) << "level " << (i - 1) / 120 + 1 << ":" << (i - 1) % 120 + 1 << " brings in " << name
                              << " together with " << ::testing::PrintToString(m);
      std::vector<int>& due = cardsAt[i];
      if (carded.insert(CardOf(name)).second) due.push_back(static_cast<int>(CardOf(name)));
      std::sort(due.begin(), due.end());
    }
    seen.insert(m.begin(), m.end());
  }
  EXPECT_EQ(seen.size(), 14u) << ::testing::PrintToString(seen);  // every mechanic is in the campaign
  EXPECT_EQ(carded.size(), 7u) << "every mechanic's card is due somewhere";
  auto names = [](const std::vector<int>& pages) {
    std::vector<std::string> out;
    for (int p : pages) out.push_back(p >= 0 && p < game::kHelpCardCount ? game::HelpCards()[static_cast<size_t>(p)].name : "?");
    return out;
  };
  for (const auto& [global, due] : cardsAt)
    EXPECT_EQ(names(CardsShownAtStart(global)), names(due))
        << "level " << (global - 1) / 120 + 1 << ":" << (global - 1) % 120 + 1;
}

// Levels 7 and 14 of the first chapter open a help page as play starts; the bot taps it away and
// plays on at a human pace, on the clock the level was timed with.
TEST(PackagedLevels, TheBotTapsTheHelpPageAwayAndPlaysOn) {
  leveltool::Sim sim(kResources);
  for (int level : {7, 14}) {
    sim.SetLevel(0, level, *Packaged().GetLevelInfo(level));
    leveltool::PlayOptions o;
    o.pace = game::AutoPlay::Pace::Good;
    o.step = 1.f / 30;
    o.keepTime = true;
    o.maxShuffles = 5;
    o.choiceSeed = 1;
    const leveltool::Outcome out = sim.Play(1, o);
    EXPECT_TRUE(out.cleared) << "level 1:" << level << " (" << out.pairs << " pairs, stuck " << out.stuck << ")";
    EXPECT_EQ(out.stars, 3) << "level 1:" << level;
  }
}

// Every level of a half chapter is cleared by the solver for one of the deals it was checked on (a
// different one per level), as the board plays today: a change to the rules that makes a
// shipped level unwinnable shows here.
class PackagedChapter : public ::testing::TestWithParam<int> {};

TEST_P(PackagedChapter, EveryLevelIsSolved) {
  const int chapter = GetParam() / 2;  // each half of a chapter on its own, to keep tests short
  const int first = GetParam() % 2 ? 61 : 1;
  leveltool::Sim sim(kResources);
  for (int l = first; l < first + 60; ++l) {
    const int i = l + 120 * chapter;
    sim.SetLevel(chapter, l, *Packaged().GetLevelInfo(i));
    leveltool::PlayOptions o;
    o.maxShuffles = 3;
    const uint64_t deal = static_cast<uint64_t>(1 + (i * 37) % 200);
    leveltool::Outcome out;
    for (uint64_t tryNo = 1; tryNo <= 3 && !out.cleared; ++tryNo) {
      o.choiceSeed = tryNo;
      out = sim.Play(deal, o);
    }
    EXPECT_TRUE(out.cleared) << "level " << chapter + 1 << ":" << l << " deal " << deal << " not cleared ("
                             << out.pairs << " pairs, " << out.shuffles << " shuffles)";
  }
}

INSTANTIATE_TEST_SUITE_P(HalfChapters, PackagedChapter, ::testing::Range(0, 12));

}  // namespace

// ---- the fumbler: a player who does not know the rules ----------------------------------------

// Whatever it taps (stones, ice, locks, cards, the same tile twice, wrong pairs, pause, props),
// the board is won in the end, the same way for the same seed, and a board that walls its last
// pair in is a dead end for it as for the bot, never a stuck board.
TEST(LevelFumbler, TapsAnythingAndStillClearsTheBoard) {
  const std::vector<std::string> walled = {Cell(5, 5, 6), Cell(5, 7, 6), Cell(4, 5, 98), Cell(6, 5, 98),
                                           Cell(5, 4, 98), Cell(4, 7, 98), Cell(6, 7, 98), Cell(5, 8, 98),
                                           Cell(5, 6, 98), Cell(4, 6, 98), Cell(6, 6, 98), Cell(2, 2, 5),
                                           Cell(3, 2, 5)};
  struct Case {
    const char* name;
    game::LevelInfo record;
    bool cleared, deadEnd;
  };
  const std::vector<Case> cases = {
      {"every obstacle at once",
       Rec({Cell(2, 2, 1), Cell(3, 2, 1, 9), Cell(4, 2, 98), Cell(5, 2, 1, 107), Cell(6, 2, 1, 2),
            Cell(7, 2, 0, 0, 7), Cell(8, 2, 0, 0, 7), Cell(2, 3, 104), Cell(3, 3, 0, 0, 4), Cell(4, 3, 0, 0, 4),
            Cell(5, 3, 0, 0, 501), Cell(6, 3, 0, 0, 501), Cell(7, 3, 0, 0, 502), Cell(8, 3, 0, 0, 502),
            Cell(2, 4, 1), Cell(3, 4, 5), Cell(4, 4, 5), Cell(5, 4, 1)},
           3, "1|3"),
       true, false},
      {"a random board of 36 tiles", Rec(leveltext::RandomBlock(2, 2, 7, 7), 6), true, false},
      {"an open pair before a walled-in one", Rec(walled), false, true},
  };
  leveltool::Sim sim(kResources);
  for (const Case& c : cases) {
    sim.SetLevel(1, 5, c.record);
    leveltool::PlayOptions o;
    o.player = leveltool::Player::Fumbler;
    int wrong = 0, stray = 0;
    for (uint64_t seed = 1; seed <= 4; ++seed) {
      o.choiceSeed = seed;
      const leveltool::Outcome a = sim.Play(seed, o);
      const leveltool::Outcome b = sim.Play(seed, o);
      EXPECT_EQ(a.cleared, c.cleared) << c.name << " seed " << seed;
      EXPECT_EQ(a.deadEnd, c.deadEnd) << c.name << " seed " << seed;
      EXPECT_FALSE(a.stuck) << c.name << " seed " << seed;
      EXPECT_EQ(a.seconds, b.seconds) << c.name << " seed " << seed << ": the same seed plays the same way";
      EXPECT_EQ(a.strayTaps, b.strayTaps) << c.name;
      wrong += a.wrongPairs;
      stray += a.strayTaps;
    }
    if (c.cleared) {
      EXPECT_GT(wrong, 0) << c.name;
      EXPECT_GT(stray, 0) << c.name;
    }
    leveltool::LevelReport rep;
    leveltool::MeasureLevel(sim, c.record, 1, 5, 2, false, rep, 3);
    EXPECT_EQ(rep.fumbles, 3) << c.name;
    EXPECT_EQ(rep.fumbleWon, c.cleared ? 3 : 0) << c.name;
    EXPECT_EQ(rep.fumbleDeadEnds, c.deadEnd ? 3 : 0) << c.name;
    EXPECT_EQ(rep.fumbleStuck + rep.stuck, 0) << c.name;
    leveltool::LevelReport back;
    ASSERT_TRUE(leveltool::ReportFromJson(leveltool::ReportJson(rep), back));
    EXPECT_EQ(back.fumbles, rep.fumbles);
    EXPECT_EQ(back.fumbleWon, rep.fumbleWon);
    EXPECT_EQ(back.fumbleDeadEnds, rep.fumbleDeadEnds);
  }
}

// A different sample of shipped levels and deals every day (TILELINK_LEVEL_SAMPLE=N repeats
// sample N): the bot clears each, and the fumbler never ends on a board that cannot be won.
TEST(PackagedLevels, ARotatingSampleIsWonAndNeverStuck) {
  const char* fixed = std::getenv("TILELINK_LEVEL_SAMPLE");
  const auto days = std::chrono::duration_cast<std::chrono::hours>(std::chrono::system_clock::now().time_since_epoch()).count() / 24;
  const uint64_t sample = fixed ? std::strtoull(fixed, nullptr, 10) : static_cast<uint64_t>(days);
  uint64_t s = sample * 0x9E3779B97F4A7C15ull + 12345;
  auto next = [&s](int n) {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return static_cast<int>(s % static_cast<uint64_t>(n));
  };
  leveltool::Sim sim(kResources);
  std::string ran;
  for (int chapter = 0; chapter < 6; ++chapter)
    for (int k = 0; k < 4; ++k) {
      const int level = 1 + next(120);
      const uint64_t deal = 1 + static_cast<uint64_t>(next(1000));
      ran += " " + std::to_string(chapter + 1) + ":" + std::to_string(level) + "/" + std::to_string(deal);
      sim.SetLevel(chapter, level, *Packaged().GetLevelInfo(level + 120 * chapter));
      const std::string where = "sample " + std::to_string(sample) + " level " + std::to_string(chapter + 1) + ":" +
                                std::to_string(level) + " deal " + std::to_string(deal) +
                                " (TILELINK_LEVEL_SAMPLE=" + std::to_string(sample) + " repeats it)";
      leveltool::PlayOptions o;
      o.maxShuffles = 3;
      leveltool::Outcome out;
      for (uint64_t tryNo = 1; tryNo <= 3 && !out.cleared; ++tryNo) {
        o.choiceSeed = tryNo;
        out = sim.Play(deal, o);
        EXPECT_FALSE(out.stuck) << where;
      }
      EXPECT_TRUE(out.cleared) << where << ": " << out.pairs << " pairs, " << out.shuffles << " shuffles";
      leveltool::PlayOptions f;
      f.player = leveltool::Player::Fumbler;
      f.choiceSeed = deal;
      const leveltool::Outcome fumbled = sim.Play(deal, f);
      EXPECT_FALSE(fumbled.stuck) << where << ": the fumbler stuck after " << fumbled.pairs << " pairs";
      EXPECT_TRUE(fumbled.cleared || fumbled.deadEnd) << where;
    }
  std::printf("level sample %llu (TILELINK_LEVEL_SAMPLE): chapter:level/deal%s\n",
              static_cast<unsigned long long>(sample), ran.c_str());
}
