// The program itself and its plug-in call log: the calls a fresh start makes, the same start
// for a player who has paid, a run without a plug-in, and a purchase answered by pressing the
// desktop plug-in's Buy button.

#include <gtest/gtest.h>
#include <sqlite3.h>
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
  ASSERT_LT(back + 2, lines.size());
  EXPECT_EQ(lines[0]["method"], "BuyCoins");
  EXPECT_EQ(lines[back]["method"], "onBuyComplete");
  const std::string answer = lines[back]["args"][0];
  ASSERT_TRUE(answer.starts_with("3|desk-")) << answer;
  const std::string order = answer.substr(2);
  EXPECT_NEAR(lines[back]["t"].get<double>(), 1.0, 0.05);
  // The game asks the store about the order, grants it, reports it and, once saved, confirms it.
  std::vector<std::string> after;
  for (size_t i = back + 1; i < lines.size(); ++i) {
    const std::string method = lines[i]["method"];
    after.push_back(method == "SetAdjustEvent" ? "token " + lines[i]["args"][0].get<std::string>() : method);
  }
  const std::vector<std::string> want = {"HasPurchase", "HideBanner",
                                         "token " + std::string(game::AdjustToken::kPurchaseCompleted),
                                         "token " + std::string(game::AdjustToken::kNthPurchase[0]),
                                         "ConsumePurchase"};
  ASSERT_GE(after.size(), want.size());
  EXPECT_EQ(std::vector<std::string>(after.begin(), after.begin() + static_cast<long>(want.size())), want);
  std::ifstream orders(dir / "data" / "store-orders.txt");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(orders), {}), "") << "no order left to deliver";
}

// A purchase made while another program holds the record's database: the game grants it for
// the run, cannot save it, and so never confirms it; the store delivers it again at the next
// start, when the record can be written, and it is granted there once and confirmed.
TEST_F(PluginRun, APurchaseOnALockedRecordIsGrantedOnceAfterARestart) {
  ASSERT_EQ(RunGame("--headless --frames 5" + Data()), 0);  // the record exists
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((dir / "data" / "prefs.db").c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  std::ofstream(dir / "buy.txt") << "1.0 tap 540 970\n2.0 end\n";
  ASSERT_EQ(RunGame("--headless --plugin-demo buy --script '" + (dir / "buy.txt").string() + "'" + Data()),
            0);
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  auto orders = [this] {
    std::ifstream in(dir / "data" / "store-orders.txt");
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  auto coins = [this] {
    eng::PlayerPrefs::Open(dir / "data");
    const int n = eng::PlayerPrefs::GetInt("coin_count_key", 1500);
    bridgetest::UseFreshStore();
    return n;
  };
  EXPECT_EQ(coins(), 1500) << "nothing reached the locked record";
  EXPECT_TRUE(orders().starts_with("desk-")) << "the order waits to be delivered again";
  int consumed = 0;
  for (const std::string& m : Methods()) consumed += m == "ConsumePurchase";
  EXPECT_EQ(consumed, 0) << "an order is not confirmed before its grant is saved";
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    ASSERT_EQ(RunGame("--headless --frames 30" + Data()), 0);
    EXPECT_EQ(coins(), 1500 + 12000) << "product 3 granted once";
    EXPECT_EQ(orders(), "");
  }
}

// An order the game never confirmed (it was killed before its grant reached the disk, or the
// record could not be written) is delivered again at the next start and granted once.
TEST_F(PluginRun, AnOrderNotConfirmedIsGrantedAtTheNextStartOnce) {
  fs::create_directories(dir / "data");
  std::ofstream(dir / "data" / "store-orders.txt") << "desk-1-1-1 2\n";
  auto coins = [this] {
    eng::PlayerPrefs::Open(dir / "data");
    const int n = eng::PlayerPrefs::GetInt("coin_count_key", 1500);
    bridgetest::UseFreshStore();
    return n;
  };
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    ASSERT_EQ(RunGame("--headless --frames 30" + Data()), 0);
    EXPECT_EQ(coins(), 1500 + 5750) << "pack 2 granted once";
    std::ifstream orders(dir / "data" / "store-orders.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(orders), {}), "") << "confirmed";
  }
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
