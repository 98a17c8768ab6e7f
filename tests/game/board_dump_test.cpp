// --dump-board: the laid-out board as JSON, and the refusals of unreadable input.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "game/BoardDump.h"
#include "level/LevelData.h"
#include "support/GameWorld.h"
#include "support/LevelText.h"

using leveltext::Cell;
using leveltext::Record;

namespace {

// Runs the board dump as the command line would and inspects its exit status and both output
// streams. Each test writes a small level file to the temporary folder, or names none to use the
// packaged one, builds launch options for it and passes them to Dump. Successful output is parsed
// as JSON and compared with expected tiles, with a GameWorld dealt from the same seed, or with a
// second dump; refused input must give status 2 and a message.
struct Dumped {
  int status;
  std::string out, err;
};

Dumped Dump(const game::LaunchOptions& o) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const int status = game::RunBoardDump(o);
  // The braces evaluate from left to right, and fetching each text also ends its capture, so the
  // next Dump can start a new one.
  Dumped d{status, testing::internal::GetCapturedStdout(), testing::internal::GetCapturedStderr()};
  return d;
}

std::string WriteLevelFile(const std::string& name, const std::string& text) {
  const auto path = std::filesystem::temp_directory_path() / name;
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before anyone reads it. A file of the same name is overwritten.
  std::ofstream(path) << text;
  return path.string();
}

game::LaunchOptions Options(int chapter, int level, uint64_t seed, std::string file) {
  game::LaunchOptions o;
  o.headless = o.dumpBoard = true;
  o.level = {chapter, level};
  o.seed = seed;
  o.levelFile = std::move(file);
  o.resourcesDir = std::string(TILELINK_SOURCE_DIR) + "/Resources";
  // One folder per test: ctest runs the tests of this file side by side, and a record another
  // test is creating reads as an empty file.
  const std::string test = testing::UnitTest::GetInstance()->current_test_info()->name();
  o.dataDir = (std::filesystem::temp_directory_path() / ("tilelink-dump-test-data-" + test)).string();
  return o;
}

}  // namespace

TEST(BoardDump, PrintsTheBoardInScanOrder) {
  // Record 2 is the element at index 2, hence the two empty objects in front of it. The cells are
  // listed out of order on purpose, so the dump has to sort them by x and then by y.
  const std::string file = WriteLevelFile("dump-test-level.json",
                                          "[{}, {}, " +
                                              Record({Cell(3, 5, 7, 9), Cell(2, 2, 7), Cell(2, 4, 98, 107),
                                                      Cell(6, 6, 0, 0, 502), Cell(9, 9, 5), Cell(10, 9, 5)}) +
                                              "]");
  const Dumped d = Dump(Options(1, 2, 42, file));
  ASSERT_EQ(d.status, 0) << d.err;
  EXPECT_EQ(d.err, "");
  const auto j = nlohmann::json::parse(d.out);
  EXPECT_EQ(j["record"], 2);
  EXPECT_EQ(j["seed"], 42);
  const auto want = nlohmann::json::parse(R"([
    {"x":2,"y":2,"id":7,"type":"Normal","touch":true},
    {"x":2,"y":4,"id":98,"type":"Stone","touch":false},
    {"x":3,"y":5,"id":7,"type":"Normal","touch":true},
    {"x":6,"y":6,"id":502,"type":"Number","touch":false},
    {"x":9,"y":9,"id":5,"type":"Normal","touch":true},
    {"x":10,"y":9,"id":5,"type":"Normal","touch":true}])");
  // Every entry also says where a script taps it; that is checked below, here it is set aside.
  auto withoutTaps = [](nlohmann::json list) {
    for (auto& e : list) {
      // The shape of the tap point is checked before it is removed; the list is a copy, so the
      // parsed dump keeps its own.
      EXPECT_TRUE(e["tap"].is_array() && e["tap"].size() == 2 && e["tap"][0].is_number_integer()) << e;
      e.erase("tap");
    }
    return list;
  };
  EXPECT_EQ(withoutTaps(j["tiles"]), want);
  EXPECT_EQ(withoutTaps(j["overlays"]), nlohmann::json::parse(R"([{"x":2,"y":4,"id":107},{"x":3,"y":5,"id":9}])"));
  EXPECT_EQ(j["countLink"], 1) << "the 7 under ice is no candidate";
  EXPECT_EQ(j["hint"], nlohmann::json::parse("[[10,9],[9,9]]"));
  // The parsed object sorts its keys, so the written order can only be seen in the raw text, where
  // the first name follows the opening brace.
  EXPECT_EQ(d.out.find("\"record\""), 1u) << "the members keep their order";
}

TEST(BoardDump, TapPointsAreWhereTheScreenFitShowsEachCell) {
  // A wide strip and a tall one: the screen fit scales and centres them differently.
  for (const auto& cells : {leveltext::RandomBlock(1, 6, 11, 7), leveltext::RandomBlock(5, 1, 6, 12)}) {
    const std::string record = Record(cells, 60, 9);
    const std::string file = WriteLevelFile("dump-test-taps.json", "[{}, {}, " + record + "]");
    const Dumped d = Dump(Options(1, 2, 5, file));
    ASSERT_EQ(d.status, 0) << d.err;
    const auto j = nlohmann::json::parse(d.out);
    // The same level in the test world, its window the 1080 x 1920 canvas itself.
    GameWorld w = GameWorld::WithRecord(record, {.seed = 5});
    ASSERT_EQ(j["tiles"].size(), cells.size());
    for (const auto& t : j["tiles"]) {
      const eng::Vec2 at = w.ScreenOf(t["x"], t["y"]);
      // The dump gives whole pixels, so half a pixel allows for rounding.
      EXPECT_NEAR(t["tap"][0].get<float>(), at.x, 0.5f) << t;
      EXPECT_NEAR(t["tap"][1].get<float>(), at.y, 0.5f) << t;
      ASSERT_TRUE(w.TileAt(t["x"], t["y"]));
      EXPECT_EQ(w.TileAt(t["x"], t["y"])->nBlockId, t["id"]) << "the same seed deals the same board";
    }
  }
}

TEST(BoardDump, ReadsTheLevelFileOnce) {
  const std::string file = WriteLevelFile("dump-test-once.json", "[{}, {}, " + Record({Cell(2, 2, 5), Cell(3, 2, 5)}) + "]");
  for (const std::string& f : {file, std::string()}) {  // the user's file, then the packaged one
    // The counter runs on through the whole process, so only its growth around one dump says
    // anything.
    const int before = game::LevelData::FilesParsed();
    const Dumped d = Dump(Options(1, 2, 1, f));
    ASSERT_EQ(d.status, 0) << d.err;
    EXPECT_EQ(game::LevelData::FilesParsed() - before, 1) << (f.empty() ? "packaged" : f);
  }
}

TEST(BoardDump, TheSameSeedDumpsTheSameBoard) {
  const std::string file = WriteLevelFile(
      "dump-test-random.json", "[{}, {}, " + Record(leveltext::RandomBlock(2, 2, 7, 7), 60, 9) + "]");
  const Dumped a = Dump(Options(1, 2, 7, file)), b = Dump(Options(1, 2, 7, file)),
               c = Dump(Options(1, 2, 8, file));
  ASSERT_EQ(a.status, 0);
  EXPECT_EQ(a.out, b.out);
  // Only the tiles are compared, because the dump also contains the seed and the full texts would
  // differ in any case.
  EXPECT_NE(nlohmann::json::parse(a.out)["tiles"], nlohmann::json::parse(c.out)["tiles"]);
}

TEST(BoardDump, UnreadableInputExitsWithTwo) {
  const std::string broken = WriteLevelFile("dump-test-broken.json", "{not json");
  // This file has a record 1 and nothing after it, so asking for record 5 or 121 runs past its
  // end.
  const std::string shortFile =
      WriteLevelFile("dump-test-short.json", "[{}, " + Record({Cell(2, 2, 5), Cell(3, 2, 5)}) + "]");
  struct Case {
    game::LaunchOptions o;
    const char* says;
  };
  game::LaunchOptions noLevel = Options(1, 1, 0, shortFile);
  // Options always sets a level, so it is cleared here to stand for a command line without one.
  noLevel.level.reset();
  for (const Case& c :
       {Case{Options(1, 1, 0, "/nonexistent/levels.json"), "cannot be read (there is no such file)"},
        Case{Options(1, 1, 0, broken), "is not a level file: not valid JSON"}, Case{Options(1, 5, 0, shortFile), "no record 5"},
        Case{Options(2, 1, 0, shortFile), "no record 121"}, Case{noLevel, "needs --level"}}) {
    const Dumped d = Dump(c.o);
    EXPECT_EQ(d.status, 2) << c.says;
    // Nothing goes to standard output on a refusal, so a program reading it never gets part of a
    // board.
    EXPECT_TRUE(d.out.empty());
    EXPECT_NE(d.err.find(c.says), std::string::npos) << d.err;
  }
}

TEST(BoardDump, ThePackagedFirstLevelShowsItsTutorialPairs) {
  const Dumped d = Dump(Options(1, 1, 3, ""));
  ASSERT_EQ(d.status, 0) << d.err;
  const auto j = nlohmann::json::parse(d.out);
  EXPECT_EQ(j["record"], 1);
  EXPECT_EQ(j["tiles"].size(), 8u);
  // Eight tiles in four pairs, and all four pairs can be linked from the start.
  EXPECT_GE(j["countLink"], 4);
}
