// What the level tool says about a wrong file: a gap in the numbers as one problem with its
// range, however wide; a file without levels and a level the file does not hold, named.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "Validate.h"
#include "support/Shell.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> NumberProblems(const std::string& tile) {
  game::LevelInfo r;
  r.Time = 60;
  r.Tile = tile;
  std::vector<std::string> out;
  for (const leveltool::Problem& p : leveltool::ValidateRecord(r, 1, 1))
    if (p.rule == "numbers") out.push_back(p.message);
  return out;
}

TEST(LevelToolMessages, AGapInTheNumbersIsOneProblemWithItsRange) {
  struct Case {
    const char* tile;
    std::vector<std::string> problems;
  };
  const Case cases[] = {
      {"0,0,0|0|501;1,0,0|0|501;2,0,0|0|502;3,0,0|0|502", {}},
      {"0,0,0|0|502;1,0,0|0|502", {"number 1 is missing (numbers run from 1)"}},
      {"0,0,0|0|501;1,0,0|0|501;2,0,0|0|505;3,0,0|0|505", {"numbers 2 to 4 are missing (numbers run from 1)"}},
      {"0,0,0|0|502;1,0,0|0|502;2,0,0|0|504;3,0,0|0|504",
       {"number 1 is missing (numbers run from 1)", "number 3 is missing (numbers run from 1)"}},
      // The largest number the cell list can hold: one problem at once, not one per number.
      {"1,1,5|0|2147483647", {"numbers 1 to 2147483146 are missing (numbers run from 1)"}},
  };
  for (const Case& c : cases) EXPECT_EQ(NumberProblems(c.tile), c.problems) << c.tile;
}

class LevelToolRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("tilelink-levels-msg-" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  ShellResult Run(const std::string& args, const std::string& file) {
    const fs::path p = dir / "levels.json";
    std::ofstream(p) << file;
    const std::string tool = (fs::path(TILELINK_BINARY).parent_path() / "tilelink_levels").string();
    return RunShell("timeout 60 '" + tool + "' " + args + " '" + p.string() + "' 2>&1");
  }
  fs::path dir;
};

TEST_F(LevelToolRun, AFileWithoutLevelsOrWithoutTheLevelAskedForSaysSo) {
  const std::string one = R"([{"Level":0,"Time":60,"BlockCount":0,"MovePath":"","Tile":"5,5,0|0|0"}])";
  struct Case {
    const char* name;
    std::string args, file;
    int status;
    std::vector<std::string> said;
  };
  const Case cases[] = {
      {"validate, empty array", "validate", "[]", 1, {"no level records", "0 records checked, 2 problems"}},
      {"validate, record 0 alone", "validate", one, 1, {"no level records", "0 records checked, 2 problems"}},
      {"validate a level it lacks", "validate --level 1:5", one, 1,
       {"1:5: no such record (the file holds 1 records, 0 to 0)", "0 records checked, 1 problems"}},
      {"show a level it lacks", "show --level 1:5", one, 1, {"has no level 1:5 (record 5; the file holds 1 records)"}},
      {"solve a level it lacks", "solve --level 2:1", one, 1, {"has no level 2:1 (record 121"}},
      {"show without a level", "show", one, 2, {"show needs --level C:L"}},
      {"show with a bad level", "show --level 1:121", one, 2, {"--level wants C:L", "\"1:121\""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ShellResult r = Run(c.args, c.file);
    EXPECT_EQ(r.status, c.status) << r.output;
    for (const std::string& s : c.said) EXPECT_NE(r.output.find(s), std::string::npos) << s << "\n" << r.output;
    EXPECT_EQ(r.output.find("-1 records"), std::string::npos) << r.output;
  }
}

}  // namespace

// generate --chapter C makes that chapter's levels and puts them in their own lines of a whole
// file: the other chapter's lines keep every byte, and a second run writes the same file.
TEST_F(LevelToolRun, GenerateOneChapterInPlaceTheSameEveryRun) {
  const fs::path plan = dir / "plan.txt";
  std::ofstream(plan) << "seed 7\ndeals 1\nfumbles 1\n"
                         "chapter 1\nlevels 1-120 8-10 3-3 -\nchapter 2\nlevels 1-120 8-10 3-3 -\n";
  std::string whole = "[\n  {\"Level\": 0, \"Time\": 60, \"BlockCount\": 0, \"MovePath\": \"\", \"Tile\": \"5,5,0|0|0\"},\n";
  for (int i = 0; i < 240; ++i)
    whole += "  {\"Level\": " + std::to_string(i % 120 + 1) + ", \"Time\": 60, \"BlockCount\": 0, \"MovePath\": \"\", "
             "\"Tile\": \"\"}" + (i < 239 ? ",\n" : "\n");
  whole += "]\n";
  const std::string tool = (fs::path(TILELINK_BINARY).parent_path() / "tilelink_levels").string();
  auto generate = [&](const std::string& name) {
    const fs::path out = dir / name;
    std::ofstream(out, std::ios::binary) << whole;
    const ShellResult r = RunShell("timeout 120 '" + tool + "' generate '" + plan.string() + "' --out '" + out.string() +
                                   "' --chapter 2 --jobs 4 2>&1");
    EXPECT_EQ(r.status, 0) << r.output;
    std::ifstream in(out, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string a = generate("a.json"), b = generate("b.json");
  EXPECT_EQ(a, b);
  auto lines = [](const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  };
  const std::vector<std::string> was = lines(whole), now = lines(a);
  ASSERT_EQ(now.size(), was.size());
  for (size_t k = 0; k < was.size(); ++k) {
    const bool chapter2 = k >= 122 && k < 242;  // "[", record 0, chapter 1, then chapter 2
    if (chapter2) EXPECT_EQ(now[k].find("\"Tile\": \"\""), std::string::npos) << "line " << k << ": " << now[k];
    else EXPECT_EQ(now[k], was[k]) << "line " << k;
  }
}
