// Lives and their timers on a fake clock: losing and regaining lives, unlimited periods, the
// wait between video rewards, and a device clock set back.

#include <gtest/gtest.h>

#include <string>

#include "engine/backend/headless/TestWorld.h"
#include "engine/core/DateTime.h"
#include "engine/store/PlayerPrefs.h"
#include "game/record_fixture.h"
#include "player/DataManage.h"

namespace {

using eng::PlayerPrefs;
using game::DataManage;

// Checks the timers of the player record against a clock that moves only through Wait or a direct
// change. The record saves points in time as text and compares them with the clock when it is
// asked, so a test moves the clock first and then calls a getter to see the effect. Each test
// starts from an emptied store at 09:30:00, which lets the expected texts be written out in full.
class LivesTest : public recordtest::RecordFixture {
 protected:
  void SetUp() override {
    // The base goes first: it empties the store and installs the clock. The date is set before
    // Create, so the record is made under the same time the tests count from.
    RecordFixture::SetUp();
    clock.Set(recordtest::At(2024, 5, 20, 9, 30, 0));
    r = DataManage::Create();
  }
  void Wait(int64_t seconds) { clock.AdvanceSeconds(seconds); }
  // The fallback tells a key that was never written from one stored as an empty text, which is how
  // an ended unlimited period looks.
  std::string Stored(const char* key) const { return PlayerPrefs::GetString(key, "(none)"); }

  eng::TestWorld world;
  DataManage* r = nullptr;
};

TEST_F(LivesTest, ALostLifeComesBackAfter900Seconds) {
  r->JianLifeCount();
  EXPECT_EQ(r->GetLifeCount(), 4);
  EXPECT_EQ(Stored("life_time_key"), "2024-05-20 09:30:00") << "losing from full starts the interval";
  EXPECT_EQ(r->GetTimeDaoJiShi(), 900) << "the full wait, not 00:00, in the first second";
  struct Step {
    int wait, want, lives;
  };
  // The waits add up to 1, 599, 899 and 900 s. The last one fills the lives to five, so no
  // countdown is left and the result is 0.
  for (const Step s : {Step{1, 899, 4}, Step{598, 301, 4}, Step{300, 1, 4}, Step{1, 0, 5}}) {
    Wait(s.wait);
    EXPECT_EQ(r->GetTimeDaoJiShi(), s.want);
    EXPECT_EQ(r->GetLifeCount(), s.lives);
  }
}

TEST_F(LivesTest, TwoLivesAnd2000SecondsGiveTwoLivesAndA200SecondRemainder) {
  PlayerPrefs::SetInt("life_count_key", 2);
  r->SetTimeWithLife();
  Wait(2000);
  // 2000 s hold two intervals of 900 and 200 s more. The call that credits the two lives returns
  // those 200 s already passed, not the 700 s still to wait; the next call counts from the
  // restarted interval.
  EXPECT_EQ(r->GetTimeDaoJiShi(), 200);
  EXPECT_EQ(r->GetLifeCount(), 4);
  EXPECT_EQ(r->GetTimeWithLife(), clock.UtcNow()) << "the interval restarts, the remainder is dropped";
  EXPECT_EQ(r->GetTimeDaoJiShi(), 900);
  Wait(100000);
  // Called for its effect: it credits the lives that GetLifeCount then reads. 100000 s would be
  // worth 111 of them.
  r->GetTimeDaoJiShi();
  EXPECT_EQ(r->GetLifeCount(), 5) << "never more than five";
}

TEST_F(LivesTest, LosingAndAddingLives) {
  struct Case {
    const char* what;
    int start;
    bool unlimited;
    bool add;  // AddLifeCount, else JianLifeCount
    int want;
    bool restarts;
  };
  for (const Case c : {
           Case{"lose from 5", 5, false, false, 4, true},
           Case{"lose from 3", 3, false, false, 2, false},
           Case{"lose at 0", 0, false, false, 0, false},
           Case{"lose while unlimited", 3, true, false, 3, false},
           Case{"add at 5", 5, false, true, 5, false},
           Case{"add at 3", 3, false, true, 4, true},
       }) {
    SCOPED_TRACE(c.what);
    // Also removes the unlimited period that an earlier case left in the store.
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt("life_count_key", c.start);
    // Half an hour before the clock, so two lives are due. The wanted counts still differ from the
    // start by one at most: neither changing nor reading the count credits them.
    PlayerPrefs::SetString("life_time_key", "2024-05-20 09:00:00");
    if (c.unlimited) r->SetFullLifeEndDate(1);
    if (c.add)
      r->AddLifeCount();
    else
      r->JianLifeCount();
    EXPECT_EQ(r->GetLifeCount(), c.want);
    EXPECT_EQ(Stored("life_time_key"), c.restarts ? "2024-05-20 09:30:00" : "2024-05-20 09:00:00");
  }
}

TEST_F(LivesTest, UnlimitedPeriodsAddUpAndEnd) {
  EXPECT_EQ(r->TestJianLifeCount(), 0);
  r->SetFullLifeEndDate(2);
  EXPECT_EQ(r->TestJianLifeCount(), 7200);
  r->SetFullLifeEndDate(2);
  EXPECT_EQ(r->TestJianLifeCount(), 14400) << "a running period is lengthened from its end";
  EXPECT_EQ(Stored("full_life_end_date_key"), "2024-05-20 13:30:00");
  Wait(14399);
  EXPECT_EQ(r->TestJianLifeCount(), 1);
  Wait(1);
  EXPECT_EQ(r->TestJianLifeCount(), 0);
  EXPECT_EQ(Stored("full_life_end_date_key"), "") << "an ended period is cleared";
  // The old period ended at 13:30 and it is now 14:30, so counting from the old end would give an
  // hour less.
  Wait(3600);
  r->SetFullLifeEndDate(72);
  EXPECT_EQ(r->TestJianLifeCount(), 72 * 3600) << "a new period starts now, not at the old end";
  r->SetFullLifeEndDate(999);
  Wait(int64_t{10} * 365 * 86400);
  EXPECT_EQ(r->TestJianLifeCount(), 99999) << "for ever";
  r->JianLifeCount();
  EXPECT_EQ(r->GetLifeCount(), 5);
}

TEST_F(LivesTest, AnExpiredPeriodNotYetClearedIsNotLengthenedFromThePast) {
  r->SetFullLifeEndDate(1);
  Wait(5 * 3600);  // ended four hours ago; nothing has looked at it since
  // The first period ended at 10:30 and it is 14:30. Two hours added to the old end would give
  // 12:30, already past, and the player would get nothing.
  r->SetFullLifeEndDate(2);
  EXPECT_EQ(r->TestJianLifeCount(), 7200);
}

TEST_F(LivesTest, TheWaitSinceTheLastVideoReward) {
  // Above both waits, so a player who never had the reward can be offered it at once.
  EXPECT_EQ(r->TestLifeByVideoTime(), 99999) << "never granted";
  r->SetLifeByVideoTime();
  struct Step {
    int wait, want;
    bool livesDialogOffers, gameOffers;  // above 300 s and above 1200 s
  };
  // The waits add up to 0, 300, 301, 1200 and 1201 s. Both limits are exclusive: at exactly 300 or
  // 1200 s nothing is offered yet.
  for (const Step s : {Step{0, 0, false, false}, Step{300, 300, false, false}, Step{1, 301, true, false},
                       Step{899, 1200, true, false}, Step{1, 1201, true, true}}) {
    Wait(s.wait);
    const int t = r->TestLifeByVideoTime();
    EXPECT_EQ(t, s.want);
    EXPECT_EQ(t > DataManage::m_LifeVideoWaitSec, s.livesDialogOffers);
    EXPECT_EQ(t > DataManage::m_GameVideoGiftWaitSec, s.gameOffers);
  }
}

// The device clock set back: no timer runs negative or longer than it can.
TEST_F(LivesTest, AClockSetBackRestartsTheTimersAtNow) {
  PlayerPrefs::SetInt("life_count_key", 3);
  r->SetTimeWithLife();
  r->SetLifeByVideoTime();
  r->SetFullLifeEndDate(2);
  Wait(600);
  clock.Advance(-eng::TimeSpan::FromDays(3));

  // Each timer is read once before the next Wait, so all three restart at the same moment and the
  // later figures can be counted from there.
  EXPECT_EQ(r->GetTimeDaoJiShi(), 900) << "not a countdown of three days";
  EXPECT_EQ(r->GetLifeCount(), 3);
  EXPECT_EQ(r->GetTimeWithLife(), clock.UtcNow());
  EXPECT_EQ(r->TestLifeByVideoTime(), 0) << "not negative";
  EXPECT_EQ(r->TestJianLifeCount(), 7200) << "the period as granted, restarted now; not three days more";

  Wait(900);
  EXPECT_EQ(r->GetTimeDaoJiShi(), 0);
  EXPECT_EQ(r->GetLifeCount(), 4) << "regeneration goes on from the new start";
  EXPECT_EQ(r->TestLifeByVideoTime(), 900);
  // 7200 - 900 s; the hour added next makes it 9900.
  EXPECT_EQ(r->TestJianLifeCount(), 6300);
  r->SetFullLifeEndDate(1);
  EXPECT_EQ(r->TestJianLifeCount(), 9900);
  Wait(9900);
  EXPECT_EQ(r->TestJianLifeCount(), 0);
}

}  // namespace
