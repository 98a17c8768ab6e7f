// The player record's stored values: defaults of a fresh store, the exact keys, progress that
// only goes up, coins and props, the daily gift and the discount window on a fake clock, and
// what the record tells the platform when it starts.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/backend/headless/TestWorld.h"
#include "engine/core/DateTime.h"
#include "engine/store/PlayerPrefs.h"
#include "game/record_fixture.h"
#include "platform/AdjustTokens.h"
#include "player/DataManage.h"

namespace {

using eng::PlayerPrefs;
using game::DataManage;

using recordtest::At;

// Run() is one run of the game: a new engine with the record made at start-up and its first frame.
class RecordTest : public recordtest::RecordFixture {
 protected:
  // The stored values outlive the world made here, so two calls in a row act as a restart on the
  // same store. The callback comes after the first frame: what it writes is too late for start-up
  // to see, and a test of start-up must fill the store before the call.
  void Run(const std::function<void(DataManage&)>& during = {}, bool debug = false) {
    eng::TestWorld world;
    DataManage* record = DataManage::Create(debug);
    world.Frame();
    if (during) during(*record);
  }
};

TEST_F(RecordTest, AFreshStoreHoldsANewPlayersDefaults) {
  Run([](DataManage& r) {
    struct Case {
      const char* what;
      int got, want;
    };
    // For a level, -1 reads as locked and 0 as open without stars. So a new player has level 1
    // alone open, which gives the unlocked count of 1.
    for (const Case c : {
             Case{"level 1", r.GetLevelState(1), 0},
             Case{"level 2", r.GetLevelState(2), -1},
             Case{"level 799", r.GetLevelState(799), -1},
             Case{"unlocked levels", r.GetAllUnlockLevelCount(), 1},
             Case{"chapter 0 open", r.GetPassLevelCount(0), 1},
             Case{"chapter 0 stars", r.GetStarCountByBigLevel(0), 0},
             Case{"coins", r.GetCoinCount(), 1500},
             Case{"find props", r.GetPropFindCount(), 2},
             Case{"shuffle props", r.GetPropShuffaCount(), 2},
             Case{"add-time props", r.GetPropTimeCount(), 1},
             Case{"lives", r.GetLifeCount(), 5},
             Case{"skin", r.GetGameSkinKey(), 0},
             Case{"login day", r.GetLoginCount0(), -1},
             Case{"rating shown", r.GetRateShowCount(), 0},
             Case{"best score", r.GetBestScore(), 0},
             Case{"gift coins", r.GetPassLevelGifCoins(), 0},
             Case{"unlimited lives", r.TestJianLifeCount(), 0},
             Case{"since a video reward", r.TestLifeByVideoTime(), 99999},
             Case{"discount window", r.GetShowDiscountStoreTime(), 0},
         }) {
      EXPECT_EQ(c.got, c.want) << c.what;
    }
    EXPECT_EQ(r.GetSkinName(), "mahjong");
    EXPECT_EQ(r.GetBuyDollar(), 0.f);
    EXPECT_TRUE(r.IsRate());
    EXPECT_FALSE(r.blDebug);
    EXPECT_EQ(r.nInitLevelStarCount, -1);
  });
}

TEST_F(RecordTest, ValuesAreStoredUnderTheirKeys) {
  Run([](DataManage& r) {
    // The best score and the gift coins are set without a level argument and go under the current
    // level. Chapter and level must therefore be chosen first; chapter 0 with level 7 gives global
    // level 7.
    r.CurrentBigLevel(0);
    r.CurrentLevel(7);
    r.SetLevelState(7, 2);
    r.SetLevelState(125, 0);
    r.SetBestScore(4321);
    r.SetPassLevelGifCoins(60);
    // The coin and prop setters take a change, not a new total: 1500 - 100 = 1400 coins, 2 + 1 = 3
    // find and shuffle props, 1 + 1 = 2 add-time props.
    r.SetCoinCount(-100);
    r.SetPropFindCount(1);
    r.SetPropShuffaCount(1);
    r.SetPropTimeCount(1);
    r.JianLifeCount();
    r.SetGameSkinKey(1);
    r.GoRate();
    r.SetRateShowCount();
    r.SetBuyDiscountStore();
    r.SetBuyDollar(1.99f);
    struct Case {
      const char* key;
      int value;
    };
    // The fallback -999 is none of the wanted values, so a missing key cannot pass as a stored
    // one. The level number is padded to three digits in the state and score keys, but to four in
    // the gift key.
    for (const Case c :
         {Case{"LevelState_007", 2}, Case{"LevelState_125", 0}, Case{"LevelBestScore_007", 4321},
          Case{"pass_level_gif_key0007", 60}, Case{"coin_count_key", 1400}, Case{"prop_find_key", 3},
          Case{"prop_shuffa_key", 3}, Case{"prop_add_time_key", 2}, Case{"life_count_key", 4},
          Case{"game_skin_key", 1}, Case{"rate_key", 1}, Case{"rate_show_count_key", 1},
          Case{"buy_discount_store_key", 1}}) {
      EXPECT_EQ(PlayerPrefs::GetInt(c.key, -999), c.value) << c.key;
    }
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("buy_dollar_count_key"), 1.99f);
    EXPECT_EQ(PlayerPrefs::GetString("life_time_key"), "2024-03-10 12:00:00");
    EXPECT_EQ(r.GetSkinName(), "fruit");
    EXPECT_TRUE(r.GetShowDiscountStore() == false);
    // The day is marked although the purchase made the call return false, so this key alone does
    // not tell that an offer was announced.
    EXPECT_EQ(PlayerPrefs::GetInt("once_show_discount_store_by_day_key_2024-03-10"), 1);
  });
}

TEST_F(RecordTest, StarsNeverGoDownAndLevelOneIsAlwaysOpen) {
  struct Case {
    int level;
    int stored;  // 99: nothing stored
    int set;
    int want;
  };
  // A set keeps the larger of the stored and the new state: stored 3, set 2 stays 3, while stored
  // 1, set 3 becomes 3. Level 1 has a floor of 0 on top of that.
  for (const Case c : {
           Case{5, 3, 2, 3},    // a worse result keeps the best stars
           Case{5, 99, 0, 0},   // unlocking a locked level
           Case{5, 2, 0, 2},    // unlocking a won level changes nothing
           Case{5, 1, 3, 3},    // a better result is kept
           Case{5, 2, -1, 2},   // never locked again
           Case{1, -1, -1, 0},  // level 1 stored as locked still reads open
           Case{1, -1, 2, 2},
           Case{200, 99, 3, 3},
       }) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " stored " << c.stored << " set " << c.set);
    // Most rows share level 5, so without the wipe the second row would find the 3 stars of the
    // first instead of an empty store.
    PlayerPrefs::DeleteAll();
    Run([&c](DataManage& r) {
      // Written straight to the store, since the record's own setter would refuse to lower a
      // state. The record has already started here, so the row also needs it to look at the store
      // on each call, not at a copy from start-up.
      if (c.stored != 99) PlayerPrefs::SetInt(DataManage::LevelStateKey(c.level), c.stored);
      r.SetLevelState(c.level, c.set);
      EXPECT_EQ(r.GetLevelState(c.level), c.want);
    });
  }
}

TEST_F(RecordTest, ChapterCountsAndBestScores) {
  Run([](DataManage& r) {
    // A chapter has 120 levels, so 121 and 240 are the first and last of chapter 1. The level
    // counts include open levels without stars: chapter 0 has 1, 2 and 3, with level 1 open by
    // default, and chapter 1 has 121, 122, 123 and 240, with 3 + 2 + 0 + 1 = 6 stars.
    for (const auto& [lev, stars] :
         std::vector<std::pair<int, int>>{{2, 3}, {3, 0}, {121, 3}, {122, 2}, {123, 0}, {240, 1}})
      r.SetLevelState(lev, stars);
    EXPECT_EQ(r.GetPassLevelCount(0), 3);
    EXPECT_EQ(r.GetStarCountByBigLevel(0), 3);
    EXPECT_EQ(r.GetPassLevelCount(1), 4);
    EXPECT_EQ(r.GetStarCountByBigLevel(1), 6);
    EXPECT_EQ(r.GetAllUnlockLevelCount(), 7);
    r.CurrentBigLevel(1);
    r.CurrentLevel(2);  // global 122
    r.SetBestScore(900);
    r.SetBestScore(400);
    EXPECT_EQ(r.GetBestScore(), 900);
    EXPECT_EQ(PlayerPrefs::GetInt("LevelBestScore_122"), 900);
    r.SetBestScore(901);
    EXPECT_EQ(r.GetBestScore(), 901);
    // With the 13 added, the wrapped sum would be 5, which looks like a real level. The expected
    // INT_MAX keeps an overflow from landing on another level's values.
    r.CurrentBigLevel(286331153);  // x 120 wraps round to -8 in 32 bits
    r.CurrentLevel(13);
    EXPECT_EQ(r.GetQuanLevel(), INT_MAX);
  });
}

TEST_F(RecordTest, CoinsAndPropsAddTheirArgumentAndNeverReadBelowZero) {
  Run([](DataManage& r) {
    r.SetCoinCount(-1600);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("coin_count_key", 0), -100) << "spending callers check the balance";
    EXPECT_EQ(r.GetCoinCount(), 0) << "an overdrawn balance reads as none";
    r.SetCoinCount(600);
    EXPECT_EQ(r.GetCoinCount(), 600);
    r.SetPropFindCount(-3);
    EXPECT_EQ(r.GetPropFindCount(), 0);
    r.SetPropTimeCount(4);
    EXPECT_EQ(r.GetPropTimeCount(), 5);
  });
}

TEST_F(RecordTest, MoneySpentHidesTheBannerOnceAboveZero) {
  Run([this](DataManage& r) {
    // Drops the calls made by start-up, so that the counts below come from the purchases alone.
    plugin->calls.clear();
    r.SetBuyDollar(0);
    EXPECT_EQ(plugin->Count("HideBanner"), 0);
    // Amounts add up, and the banner is hidden again on each purchase that leaves a total above
    // zero, hence two calls after 0.99 + 4.99 = 5.98.
    r.SetBuyDollar(0.99f);
    EXPECT_EQ(plugin->Count("HideBanner"), 1);
    r.SetBuyDollar(4.99f);
    EXPECT_NEAR(r.GetBuyDollar(), 5.98f, 1e-4);
    EXPECT_EQ(plugin->Count("HideBanner"), 2);
  });
}

TEST_F(RecordTest, FirstPlayAndRating) {
  Run([](DataManage& r) {
    // This getter changes what it reports: the first call answers true and uses the answer up for
    // good, so a second caller would get false.
    EXPECT_TRUE(r.GetOncePlayGame());
    EXPECT_FALSE(r.GetOncePlayGame());
    // IsRate is true until the player has rated, and rating twice is the same as once. The shown
    // count, in contrast, grows with each call.
    r.GoRate();
    r.GoRate();
    EXPECT_FALSE(r.IsRate());
    r.SetRateShowCount();
    r.SetRateShowCount();
    EXPECT_EQ(r.GetRateShowCount(), 2);
  });
  Run([](DataManage& r) { EXPECT_FALSE(r.GetOncePlayGame()) << "kept across runs"; });
}

TEST_F(RecordTest, DebugLevelsOpenEveryLevelNotPlayedYet) {
  // Stored before the run to show that debug replaces only the default of levels with nothing
  // stored: 500 goes from -1 to 0, while 9 keeps its 2 stars.
  PlayerPrefs::SetInt("LevelState_009", 2);
  Run(
      [](DataManage& r) {
        EXPECT_TRUE(r.blDebug);
        EXPECT_EQ(r.nInitLevelStarCount, 0);
        EXPECT_EQ(r.GetLevelState(500), 0);
        EXPECT_EQ(r.GetLevelState(9), 2);
        EXPECT_EQ(r.GetAllUnlockLevelCount(), 799);
      },
      true);
  Run([](DataManage& r) { EXPECT_EQ(r.GetLevelState(500), -1) << "a setting of the run, not stored"; });
}

// The daily gift counts local calendar days on which the game ran; the first day gives nothing.
// (Each run claims the gift it is offered, as the dialog does.)
TEST_F(RecordTest, LoginGiftDaysAcrossAFakeClock) {
  struct Step {
    int advanceHours;
    int want;
    const char* why;
  };
  const Step steps[] = {
      {0, -1, "the very first run"},
      {2, -1, "later that day"},
      {24, 1, "the next day"},
      {1, -1, "the same day again"},
      {24, 2, "day 2"},
      {72, 3, "three days later: need not be in a row"},
      {24, 4, "day 4"},
      {24, 5, "day 5"},
      {24, 6, "day 6"},
      {24, 7, "day 7"},
      {24, 1, "after day 7 the cycle starts again"},
      {24, 2, "and goes on"},
  };
  for (const Step& s : steps) {
    clock.Advance(eng::TimeSpan::FromHours(s.advanceHours));
    Run([&s](DataManage& r) {
      const int day = r.GetLoginCount();
      EXPECT_EQ(day, s.want) << s.why;
      if (day > 0) r.ClaimLoginGift(day, 1);
    });
  }
  Run([](DataManage& r) {
    EXPECT_EQ(r.GetLoginCount0(), 2);
    EXPECT_EQ(PlayerPrefs::GetInt(eng::Clock::Current().Now().DayText()), 1)
        << "the bare local day is the key";
  });
}

// A gift offered and neither claimed nor given up (the game was closed or killed while it showed)
// waits in the record: the next run offers the same day's gift again, even on a later day, and
// the cycle goes on at the arrival after it is paid. Each Run is one start of the game.
TEST_F(RecordTest, AnUnclaimedDailyGiftIsOfferedAgainAndTheCycleWaitsForIt) {
  struct Step {
    int advanceHours;
    std::vector<int> arrivals;  // what each arrival at the menu in this run is offered
    enum { kLeave, kClaim, kGiveUp } end;  // what the player does with the last gift offered
    int coinsAfter;
    const char* why;
  };
  const Step steps[] = {
      {0, {-1}, Step::kLeave, 1500, "the very first run"},
      {24, {1, -1}, Step::kLeave, 1500, "day 1 offered, the game closed with it open"},
      {1, {1, -1}, Step::kLeave, 1500, "the same day: the same gift again, once a run"},
      {48, {1}, Step::kClaim, 1550, "two days later: the waiting gift first, paid"},
      {0, {2}, Step::kGiveUp, 1550, "the next arrival that day: today's, day 2, given up with the close button"},
      {1, {-1}, Step::kLeave, 1550, "the same day: gone"},
      {24, {3}, Step::kClaim, 1700, "day 3"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.why);
    clock.Advance(eng::TimeSpan::FromHours(s.advanceHours));
    Run([&s](DataManage& r) {
      std::vector<int> offered;
      for (size_t i = 0; i < s.arrivals.size(); ++i) offered.push_back(r.GetLoginCount());
      EXPECT_EQ(offered, s.arrivals);
      const int day = offered.front();
      if (day > 0 && s.end == Step::kClaim) {
        const uint64_t commits = PlayerPrefs::CommitCount();
        r.ClaimLoginGift(day, day * 50);
        EXPECT_EQ(PlayerPrefs::CommitCount(), commits + 1) << "the gift and the end of its wait together";
      }
      if (day > 0 && s.end == Step::kGiveUp) r.GiveUpLoginGift();
      EXPECT_EQ(r.GetCoinCount(), s.coinsAfter);
    });
  }
  Run([](DataManage& r) {
    EXPECT_EQ(r.GetLoginGiftWaiting(), 0);
    EXPECT_EQ(r.GetLoginCount0(), 3);
  });
}

// The arrival that offers a gift writes it as waiting in the same commit as the day's mark and the
// cycle's day; a waiting value the record did not write (not the cycle's day) offers nothing.
TEST_F(RecordTest, TheDayOfferedAndItsWaitingGiftAreOneCommit) {
  Run([](DataManage& r) { EXPECT_EQ(r.GetLoginCount(), -1); });
  clock.Advance(eng::TimeSpan::FromHours(24));
  Run([](DataManage& r) {
    const uint64_t commits = PlayerPrefs::CommitCount();
    EXPECT_EQ(r.GetLoginCount(), 1);
    EXPECT_EQ(PlayerPrefs::CommitCount(), commits + 1);
    EXPECT_EQ(PlayerPrefs::GetInt("login_gift_waiting_key", 0), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(eng::Clock::Current().Now().ToLocalTime().DayText(), 0), 1);
  });
  for (const int forged : {5, 9, -2}) {
    SCOPED_TRACE(forged);
    PlayerPrefs::SetInt("login_gift_waiting_key", forged);
    Run([](DataManage& r) {
      EXPECT_EQ(r.GetLoginGiftWaiting(), 0);
      EXPECT_EQ(r.GetLoginCount(), -1) << "today was counted already";
    });
  }
}

// The discount offer is announced on the first call of each UTC day; its window restarts then.
TEST_F(RecordTest, TheDiscountWindowFollowsTheUtcDay) {
  clock.Set(At(2024, 3, 10, 23, 59, 58));
  Run([this](DataManage& r) {
    // Asking is what marks the day and starts the window, here at 23:59:58. The second call on the
    // same day therefore gets false, and one second later the elapsed time is 1.
    EXPECT_TRUE(r.GetShowDiscountStore());
    EXPECT_FALSE(r.GetShowDiscountStore());
    clock.AdvanceSeconds(1);
    EXPECT_FALSE(r.GetShowDiscountStore()) << "still the same UTC day";
    EXPECT_EQ(r.GetShowDiscountStoreTime(), 1);
    clock.AdvanceSeconds(1);  // 00:00:00 of the next UTC day
    EXPECT_TRUE(r.GetShowDiscountStore());
    EXPECT_EQ(r.GetShowDiscountStoreStartTime(), At(2024, 3, 11, 0, 0, 0));
    EXPECT_EQ(r.GetShowDiscountStoreTime(), 0);
    clock.AdvanceSeconds(7200);
    EXPECT_EQ(r.GetShowDiscountStoreTime(), 7200);
    // From here -1 stands for no window at all, unlike 0, which is a window that has just begun.
    r.SetBuyDiscountStore();
    EXPECT_EQ(r.GetShowDiscountStoreTime(), -1);
    clock.AdvanceDays(1);
    EXPECT_FALSE(r.GetShowDiscountStore()) << "never again once bought";
    EXPECT_EQ(r.GetShowDiscountStoreTime(), -1);
  });
}

TEST_F(RecordTest, StartUpTellsThePlatformTheUnlockedLevelsAndAsksForAds) {
  // Level 3 counts as unlocked with 0 stars, so with level 1, open by default, the platform is
  // told 3.
  PlayerPrefs::SetInt("LevelState_002", 3);
  PlayerPrefs::SetInt("LevelState_003", 0);
  Run();
  const std::vector<std::string> free = {"SetLevel", "on_FullScreen", "ShowBanner"};
  EXPECT_EQ(plugin->Methods(), free);
  ASSERT_FALSE(plugin->calls.empty());
  ASSERT_EQ(plugin->calls[0].args.size(), 1u);
  EXPECT_EQ(std::get<int>(plugin->calls[0].args[0]), 3);

  plugin->calls.clear();
  // Any money spent counts as paid: the next start shows no banner and asks for a different
  // interstitial call. The lists are compared whole, so an extra call or another order fails too.
  PlayerPrefs::SetFloat("buy_dollar_count_key", 2.99f);
  Run();
  const std::vector<std::string> paid = {"SetLevel", "on_HideHomeShowInterstitial"};
  EXPECT_EQ(plugin->Methods(), paid);
}

// Consecutive days of play, for analytics: one event per streak day 2 to 5, or for coming back
// after 2, 5, 7, 15 or 30 days with a streak of one.
TEST_F(RecordTest, StreakEventsAcrossDays) {
  auto token = [](const auto& table, int n) {
    for (const auto& t : table)
      if (t.nDays == n) return std::string(t.strToken);
    // A day missing from the table gives a text that should match no sent token, so the step
    // fails. An empty string would instead mean that no event is expected.
    return std::string("?");
  };
  struct Step {
    int advanceDays;
    std::string want;  // the token sent by this run, "" for none
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  // Returns are counted from the first run, not from the previous one: the steps fall on days 2,
  // 3, 5 and 30, so the 2-day step after day 3 sends the token for 5. In the last case, day 4
  // directly follows day 3 yet sends nothing, because a streak that was broken stays so.
  const Case cases[] = {
      {"a five-day streak",
       {{0, ""},
        {1, token(game::AdjustToken::kLoginStreakDay, 2)},
        {0, ""},
        {1, token(game::AdjustToken::kLoginStreakDay, 3)},
        {1, token(game::AdjustToken::kLoginStreakDay, 4)},
        {1, token(game::AdjustToken::kLoginStreakDay, 5)},
        {1, ""}}},
      {"returns after days away",
       {{0, ""},
        {2, token(game::AdjustToken::kLoginReturnAfter, 2)},
        {1, ""},
        {2, token(game::AdjustToken::kLoginReturnAfter, 5)},
        {25, token(game::AdjustToken::kLoginReturnAfter, 30)}}},
      {"a broken streak is not restarted",
       {{0, ""}, {1, token(game::AdjustToken::kLoginStreakDay, 2)}, {2, ""}, {1, ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both the store and the clock start afresh for each case, otherwise the first-run day and the
    // streak of the previous case would carry over.
    PlayerPrefs::DeleteAll();
    clock.Set(At(2024, 3, 10, 8));
    int run = 0;
    for (const Step& s : c.steps) {
      clock.AdvanceDays(s.advanceDays);
      plugin->calls.clear();
      Run();
      const std::vector<std::string> want =
          s.want.empty() ? std::vector<std::string>{} : std::vector<std::string>{s.want};
      EXPECT_EQ(plugin->Tokens(), want) << "run " << run++;
    }
  }
  EXPECT_EQ(PlayerPrefs::GetString("login_keep_every_day_key" + clock.UtcNow().DayText()), "login");
}

// The game killed while the record is being written: a fresh start reads every value the
// writer saw stored (it reports each over a pipe once the record's call returned).
TEST_F(RecordTest, AKilledWriterLosesNoAcknowledgedValue) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  eng::PlayerPrefs::Close();  // a connection must not cross a fork
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(fds[0]);
    recordtest::UseFreshStore(false);
    eng::TestWorld world;
    DataManage* r = DataManage::Create();
    // The child leaves this loop only by being killed or through _exit, so it never runs on into
    // the test code below. The level goes into the pipe last, after all its values were set; sent
    // earlier, it would acknowledge values not yet stored.
    for (int lev = 2;; ++lev) {
      r->SetLevelState(lev, lev % 3 + 1);
      r->SetCoinCount(10);
      r->CurrentLevel(lev);
      r->SetBestScore(lev * 100);
      // _exit skips the exit handlers and buffered output inherited from the parent. The status 4
      // then fails the parent's check for SIGKILL.
      if (write(fds[1], &lev, sizeof lev) != sizeof lev) _exit(4);
    }
  }
  // The parent must give up its own write end, or the pipe would never report its end after the
  // child dies and the draining loop would wait for ever.
  close(fds[1]);
  int acked = 0;
  for (int v; acked < 20 && read(fds[0], &v, sizeof v) == sizeof v;) acked = v;
  kill(child, SIGKILL);
  // The writer may have run on past 20 before the signal reached it. Levels still in the pipe were
  // acknowledged as well, so they raise the number to check.
  for (int v; read(fds[0], &v, sizeof v) == sizeof v;) acked = v;
  close(fds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

  recordtest::UseFreshStore(false);
  Run([acked](DataManage& r) {
    int kept = 0;
    // Levels start at 2, so acked = 20 means 19 levels to find. The current level must be set
    // before GetBestScore, which reads the score of that level.
    for (int lev = 2; lev <= acked; ++lev) {
      r.CurrentLevel(lev);
      kept += r.GetLevelState(lev) == lev % 3 + 1 && r.GetBestScore() == lev * 100;
    }
    EXPECT_EQ(kept, acked - 1);
    const int coins = r.GetCoinCount();
    // For acked = 20 the range is 1690 to 1700: 19 finished rounds of 10 coins, plus perhaps one
    // round whose coins were stored before its level was reported.
    EXPECT_GE(coins, 1500 + 10 * (acked - 1)) << "every acknowledged purchase";
    EXPECT_LE(coins, 1500 + 10 * acked) << "at most the one in flight besides";
  });
}

}  // namespace
