// The outward bridge: which calls reach the plug-in, with which arguments, the paid-player
// rule, the once-only analytics events, and the off-device answers.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <set>

#include "bridge_fixture.h"
#include "engine/core/Json.h"
#include "engine/time/Time.h"
#include "platform/AdjustTokens.h"
#include "support/LogCapture.h"

using bridgetest::BridgeTest;
using game::OrvanAdSDK;
using game::PluginArgs;
namespace tok = game::AdjustToken;

namespace {

// One row of the table that two tests below share: a wrapper call, the method name the plug-in
// should receive for it, and the rule that decides whether it is sent at all. The two names are
// kept apart because many differ, as with ShowFullScreen, which arrives as "on_FullScreen".
struct AdCase {
  const char* name;
  std::function<void()> call;
  const char* method;
  // The rule depends on whether the stored "buy_dollar_count_key" is zero. SkippedWhenPaid and
  // OnlyWhenPaid are exact opposites, which the check in the paid-player test relies on.
  enum Rule { SkippedWhenPaid, Always, OnlyWhenPaid } rule;
};

// Built on first use and kept for the process. A new ad wrapper added here is covered both by the
// paid-player test and by the test that nothing leaves without a plug-in.
const std::vector<AdCase>& AdCases() {
  static const std::vector<AdCase> cases = {
      {"HideSplash", [] { OrvanAdSDK::HideSplash(); }, "HideSplash", AdCase::Always},
      {"ShowBanner", [] { OrvanAdSDK::ShowBanner(); }, "ShowBanner", AdCase::SkippedWhenPaid},
      {"HideBanner", [] { OrvanAdSDK::HideBanner(); }, "HideBanner", AdCase::Always},
      {"ShowFullScreen", [] { OrvanAdSDK::ShowFullScreen(); }, "on_FullScreen", AdCase::SkippedWhenPaid},
      {"HideHomeShowInterstitial", [] { OrvanAdSDK::HideHomeShowInterstitial(); },
       "on_HideHomeShowInterstitial", AdCase::OnlyWhenPaid},
      {"ShowPauseDlgAd0", [] { OrvanAdSDK::ShowPauseDlgAd0(); }, "on_ShowPauseDlgAd0",
       AdCase::SkippedWhenPaid},
      {"ShowPauseDlgAd1", [] { OrvanAdSDK::ShowPauseDlgAd1(); }, "on_ShowPauseDlgAd1",
       AdCase::SkippedWhenPaid},
      {"ShowWinDlgAd0", [] { OrvanAdSDK::ShowWinDlgAd0(); }, "on_ShowWinDlgAd0", AdCase::SkippedWhenPaid},
      {"ShowWinDlgAd1", [] { OrvanAdSDK::ShowWinDlgAd1(); }, "on_ShowWinDlgAd1", AdCase::SkippedWhenPaid},
      {"ShowFailDlgAd0", [] { OrvanAdSDK::ShowFailDlgAd0(); }, "on_ShowFailDlgAd0", AdCase::SkippedWhenPaid},
      {"ShowFailDlgAd1", [] { OrvanAdSDK::ShowFailDlgAd1(); }, "on_ShowFailDlgAd1", AdCase::SkippedWhenPaid},
      {"HasNative", [] { OrvanAdSDK::HasNative(2, "pause"); }, "hasNative", AdCase::SkippedWhenPaid},
      {"ShowNativeAd", [] { OrvanAdSDK::ShowNativeAd(300, 2, "pause"); }, "on_ShowNativeAd",
       AdCase::SkippedWhenPaid},
      {"HideNativeAd", [] { OrvanAdSDK::HideNativeAd(); }, "on_HideNativeAd", AdCase::Always},
      {"HasIcon", [] { OrvanAdSDK::HasIcon(); }, "hasIcon", AdCase::SkippedWhenPaid},
      {"ShowIcon", [] { OrvanAdSDK::ShowIcon(1, 2, 3, 4); }, "on_ShowIcon", AdCase::SkippedWhenPaid},
      {"HideIcon", [] { OrvanAdSDK::HideIcon(); }, "on_HideIconAd", AdCase::Always},
      {"HasVideo", [] { OrvanAdSDK::HasVideo("gift"); }, "hasVideo", AdCase::Always},
      {"PlayVideo", [] { OrvanAdSDK::PlayVideo("gift"); }, "play_Video", AdCase::Always},
      {"onBuyCoins", [] { OrvanAdSDK::onBuyCoins(3); }, "BuyCoins", AdCase::Always},
      {"onRank", [] { OrvanAdSDK::onRank(); }, "on_Rank", AdCase::Always},
      {"onExit", [] { OrvanAdSDK::onExit(); }, "on_Exit", AdCase::Always},
  };
  return cases;
}

}  // namespace

TEST_F(BridgeTest, APaidPlayerGetsNoAdRequestsButKeepsVideos) {
  // Zero is the only unpaid amount tried; 0.99 shows that even a purchase below one dollar
  // switches the ads off.
  for (float paid : {0.f, 0.99f}) {
    for (const AdCase& c : AdCases()) {
      SCOPED_TRACE(std::string(c.name) + (paid > 0 ? " paid" : " not paid"));
      SetPaid(paid);
      // Count adds up everything recorded so far, so the calls of the previous row have to go
      // first.
      plugin->calls.clear();
      c.call();
      // With 0.99 paid, a SkippedWhenPaid row gives true == false, so it is not sent, while an
      // OnlyWhenPaid row gives false == false, so it is. With 0 paid both results turn round.
      const bool sent = c.rule == AdCase::Always || (c.rule == AdCase::SkippedWhenPaid) == (paid == 0);
      // Only the named method is counted, because a wrapper may send more than one call: PlayVideo
      // also sends an analytics token.
      EXPECT_EQ(plugin->Count(c.method), sent ? 1 : 0);
    }
  }
  // The queries: the plug-in says yes to all of them here.
  SetPaid(0);
  EXPECT_TRUE(OrvanAdSDK::HasNative(4, ""));
  EXPECT_TRUE(OrvanAdSDK::HasIcon());
  EXPECT_TRUE(OrvanAdSDK::HasVideo(""));
  SetPaid(4.99f);
  // The three queries above were recorded too and would spoil the exact list checked below.
  plugin->calls.clear();
  EXPECT_FALSE(OrvanAdSDK::HasNative(4, "")) << "answered without asking";
  EXPECT_FALSE(OrvanAdSDK::HasIcon());
  EXPECT_TRUE(OrvanAdSDK::HasVideo(""));
  EXPECT_TRUE(receiver->HasVideo());
  // One entry comes from the direct query and one from the receiver, which asks the same question.
  // HasNative and HasIcon left no trace, so their false came from the paid rule and not from the
  // plug-in, which would have said yes.
  EXPECT_EQ(plugin->Methods(), (std::vector<std::string>{"hasVideo", "hasVideo"}));
}

TEST_F(BridgeTest, QueriesAreTrueOnlyWhenThePluginAnswersOne) {
  // 2 and -1 are there because a plain test for non-zero would take them as yes. The emptied store
  // means an unpaid player, so the native and icon queries do reach the plug-in.
  for (int answer : {0, 1, 2, -1}) {
    plugin->intAnswers = {{"hasVideo", answer}, {"hasNative", answer}, {"hasIcon", answer}};
    EXPECT_EQ(OrvanAdSDK::HasVideo(""), answer == 1) << answer;
    EXPECT_EQ(OrvanAdSDK::HasNative(2, ""), answer == 1) << answer;
    EXPECT_EQ(OrvanAdSDK::HasIcon(), answer == 1) << answer;
  }
}

TEST_F(BridgeTest, ArgumentsTravelInOrderWithTheirTypes) {
  OrvanAdSDK::ShowNativeAd(312.5f, 4, "over");
  OrvanAdSDK::HasNative(2, "pause");
  OrvanAdSDK::ShowIcon(10.5f, 20, 30, 40.25f);
  OrvanAdSDK::onBuyCoins(6);
  OrvanAdSDK::SetRankValue(130, 0);
  OrvanAdSDK::SetLevel(57);
  OrvanAdSDK::RunGameStart(6);
  OrvanAdSDK::SetUmeng(6, 2);
  OrvanAdSDK::AdjustTrackEvent("abc123");
  OrvanAdSDK::HasVideo("gift");
  OrvanAdSDK::PlayVideo("gift");
  // Twelve entries for eleven calls, since PlayVideo sends its token before "play_Video". Level 6
  // has no first-start event and result 2 is not a win, so RunGameStart and SetUmeng add no tokens
  // here.
  const std::vector<std::pair<std::string, PluginArgs>> want = {
      {"on_ShowNativeAd", {312.5f, 4}},
      {"hasNative", {2}},
      {"on_ShowIcon", {10.5f, 20.f, 30.f, 40.25f}},
      {"BuyCoins", {6}},
      {"Set_RankValue", {130, 0}},
      {"SetLevel", {57}},
      {"RunGameStart", {6}},
      {"SetUmengWin", {6, 2}},
      {"SetAdjustEvent", {std::string("abc123")}},
      {"hasVideo", {}},  // page names are never sent
      {"SetAdjustEvent", {std::string(tok::kVideoRequested)}},
      {"play_Video", {}},
  };
  // Fatal on a mismatch, because the loop indexes both lists with the same i.
  ASSERT_EQ(plugin->calls.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(plugin->calls[i].method, want[i].first) << i;
    // The comparison covers the type held as well as the value: the whole numbers 20 and 30 given
    // to ShowIcon must arrive as floats, and an int 20 would not be equal to 20.f.
    EXPECT_EQ(plugin->calls[i].args, want[i].second) << want[i].first;
  }
  // Entry 1 is the hasNative query, which must ask for an int, and entry 0 is a plain call that
  // wants no result.
  EXPECT_EQ(plugin->calls[1].want, game::PluginResultType::Int);
  EXPECT_EQ(plugin->calls[0].want, game::PluginResultType::None);
  // The bridge remembers the last native ad shown. The later HasNative query for type 2 does not
  // replace the 4.
  EXPECT_EQ(OrvanAdSDK::LastNativeAd().nAdType, 4);
}

TEST_F(BridgeTest, WithoutAPluginOrWithTheSwitchOffNothingIsSentAndQueriesAreFalse) {
  for (const char* how : {"switch off", "no plug-in"}) {
    SCOPED_TRACE(how);
    if (std::string(how) == "switch off")
      OrvanAdSDK::isSDK = false;
    else
      game::PluginHost::UnregisterAll();
    // These are the off-device answers: 0 for an int, which every query reads as no, and the
    // four-letter text "null" for a string, not an empty one.
    EXPECT_EQ(OrvanAdSDK::AndroidCall_Int("hasVideo"), 0);
    EXPECT_EQ(OrvanAdSDK::AndroidCall_String("getName", {1}), "null");
    EXPECT_FALSE(OrvanAdSDK::HasVideo(""));
    EXPECT_FALSE(OrvanAdSDK::HasNative(2, ""));
    EXPECT_FALSE(OrvanAdSDK::HasIcon());
    // Running the whole table also shows that each wrapper can be called with nothing behind it.
    for (const AdCase& c : AdCases()) c.call();
    OrvanAdSDK::RunGameStart(1);
    // The fixture holds its own reference to the plug-in, so its record can still be read after it
    // is unregistered.
    EXPECT_TRUE(plugin->calls.empty());
    EXPECT_FALSE(std::filesystem::exists(game::PluginHost::LogFile())) << "nothing to log";
    // The once-only key is written all the same: the event is lost, not sent later.
    EXPECT_EQ(eng::PlayerPrefs::GetInt("once_beginlevel_adjust_0001", 0), 1);
  }
  // Sending works again from here, and level 1 is a reported level, so the only thing that holds
  // the token back is the key already written above.
  OrvanAdSDK::isSDK = true;
  game::PluginHost::Register(OrvanAdSDK::strAndroidClassPackNameSDK, plugin);
  OrvanAdSDK::RunGameStart(1);
  EXPECT_TRUE(plugin->Tokens().empty());
}

TEST_F(BridgeTest, AMethodThePluginDoesNotKnowGetsTheOffDeviceAnswerAndOneLogLine) {
  // For these names Invoke returns false before it records anything, which is how a plug-in says
  // that it does not know a method.
  plugin->unknown = {"hasVideo", "getChannel", "on_Rate"};
  LogCapture log;
  EXPECT_EQ(OrvanAdSDK::AndroidCall_Int("hasVideo"), 0);
  EXPECT_EQ(OrvanAdSDK::AndroidCall_String("getChannel"), "null");
  OrvanAdSDK::AndroidCall("on_Rate");
  // One line for each of the three calls, whichever kind of result was asked for.
  EXPECT_EQ(log.lines.size(), 3u);
  EXPECT_TRUE(log.Contains("\"getChannel\""));
  EXPECT_EQ(OrvanAdSDK::AndroidCall_String("known", {std::string("x")}), "text:known");
}

TEST_F(BridgeTest, FirstStartOfALevelIsReportedOnceAndEveryStartIsSent) {
  for (int i = 0; i < 3; ++i) OrvanAdSDK::RunGameStart(15);
  // Three starts give one token but three RunGameStart calls: the once-only key guards the
  // analytics event and not the start itself.
  EXPECT_EQ(plugin->Tokens(), (std::vector<std::string>{std::string(tok::FirstStartToken(15))}));
  EXPECT_EQ(plugin->Count("RunGameStart"), 3);
  EXPECT_EQ(plugin->Methods().front(), "SetAdjustEvent") << "the event goes before the start";
  EXPECT_EQ(eng::PlayerPrefs::GetInt("once_beginlevel_adjust_0015", 0), 1);

  plugin->calls.clear();
  OrvanAdSDK::RunGameStart(6);  // not one of the reported levels
  EXPECT_EQ(plugin->Methods(), (std::vector<std::string>{"RunGameStart"}));
  // HasKey and not GetInt, since a default of 0 would look the same as a key stored with 0. A
  // level without an event must leave no key at all.
  EXPECT_FALSE(eng::PlayerPrefs::HasKey("once_beginlevel_adjust_0006"));

  plugin->calls.clear();
  OrvanAdSDK::RunGameStart(120);
  EXPECT_EQ(plugin->Tokens(), (std::vector<std::string>{std::string(tok::FirstStartToken(120))}));
  EXPECT_EQ(eng::PlayerPrefs::GetInt("once_beginlevel_adjust_0120", 0), 1);
}

TEST_F(BridgeTest, FirstPassIsReportedOnlyForAWin) {
  OrvanAdSDK::SetUmeng(1, 0);  // lost
  OrvanAdSDK::SetUmeng(1, 2);  // left for the menu
  EXPECT_TRUE(plugin->Tokens().empty());
  // Only result 1 counts as a win. The two earlier calls must not have used up the key, or this
  // first real pass would go unreported; the second win finds the key set and sends no token.
  OrvanAdSDK::SetUmeng(1, 1);
  OrvanAdSDK::SetUmeng(1, 1);
  EXPECT_EQ(plugin->Tokens(), (std::vector<std::string>{std::string(tok::FirstPassToken(1))}));
  // The result itself is sent for all four calls, won or not.
  EXPECT_EQ(plugin->Count("SetUmengWin"), 4);
  EXPECT_EQ(eng::PlayerPrefs::GetInt("once_passlevel_adjust_0001", 0), 1);
  OrvanAdSDK::SetUmeng(70, 1);  // first start is reported for 70, first pass is not
  // The count is still the one token from level 1.
  EXPECT_EQ(plugin->Tokens().size(), 1u);
}

// These keys stay in the player's store between runs. Another format would not find the old keys,
// and events already reported would be sent a second time. The width is a minimum: 15 becomes
// 0015, while 12345 keeps all five digits.
TEST_F(BridgeTest, OnceKeysAreZeroFilledToAtLeastFourDigits) {
  EXPECT_EQ(OrvanAdSDK::OnceKey("once_beginlevel_adjust_", 15), "once_beginlevel_adjust_0015");
  EXPECT_EQ(OrvanAdSDK::OnceKey("once_passlevel_adjust_", 1), "once_passlevel_adjust_0001");
  EXPECT_EQ(OrvanAdSDK::OnceKey("once_passlevel_adjust_", 12345), "once_passlevel_adjust_12345");
}

TEST_F(BridgeTest, RatingMarksTheRecordRatedAndAsksForTheStorePage) {
  // Without a record object there is nothing to mark; the page is still asked for.
  OrvanAdSDK::onRate();
  EXPECT_EQ(plugin->Methods(), (std::vector<std::string>{"on_Rate"}));
}

TEST(AdjustTokens, EveryTokenIsSixLowercaseLettersOrDigitsAndNoTwoAreTheSame) {
  const auto& all = tok::kAllTokens;
  std::set<std::string_view> seen;
  for (std::string_view t : all) {
    EXPECT_EQ(t.size(), 6u) << "'" << t << "'";
    for (char c : t) EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) << t;
    // insert gives false in second when the token is already in the set, so a token used for two
    // events fails here.
    EXPECT_TRUE(seen.insert(t).second) << "twice: " << t;
  }
  // The bridge's own events: 1 video + 13 first starts + 10 first passes + 1 + 6 + 1 + 1.
  EXPECT_EQ(1 + tok::kFirstStart.size() + tok::kFirstPass.size() + 1 + tok::kNthPurchase.size() + 1 + 1, 33u);
  EXPECT_EQ(tok::kLoginStreakDay.size() + tok::kLoginReturnAfter.size(), 9u);
  for (int lev : {1, 2, 3, 4, 5, 10, 15, 20, 30, 50, 70, 90, 120})
    EXPECT_FALSE(tok::FirstStartToken(lev).empty());
  // Levels outside the list, 0, negative numbers and anything just past the last one (121) give an
  // empty token, which is the sign that there is nothing to report.
  for (int lev : {6, 0, -1, 121, 240}) EXPECT_TRUE(tok::FirstStartToken(lev).empty()) << lev;
  // The levels 70, 90 and 120 have a first start only; taking them from the 13 above leaves the 10
  // first passes.
  for (int lev : {70, 90, 120, 6}) EXPECT_TRUE(tok::FirstPassToken(lev).empty()) << lev;
}

TEST_F(BridgeTest, EveryCallIsLoggedAsOneJsonLine) {
  plugin->intAnswers["hasVideo"] = 1;
  // Moves the clock off zero, so the "t" checked below can't pass by being a default.
  world.Step(0.5f);
  OrvanAdSDK::ShowNativeAd(12.1f, 2, "p");
  OrvanAdSDK::HasVideo("");
  // Written raw, the quote would end the JSON string early and the newline would split the entry
  // over two lines of the file.
  OrvanAdSDK::AdjustTrackEvent("tok\"en\n");  // quoted safely
  game::PluginHost::SendBack("onBuyComplete", "3");
  std::ifstream in(game::PluginHost::LogFile());
  std::vector<nlohmann::json> lines;
  // Each line is parsed by itself, so an entry that spilled over a line break fails at once.
  for (std::string line; std::getline(in, line);) {
    auto j = eng::ParseJson(line);
    ASSERT_TRUE(j) << line;
    lines.push_back(*j);
  }
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0]["dir"], "call");
  EXPECT_EQ(lines[0]["method"], "on_ShowNativeAd");
  // 12.1f widened to a double is about 12.10000038, which would not equal the parsed 12.1. The log
  // must therefore write the float in its short form.
  EXPECT_EQ(lines[0]["args"], nlohmann::json::parse("[12.1, 2]")) << "a float as it was written";
  EXPECT_TRUE(lines[0]["result"].is_null());
  // The tolerance leaves room for the clock advancing in whole frames.
  EXPECT_NEAR(lines[0]["t"].get<double>(), 0.5, 0.02);
  EXPECT_EQ(lines[1]["result"], 1);
  EXPECT_EQ(lines[2]["args"][0], "tok\"en\n");
  EXPECT_EQ(lines[3]["dir"], "back");
  EXPECT_EQ(lines[3]["method"], "onBuyComplete");
  // Messages back carry their value as text, so this is "3" in quotes and not a number.
  EXPECT_EQ(lines[3]["args"], nlohmann::json::parse(R"(["3"])"));
}

// The call log is bounded over many runs: the first line of a run moves a log over the limit
// aside as the old log (replacing an older one) and starts a new one; within the run it grows.
TEST_F(BridgeTest, ACallLogOverTheLimitIsKeptAsTheOldOneAndANewOneStarted) {
  namespace fs = std::filesystem;
  struct LimitGuard {
    ~LimitGuard() { game::PluginHost::SetLogLimit(game::PluginHost::kMaxLogBytes); }
  } guard;
  auto read = [](const fs::path& f) {
    std::ifstream in(f, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  auto write = [](const fs::path& f, const std::string& text) { std::ofstream(f, std::ios::binary) << text; };
  struct Case {
    size_t bytes;    // in the log before the run
    bool olderKept;  // an older old log lies beside it
    bool movedAside;
  };
  for (const Case& c :
       {Case{99, false, false}, Case{100, true, false}, Case{101, false, true}, Case{5000, true, true}}) {
    SCOPED_TRACE(std::to_string(c.bytes) + " bytes");
    game::PluginHost::SetLogLimit(100);  // a new run with a small limit
    const fs::path log = game::PluginHost::LogFile();
    const fs::path old = game::PluginHost::OldLogFile();
    EXPECT_EQ(old, log.parent_path() / "plugin-calls.1.jsonl");
    const std::string before(c.bytes, 'x');
    write(log, before);
    std::error_code ec;
    fs::remove(old, ec);
    if (c.olderKept) write(old, "older\n");

    OrvanAdSDK::HasVideo("");
    const std::string line = read(log).substr(c.movedAside ? 0 : c.bytes);
    EXPECT_NE(line.find("\"hasVideo\""), std::string::npos);
    EXPECT_EQ(read(log), (c.movedAside ? "" : before) + line);
    if (c.movedAside) {
      EXPECT_EQ(read(old), before);
    } else if (c.olderKept) {
      EXPECT_EQ(read(old), "older\n") << "an old log is left as it was";
    } else {
      EXPECT_FALSE(fs::exists(old));
    }

    // Later lines of the same run go to this log until it is over the limit, which then moves
    // aside before the next line: a long run holds no more than the limit and one line.
    const std::string full = read(log);
    OrvanAdSDK::HasVideo("");
    if (full.size() > 100) {
      EXPECT_EQ(read(old), full) << "moved aside within the run";
      EXPECT_EQ(read(log), line);
    } else {
      EXPECT_EQ(read(log), full + line);
    }
    for (int i = 0; i < 20; ++i) {
      OrvanAdSDK::HasVideo("");
      EXPECT_LE(fs::file_size(log), 100u + line.size()) << "line " << i;
    }
    fs::remove(old, ec);
  }
}
