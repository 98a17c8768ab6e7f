// The program refusing bad input from outside, as a new user or a hostile level author would
// give it: each case ends with a message and exit status 2, never a crash or a wrong level.
// And a script made from a board dump's tap points that wins a level.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/LevelText.h"
#include "support/Shell.h"

namespace fs = std::filesystem;
using leveltext::Cell;
using leveltext::Record;

namespace {

using Result = ShellResult;  // standard output and error together

// Runs the program through the shell with SDL's offscreen video and dummy audio drivers, so no
// display or sound device is needed. `args` is pasted in as shell text, so a path inside it must
// already carry its quotes, as Write and Data provide. `timeout 60` turns a hang into a nonzero
// status instead of a stalled test run. Without `withStderr` the error stream is dropped, which
// the board dump needs for its output to parse as JSON.
Result RunProgram(const std::string& args, bool withStderr = true) {
  const std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy TILELINK_RESOURCES='" TILELINK_SOURCE_DIR
                          "/Resources' timeout 60 '" TILELINK_BINARY "' " +
                          args + (withStderr ? " 2>&1" : " 2>/dev/null");
  return RunShell(cmd);
}

class BadInput : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep tests that run at the same time out of each other's
    // folders.
    dir = fs::temp_directory_path() / ("tilelink_bad_input_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir / "folder");
  }
  void TearDown() override { fs::remove_all(dir); }
  // Returns the path in single quotes, ready to paste into a command. The stream is a temporary
  // that closes at the end of its statement, so the text is on disk before the program is started.
  std::string Write(const std::string& name, const std::string& text) {
    const fs::path p = dir / name;
    std::ofstream(p, std::ios::binary) << text;
    return "'" + p.string() + "'";
  }
  // Starts with a space so that it can be appended to any argument string, and keeps what the
  // program saves inside `dir`, where TearDown removes it.
  std::string Data() const { return " --data '" + (dir / "data").string() + "'"; }
  // The program's three ways of running, each given the same bad input.
  std::vector<std::string> Modes() const {
    // The order matters: the size and nesting test picks the headless run and the board dump by
    // index, 0 and 2.
    return {"--headless --frames 1" + Data(), "--screenshot '" + (dir / "shot.png").string() + "'" + Data(),
            "--headless --dump-board --level 1:2" + Data()};
  }
  // Checks one refusal: status 2, the expected words, and a short output. The failure text is cut
  // to 2000 characters because a program that echoed its input could print megabytes.
  void ExpectRefused(const std::string& args, const std::string& says) {
    const Result r = RunProgram(args);
    EXPECT_EQ(r.status, 2) << args << "\n" << r.output.substr(0, 2000);
    EXPECT_NE(r.output.find(says), std::string::npos) << args << "\n" << r.output.substr(0, 2000);
    EXPECT_LT(r.output.size(), 600u) << "a short message, not the input: " << args;
    // The sanitizers put this word in their reports, so a memory error is caught even when the
    // status and the message look right.
    EXPECT_EQ(r.output.find("Sanitizer"), std::string::npos) << r.output;
  }
  fs::path dir;
};

}  // namespace

TEST_F(BadInput, LevelFilesAndScriptsThatAreNoneAreRefusedInEveryMode) {
  const std::string folder = "'" + (dir / "folder").string() + "'";
  const std::string empty = Write("empty.txt", "");
  const std::vector<std::pair<std::string, std::string>> inputs = {
      {"--level-file " + folder, "is a folder"},
      {"--level-file " + empty, "is empty"},
      {"--script " + folder, "is a folder"},
      {"--script " + empty, "is empty"},
  };
  for (const std::string& mode : Modes())
    for (const auto& [input, says] : inputs) ExpectRefused(mode + " " + input, says);
  // Refused input must stop the screenshot run before a picture is written.
  EXPECT_FALSE(fs::exists(dir / "shot.png"));
}

TEST_F(BadInput, OversizedAndDeeplyNestedLevelFilesAreRefused) {
  // Nine times 2^20 spaces between brackets is still valid JSON, so the size alone can be the
  // reason to refuse it. In the same way the script below is one long `#` comment.
  const std::string huge = Write("huge.json", "[" + std::string(9u << 20, ' ') + "]");
  const std::string hugeScript = Write("huge.txt", std::string(5u << 20, '#'));
  // 100 000 brackets, as the whole file and as one member of a record.
  const std::string deep = Write("deep.json", std::string(100000, '['));
  // Here the brackets are balanced, so the depth is what is wrong. The limit has to act while
  // reading, since a parser that recurses once per bracket could run out of stack.
  const std::string deepMember =
      Write("deep-member.json", "[{}, {}, {\"Time\":" + std::string(100000, '[') + std::string(100000, ']') + "}]");
  for (const std::string& mode : {Modes()[0], Modes()[2]}) {
    ExpectRefused(mode + " --level-file " + huge, "larger than 8 MB");
    ExpectRefused(mode + " --script " + hugeScript, "larger than 4 MB");
    ExpectRefused(mode + " --level-file " + deep, "nested deeper than 32 levels");
    ExpectRefused(mode + " --level-file " + deepMember, "nested deeper than 32 levels");
  }
}

TEST_F(BadInput, CommandLineNumbersAndEmptyValuesAreRefused) {
  // The wrapped case in numbers, at 120 levels a chapter: (286331154 - 1) * 120 + 13 =
  // 34359738373, which is 8 * 2^32 + 5 and becomes 5 in 32 bits. The range therefore has to be
  // checked before the index is computed.
  const std::vector<std::pair<std::string, std::string>> cases = {
      // Past the end of int, and a chapter whose record index wrapped round to level 1-5.
      {"--headless --level 2147483647:1", "chapter 1-6 and level 1-120"},
      {"--headless --level 286331154:13", "chapter 1-6 and level 1-120"},
      {"--headless --level 7:1", "chapter 1-6"},
      {"--headless --level 1:121", "level 1-120"},
      {"--headless --level 0:1", "chapter 1-6"},
      {"--headless --level 1:0", "level 1-120"},
      {"--headless --level 1:" + std::string(5000, '9'), "'1:99999"},
      {"--headless --data ''", "--data needs a value, not an empty one"},
      {"--headless --resources ''", "--resources needs a value, not an empty one"},
      {"--screenshot ''", "--screenshot needs a value, not an empty one"},
      {"--headless --level-file ''", "--level-file needs a value, not an empty one"},
      {"--frames 10", "use it with --headless"},
      {"--window 50x50", "--window takes WIDTHxHEIGHT"},
      {"--" + std::string(5000, 'x'), "unknown option"},
  };
  // Data() comes last, so the case with an empty `--data` also shows that a good value later on
  // the line does not excuse the empty one.
  for (const auto& [args, says] : cases) ExpectRefused(args + Data(), says);
}

TEST_F(BadInput, AScriptErrorQuotesAShortPrefixOfTheWord) {
  const std::string script = Write("bad.txt", "0.5 tap 10 10\n1.0 " + std::string(100000, 'j') + " 3 4\n");
  const Result r = RunProgram("--headless --script " + script + Data());
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.output.find("line 2: unknown event 'jjjjjjjjjjjjjjjjjjjjjjjj...'"), std::string::npos) << r.output;
  EXPECT_LT(r.output.size(), 400u);
}

// Dumps the board, builds a script from the dumped tap points and plays it. Both runs share
// `common`, so file, level and seed are the same and the points fit the board being played. The
// level's record follows two empty ones, at index 2, for level 1:2.
TEST_F(BadInput, AScriptMadeFromTheDumpsTapPointsWinsTheLevel) {
  // Four tiles in a row, 5 6 6 5: the sixes first, then the fives around the gap they leave.
  const std::string file =
      Write("row.json", "[{}, {}, " + Record({Cell(2, 2, 5), Cell(3, 2, 6), Cell(4, 2, 6), Cell(5, 2, 5)}) + "]");
  const std::string common = " --level 1:2 --level-file " + file + " --seed 7" + Data();
  const Result dump = RunProgram("--headless --dump-board" + common, false);
  ASSERT_EQ(dump.status, 0) << dump.output;
  const auto board = nlohmann::json::parse(dump.output);
  // Looks a tile up by its grid cell and gives its tap point as "x y". A missing tile is recorded
  // as a failure without leaving the lambda, and "0 0" keeps the script well formed.
  auto tap = [&](int x, int y) {
    for (const auto& t : board["tiles"])
      if (t["x"] == x && t["y"] == y) return std::to_string(t["tap"][0].get<int>()) + " " + std::to_string(t["tap"][1].get<int>());
    ADD_FAILURE() << "no tile at " << x << "," << y;
    return std::string("0 0");
  };
  // What tools/dump-to-script writes for the pairs "3,2 4,2" and "2,2 5,2".
  const std::string script = "3.0 tap " + tap(3, 2) + "\n3.4 tap " + tap(4, 2) + "\n3.8 tap " + tap(2, 2) +
                             "\n4.2 tap " + tap(5, 2) + "\n8.2 end\n";
  const Result played = RunProgram("--headless --script " + Write("play.txt", script) + common);
  EXPECT_EQ(played.status, 0) << played.output;
  // Status 0 is not enough, because a script that ends without a win exits with 0 too.
  EXPECT_NE(played.output.find("ShowWinDlg"), std::string::npos) << "the level was won:\n" << played.output;
}
