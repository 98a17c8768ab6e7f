// The device clock against the lives: set back and put right again across starts of the game,
// a clock that moves between two readings, and a clock that reads no real date.

#include <gtest/gtest.h>

#include <string>

#include "engine/backend/headless/TestWorld.h"
#include "engine/core/DateTime.h"
#include "engine/store/PlayerPrefs.h"
#include "game/record_fixture.h"
#include "player/DataManage.h"
#include "support/LogCapture.h"

namespace {

using eng::PlayerPrefs;
using game::DataManage;
using recordtest::At;

class RecordClockTest : public recordtest::RecordFixture {
 protected:
  // One start of the game at `t`: a new record object on the same store.
  DataManage& StartAt(eng::DateTime t) {
    clock.Set(t);
    world.reset();
    world.emplace();
    return *DataManage::Create();
  }
  void TearDown() override {
    world.reset();
    RecordFixture::TearDown();
  }
  std::optional<eng::TestWorld> world;
};

// Lost at 12:00, one start with the clock a day behind, then the clock put right: the life comes
// back at 12:15 and not before.
TEST_F(RecordClockTest, AClockSetBackAndPutRightGivesNoLifeBeforeRealTime) {
  struct Visit {
    eng::DateTime at;
    int lives;
  };
  DataManage& first = StartAt(At(2024, 6, 1, 12, 0));
  first.JianLifeCount();
  ASSERT_EQ(first.GetLifeCount(), 4);
  for (const Visit v : {Visit{At(2024, 5, 31, 12, 0), 4}, Visit{At(2024, 6, 1, 12, 6), 4},
                        Visit{At(2024, 6, 1, 12, 14, 59), 4}, Visit{At(2024, 6, 1, 12, 15), 5}}) {
    DataManage& r = StartAt(v.at);
    r.GetTimeDaoJiShi();  // as the header does when it starts
    EXPECT_EQ(r.GetLifeCount(), v.lives) << v.at.ToString();
  }
}

// Set back, the lives still come back by the set-back clock, and the ones it paid are not paid
// again once the clock is put right.
TEST_F(RecordClockTest, LivesComeBackWhileTheClockStaysBackAndAreNotPaidTwice) {
  DataManage& first = StartAt(At(2024, 6, 1, 12, 0));
  PlayerPrefs::SetInt("life_count_key", 3);
  first.SetTimeWithLife();
  DataManage& back = StartAt(At(2024, 5, 31, 12, 0));
  EXPECT_EQ(back.GetTimeDaoJiShi(), 900);
  clock.AdvanceSeconds(900);
  back.GetTimeDaoJiShi();
  EXPECT_EQ(back.GetLifeCount(), 4) << "an interval run by the set-back clock";
  DataManage& right = StartAt(At(2024, 6, 1, 12, 20));
  right.GetTimeDaoJiShi();
  EXPECT_EQ(right.GetLifeCount(), 4) << "20 minutes really passed: one life, already paid";
  clock.Set(At(2024, 6, 1, 12, 30));
  right.GetTimeDaoJiShi();
  EXPECT_EQ(right.GetLifeCount(), 5);
}

// Two hours granted at 10:00; with ten minutes left the clock goes back, again and again, within
// one run and across starts.
TEST_F(RecordClockTest, AClockSetBackNeverLengthensAnUnlimitedPeriod) {
  DataManage& r = StartAt(At(2024, 6, 1, 10, 0));
  r.SetFullLifeEndDate(2);
  clock.Set(At(2024, 6, 1, 11, 50));
  ASSERT_EQ(r.TestJianLifeCount(), 600);
  clock.Set(At(2024, 6, 1, 9, 0));
  EXPECT_EQ(r.TestJianLifeCount(), 600) << "set back before the grant";
  clock.AdvanceSeconds(300);
  ASSERT_EQ(r.TestJianLifeCount(), 300);
  clock.Advance(-eng::TimeSpan::FromDays(1));
  EXPECT_EQ(r.TestJianLifeCount(), 300) << "and again";
  DataManage& later = StartAt(At(2024, 5, 20, 8, 0));
  EXPECT_EQ(later.TestJianLifeCount(), 300) << "a start with the clock set back further";
  clock.AdvanceSeconds(300);
  EXPECT_EQ(later.TestJianLifeCount(), 0);
  DataManage& right = StartAt(At(2024, 6, 1, 12, 0));
  EXPECT_EQ(right.TestJianLifeCount(), 0) << "put right, the period is over";
}

// A clock that moves on by a second at every reading.
class TickingClock final : public eng::Clock {
 public:
  explicit TickingClock(eng::DateTime t) : now_(t) {}
  eng::DateTime UtcNow() const override {
    const eng::DateTime t = now_;
    now_ = now_.AddSeconds(1);
    return t;
  }

 private:
  mutable eng::DateTime now_;
};

TEST_F(RecordClockTest, ASecondBetweenTwoReadingsStillTakesALife) {
  DataManage& r = StartAt(At(2024, 6, 1, 12, 0));
  TickingClock ticking(At(2024, 6, 1, 12, 0));
  eng::Clock::SetCurrent(&ticking);
  r.JianLifeCount();
  eng::Clock::SetCurrent(&clock);
  EXPECT_EQ(r.GetLifeCount(), 4);
}

TEST_F(RecordClockTest, AClockOutsideNineteenSeventyToNineNineNineNinePaysNoTimeReward) {
  struct Case {
    const char* name;
    eng::DateTime at;
  };
  LogCapture log;
  for (const Case c : {Case{"1816", At(1816, 3, 30)}, Case{"1969", At(1969, 12, 31, 23, 59, 59)},
                       Case{"past 9999", eng::DateTime::FromUnixSeconds(eng::DateTime::kMaxUnixSeconds + 86400)}}) {
    SCOPED_TRACE(c.name);
    PlayerPrefs::DeleteAll();
    DataManage& r = StartAt(At(2024, 6, 1, 12, 0));
    ASSERT_EQ(r.GetLoginCount(), -1);  // the first day
    PlayerPrefs::SetInt("life_count_key", 2);
    r.SetTimeWithLife();
    r.SetLifeByVideoTime();
    clock.Set(c.at);
    EXPECT_EQ(r.GetLoginCount(), -1) << "no daily gift";
    EXPECT_EQ(r.GetLoginCount0(), 0) << "and no day of the cycle used up";
    EXPECT_FALSE(PlayerPrefs::HasKey(c.at.ToLocalTime().DayText())) << "no day key of a broken clock";
    r.GetTimeDaoJiShi();
    EXPECT_EQ(r.GetLifeCount(), 2) << "no life";
    EXPECT_EQ(r.TestLifeByVideoTime(), 0) << "no video reward offered";
    EXPECT_FALSE(r.GetShowDiscountStore());
    clock.Set(At(2024, 6, 2, 12, 0));
    EXPECT_EQ(r.GetLoginCount(), 1) << "the right clock pays again";
    r.GetTimeDaoJiShi();
    EXPECT_EQ(r.GetLifeCount(), 5);
  }
  int said = 0;
  for (const std::string& line : log.lines) said += line.find("outside 1970..9999") != std::string::npos;
  EXPECT_EQ(said, 1) << "a broken clock is said once a run";
}

TEST_F(RecordClockTest, ADateOfABrokenClockInTheRecordGrantsNothing) {
  DataManage& r = StartAt(At(2024, 6, 1, 12, 0));
  PlayerPrefs::SetInt("life_count_key", 2);
  PlayerPrefs::SetString("life_time_key", "1816-03-30 00:00:00");
  PlayerPrefs::SetString("life_by_video_key", "1816-03-30 00:00:00");
  LogCapture log;
  EXPECT_EQ(r.GetTimeDaoJiShi(), 900);
  EXPECT_EQ(r.GetLifeCount(), 2) << "no two centuries of lives";
  EXPECT_EQ(r.TestLifeByVideoTime(), 0);
  EXPECT_TRUE(log.Contains("life_time_key"));
}

}  // namespace
