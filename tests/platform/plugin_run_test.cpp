// The program itself and its plug-in call log: the calls a fresh start makes, the same start
// for a player who has paid, a run without a plug-in, and a purchase answered by pressing the
// desktop plug-in's Buy button.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bridge_fixture.h"
#include "engine/core/Json.h"
#include "engine/store/PlayerPrefs.h"
#include "platform/AdjustTokens.h"

namespace fs = std::filesystem;

namespace {

// Each test launches the built game as a child process on its own temporary data directory, then
// judges the run by the files it leaves there. RunGame gives the exit status, Lines parses the
// call log, Methods reduces it to method names, and StartUp cuts that list at the splash. Test and
// game share nothing in memory, so saved values, scripts and old logs must be on disk before the
// launch, and the log is read only after RunGame returns.
int RunGame(const std::string& args) {
  const std::string cmd =
      "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy TILELINK_RESOURCES='" TILELINK_SOURCE_DIR
      "/Resources' timeout 60 '" TILELINK_BINARY "' " +
      args + " >/dev/null 2>&1";
  const int raw = std::system(cmd.c_str());
  // A run cut off by the timeout or ended by a signal comes back as a nonzero value here, so the
  // callers' ASSERT_EQ with 0 stops the test before it reads a partial log.
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

class PluginRun : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep tests running side by side out of each other's
    // directories.
    dir = fs::temp_directory_path() / ("tilelink_plugin_run_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids are reused, and the game appends to a log it finds, so a leftover directory
    // would mix old calls into this run.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string Data() const { return " --data '" + (dir / "data").string() + "'"; }
  fs::path Log() const { return dir / "data" / "plugin-calls.jsonl"; }
  // A missing log gives an empty list. A line that does not parse fails the test but is skipped,
  // so the remaining lines are still checked.
  std::vector<nlohmann::json> Lines() const {
    std::vector<nlohmann::json> out;
    std::ifstream in(Log());
    for (std::string line; std::getline(in, line);) {
      auto j = eng::ParseJson(line);
      EXPECT_TRUE(j) << line;
      if (j) out.push_back(*j);
    }
    return out;
  }
  std::vector<std::string> Methods() const {
    std::vector<std::string> out;
    for (const auto& j : Lines()) out.push_back(j["method"].get<std::string>());
    return out;
  }
  fs::path dir;
};

// The first calls of a run, up to the loading scene's splash.
std::vector<std::string> StartUp(const std::vector<std::string>& methods) {
  std::vector<std::string> out;
  for (const std::string& m : methods) {
    out.push_back(m);
    // The break comes after the push, so HideSplash itself is the last entry. If it was never
    // called the whole list is returned.
    if (m == "HideSplash") break;
  }
  return out;
}

}  // namespace

TEST_F(PluginRun, AFreshStartMakesTheRecordsCallsInOrder) {
  ASSERT_EQ(RunGame("--headless --frames 30" + Data()), 0);
  const auto lines = Lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0]["method"], "SetLevel");
  EXPECT_EQ(lines[0]["args"], nlohmann::json::parse("[1]")) << "one level is open on a fresh record";
  EXPECT_EQ(StartUp(Methods()),
            (std::vector<std::string>{"SetLevel", "on_FullScreen", "ShowBanner", "HideSplash"}));
  for (const auto& j : lines) {
    EXPECT_EQ(j["dir"], "call");
    EXPECT_TRUE(j["t"].is_number());
  }
}

TEST_F(PluginRun, APaidPlayerStartsWithoutAdRequests) {
  eng::PlayerPrefs::Open(dir / "data");
  eng::PlayerPrefs::SetFloat("buy_dollar_count_key", 0.99f);
  bridgetest::UseFreshStore();  // back to the tests' own store
  ASSERT_EQ(RunGame("--headless --frames 30" + Data()), 0);
  // Compared with a fresh start, on_HideHomeShowInterstitial stands where on_FullScreen and
  // ShowBanner were.
  EXPECT_EQ(StartUp(Methods()),
            (std::vector<std::string>{"SetLevel", "on_HideHomeShowInterstitial", "HideSplash"}));
}

TEST_F(PluginRun, WithoutAPluginNothingIsCalledOrLogged) {
  ASSERT_EQ(RunGame("--headless --frames 30 --no-plugin --plugin-demo video" + Data()), 0);
  // The store file proves that the run got as far as its data directory, so the absent log is not
  // just a failed launch.
  EXPECT_TRUE(fs::exists(dir / "data" / "prefs.db"));
  EXPECT_FALSE(fs::exists(Log()));
}

TEST_F(PluginRun, PressingBuyOnTheDesktopStoreCompletesThePurchase) {
  // The confirm panel's Buy button, in the canvas coordinates a script taps.
  std::ofstream(dir / "buy.txt") << "1.0 tap 540 970\n2.0 end\n";
  ASSERT_EQ(RunGame("--headless --plugin-demo buy --script '" + (dir / "buy.txt").string() + "'" + Data()),
            0);
  const auto lines = Lines();
  size_t back = 0;
  while (back < lines.size() && lines[back]["dir"] != "back") ++back;
  // When no "back" line exists, back equals lines.size() and this fails. It also guarantees the
  // two entries read after it: with 5 lines, back may be at most 2.
  ASSERT_LT(back + 2, lines.size());
  EXPECT_EQ(lines[0]["method"], "BuyCoins");
  EXPECT_EQ(lines[back]["method"], "onBuyComplete");
  EXPECT_EQ(lines[back]["args"], nlohmann::json::parse(R"(["3"])"));
  EXPECT_NEAR(lines[back]["t"].get<double>(), 1.0, 0.05);
  EXPECT_EQ(lines[back + 1]["args"][0], std::string(game::AdjustToken::kPurchaseCompleted));
  // The data directory is new, so this is the player's first purchase and takes the first token.
  EXPECT_EQ(lines[back + 2]["args"][0], std::string(game::AdjustToken::kNthPurchase[0]));
}

TEST_F(PluginRun, AStartOnALogOverFourMegabytesKeepsItAsTheOldLogAndBeginsANewOne) {
  fs::create_directories(dir / "data");
  const fs::path old = dir / "data" / "plugin-calls.1.jsonl";
  const std::string line =
      std::string(R"({"t":0,"dir":"call","method":"SetLevel","args":[1],"result":null})") + '\n';
  // The loop runs while the size is still at the limit, so the text ends past it by at most one
  // line.
  std::string full;
  while (full.size() <= game::PluginHost::kMaxLogBytes) full += line;
  std::ofstream(Log(), std::ios::binary) << full;
  std::ofstream(old) << "an older log\n";
  ASSERT_EQ(RunGame("--headless --frames 30" + Data()), 0);
  // The older log holds 13 bytes, so appending to it instead of replacing it would make the size
  // differ.
  EXPECT_EQ(fs::file_size(old), full.size()) << "the full log replaced the older one";
  EXPECT_EQ(StartUp(Methods()),
            (std::vector<std::string>{"SetLevel", "on_FullScreen", "ShowBanner", "HideSplash"}))
      << "a new log holds this run alone";
  // The next start appends to the new log, now well under the limit.
  const size_t lines = Lines().size();
  ASSERT_EQ(RunGame("--headless --frames 30" + Data()), 0);
  EXPECT_GT(Lines().size(), lines);
  EXPECT_EQ(fs::file_size(old), full.size());
}
