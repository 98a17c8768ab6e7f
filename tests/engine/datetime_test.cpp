#include "engine/core/DateTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <random>
#include <string>

namespace {

using eng::Clock;
using eng::DateTime;
using eng::DateTimeKind;
using eng::ManualClock;
using eng::TimeSpan;

// Switches the process time zone for one test. POSIX TZ strings carry their own rules, so the
// tests do not depend on the zone database being installed.
class ZoneGuard {
 public:
  explicit ZoneGuard(const char* tz) {
    // The old value is copied into a string because the pointer from getenv may go stale once
    // setenv changes the variable.
    if (const char* old = std::getenv("TZ")) old_ = old;
    setenv("TZ", tz, 1);
    // setenv alone changes only the environment; tzset makes the C library read the new TZ.
    tzset();
  }
  ~ZoneGuard() {
    if (old_) {
      setenv("TZ", old_->c_str(), 1);
    } else {
      // An unset TZ means the system's default zone, which is not the same as an empty one, so a
      // variable that was absent is removed again.
      unsetenv("TZ");
    }
    tzset();
  }
  // A copy would put the old zone back a second time, at the end of its own life, and could undo a
  // guard still in use.
  ZoneGuard(const ZoneGuard&) = delete;
  ZoneGuard& operator=(const ZoneGuard&) = delete;

 private:
  std::optional<std::string> old_;
};

// The 5 counts hours west of Greenwich, so winter is UTC-5 and summer UTC-4. M3.2.0 is the second
// Sunday of March and M11.1.0 the first Sunday of November.
constexpr const char* kNewYork = "EST5EDT,M3.2.0,M11.1.0";  // DST 2024-03-10 02:00 .. 2024-11-03 02:00

// A mistyped text makes value() throw, which fails the test instead of letting it go on with a
// wrong instant.
DateTime Utc(std::string_view text) { return DateTime::Parse(text).value(); }
DateTime Local(std::string_view text) { return DateTime::Parse(text, DateTimeKind::Local).value(); }

TEST(DateTime, UtcCalendarFieldsOfKnownInstants) {
  struct Case {
    int64_t unix;
    const char* text;
    int dayOfWeek;
  };
  // Weekdays count from Sunday as 0, so Thursday 1970-01-01 is 4. The -1 row needs division that
  // rounds down: one second before the epoch belongs to the previous day. 2000 is a leap year
  // because 400 divides it.
  const Case cases[] = {
      {0, "1970-01-01 00:00:00", 4},
      {-1, "1969-12-31 23:59:59", 3},
      {951782400, "2000-02-29 00:00:00", 2},
      {1709251199, "2024-02-29 23:59:59", 4},
      {4102444800, "2100-01-01 00:00:00", 5},
      {DateTime::kMinUnixSeconds, "0001-01-01 00:00:00", 1},
      {DateTime::kMaxUnixSeconds, "9999-12-31 23:59:59", 5},
  };
  for (const Case& c : cases) {
    const DateTime t = DateTime::FromUnixSeconds(c.unix);
    EXPECT_EQ(t.ToString(), c.text) << c.unix;
    EXPECT_EQ(t.DayOfWeek(), c.dayOfWeek) << c.text;
    EXPECT_EQ(DateTime::Parse(c.text), t) << c.text;
  }
  const DateTime leap = Utc("2024-02-29 13:14:15");
  EXPECT_EQ(leap.Year(), 2024);
  EXPECT_EQ(leap.Month(), 2);
  EXPECT_EQ(leap.Day(), 29);
  EXPECT_EQ(leap.Hour(), 13);
  EXPECT_EQ(leap.Minute(), 14);
  EXPECT_EQ(leap.Second(), 15);
  EXPECT_EQ(leap.DayText(), "2024-02-29");
}

// The calendar arithmetic is our own; the C library's gmtime_r is the reference.
TEST(DateTime, UtcFieldsAgreeWithGmtimeAndTextReadsBack) {
  // The fixed seed gives the same instants on every run, so a failure can be repeated.
  std::mt19937_64 gen(1);
  for (int i = 0; i < 20000; ++i) {
    // The remainder is taken while the number is unsigned, so it lies in 0 to 19999999999; the
    // shift then gives instants from 1811 to 2445, on both sides of the epoch.
    const int64_t unix = static_cast<int64_t>(gen() % 20000000000ull) - 5000000000;
    const DateTime t = DateTime::FromUnixSeconds(unix);
    const auto tt = static_cast<std::time_t>(unix);
    std::tm tm{};
    ASSERT_TRUE(gmtime_r(&tt, &tm));
    // struct tm counts years from 1900 and months from 0, hence the two corrections; its weekday
    // already starts at Sunday as 0.
    ASSERT_EQ(t.Year(), tm.tm_year + 1900) << unix;
    ASSERT_EQ(t.Month(), tm.tm_mon + 1) << unix;
    ASSERT_EQ(t.Day(), tm.tm_mday) << unix;
    ASSERT_EQ(t.Hour(), tm.tm_hour) << unix;
    ASSERT_EQ(t.Minute(), tm.tm_min) << unix;
    ASSERT_EQ(t.Second(), tm.tm_sec) << unix;
    ASSERT_EQ(t.DayOfWeek(), tm.tm_wday) << unix;
    ASSERT_EQ(DateTime::Parse(t.ToString()), t) << t.ToString();
  }
}

TEST(DateTime, ParseRejectsMalformedText) {
  // Several entries are 19 characters long, as a valid text is, so a length check alone would pass
  // them: the one with month "1" makes up its length with a trailing space, and the signed ones
  // with a sign that common number parsers accept.
  const std::string bad[] = {
      "",
      "2024-01-01",
      "2024-01-01 00:00",
      "2024-01-01 00:00:00 ",
      " 2024-01-01 00:00:00",
      "2024-01-01T00:00:00",
      "2024/01/01 00:00:00",
      "2024-1-01 00:00:00 ",
      "24-01-01 00:00:00",
      "+024-01-01 00:00:00",
      "-024-01-01 00:00:00",
      "2024-01-01 -1:00:00",
      "2024-01-01 00:00:0x",
      "abcd-ef-gh ij:kl:mn",
      "0000-01-01 00:00:00",
      "2024-00-10 00:00:00",
      "2024-13-01 00:00:00",
      "2024-01-00 00:00:00",
      "2024-01-32 00:00:00",
      "2023-02-29 00:00:00",
      "2100-02-29 00:00:00",
      "2024-04-31 00:00:00",
      "2024-01-01 24:00:00",
      "2024-01-01 23:60:00",
      "2024-01-01 23:59:60",
      "99999-01-01 00:00:00",
      std::string("2024-01-01\0000:00:00", 19),
      std::string(19, '\0'),
      std::string(100000, '9'),
  };
  for (const std::string& text : bad) {
    // The message shows at most 40 characters, since one entry is 100000 digits long.
    EXPECT_EQ(DateTime::Parse(text), std::nullopt) << '"' << text.substr(0, 40) << '"';
    EXPECT_EQ(DateTime::Parse(text, DateTimeKind::Local), std::nullopt) << '"' << text.substr(0, 40) << '"';
  }
}

// Every single-byte change of a valid text either is refused or names the instant it spells.
TEST(DateTime, ParseSurvivesEveryOneByteMutation) {
  // A leap day makes the year matter as well: a last year digit of 0 gives 2020-02-29, which must
  // print back unchanged, while 3 gives 2023-02-29, which does not exist.
  const std::string valid = "2024-02-29 23:59:59";
  for (size_t pos = 0; pos < valid.size(); ++pos) {
    // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
    // not end.
    for (int byte = 0; byte < 256; ++byte) {
      std::string text = valid;
      text[pos] = static_cast<char>(byte);
      if (const auto t = DateTime::Parse(text)) {
        EXPECT_EQ(t->ToString(), text);
      }
    }
  }
}

TEST(DateTime, LocalTimeIsUtcPlusTheZoneOffset) {
  struct Case {
    const char* tz;
    int64_t offset;
    const char* localText;  // of 2024-06-30 22:30:00 UTC
  };
  // POSIX offsets are positive to the west, so XST-3 is three hours ahead of UTC and YST+5:30 is
  // behind: 22:30 less 5:30 reads 17:00. ZST-14 carries the reading into the next day and month.
  const Case cases[] = {
      {"UTC0", 0, "2024-06-30 22:30:00"},
      {"XST-3", 3 * 3600, "2024-07-01 01:30:00"},
      {"YST+5:30", -(5 * 3600 + 1800), "2024-06-30 17:00:00"},
      {"ZST-14", 14 * 3600, "2024-07-01 12:30:00"},
      {kNewYork, -4 * 3600, "2024-06-30 18:30:00"},
  };
  const DateTime utc = Utc("2024-06-30 22:30:00");
  for (const Case& c : cases) {
    // Declared inside the loop, so each pass puts the old zone back before the next one sets its
    // own.
    ZoneGuard zone(c.tz);
    const DateTime local = utc.ToLocalTime();
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);
    EXPECT_EQ(local.UnixSeconds(), utc.UnixSeconds()) << c.tz;
    EXPECT_EQ(local.UtcOffsetSeconds(), c.offset) << c.tz;
    EXPECT_EQ(local.ToString(), c.localText) << c.tz;
    EXPECT_EQ(local.DayText(), std::string(c.localText, 10)) << c.tz;
    EXPECT_EQ(DateTime::Parse(c.localText, DateTimeKind::Local), local) << c.tz;
    // Subtraction compares the instants, not the clock readings, so the same moment in two kinds
    // differs by zero.
    EXPECT_EQ(local - utc, TimeSpan()) << c.tz;
  }
}

TEST(DateTime, LocalTextReadsBackThroughDaylightSavingChanges) {
  ZoneGuard zone(kNewYork);
  const DateTime start = Utc("2024-01-01 00:00:00").ToLocalTime();
  for (int hour = 0; hour < 366 * 24; ++hour) {
    // Hours are added to the instant, so the passes step evenly through the whole leap year and
    // both changes. The reading 01:30 on 3 November comes up twice, at 05:30 and 06:30 UTC.
    const DateTime t = start.AddHours(hour).AddMinutes(30);
    const auto back = DateTime::Parse(t.ToString(), DateTimeKind::Local);
    ASSERT_TRUE(back) << t.ToString();
    if (t.ToString() == "2024-11-03 01:30:00") {
      // The repeated hour: the text names two instants and reads back as the earlier (EDT).
      EXPECT_EQ(back->ToUniversalTime().ToString(), "2024-11-03 05:30:00");
    } else {
      ASSERT_EQ(*back, t) << t.ToString();
    }
  }
  // A reading the spring change skips is taken with the offset from before the change.
  EXPECT_EQ(Local("2024-03-10 02:30:00").ToString(), "2024-03-10 03:30:00");
}

TEST(DateTime, AddDaysKeepsTheLocalTimeOfDayAcrossDaylightSaving) {
  ZoneGuard zone(kNewYork);
  const DateTime evening = Local("2024-03-09 23:30:00");
  // A day keeps the clock reading, not the length: 23:30 EST is 04:30 UTC and the next 23:30, in
  // EDT, is 03:30 UTC, 23 hours later. Adding 24 hours instead lands on 00:30.
  EXPECT_EQ(evening.AddDays(1).ToString(), "2024-03-10 23:30:00");
  EXPECT_EQ((evening.AddDays(1) - evening).TotalHours(), 23.0);
  EXPECT_EQ(evening.AddHours(24).ToString(), "2024-03-11 00:30:00");
  const DateTime autumn = Local("2024-11-02 12:00:00");
  EXPECT_EQ((autumn.AddDays(1) - autumn).TotalHours(), 25.0);
  EXPECT_EQ(autumn.AddDays(-1).ToString(), "2024-11-01 12:00:00");
  // Midnight has its own offset, EST, although the afternoon is in EDT. Taking 15:45:10 off the
  // instant would give 23:00 on the day before.
  EXPECT_EQ(Local("2024-03-10 15:45:10").Date().ToString(), "2024-03-10 00:00:00");
}

TEST(DateTime, UtcArithmetic) {
  const DateTime t = Utc("2024-12-31 23:59:30");
  EXPECT_EQ(t.AddSeconds(45).ToString(), "2025-01-01 00:00:15");
  EXPECT_EQ(t.AddMinutes(-60).ToString(), "2024-12-31 22:59:30");
  EXPECT_EQ(t.AddHours(25).ToString(), "2025-01-02 00:59:30");
  EXPECT_EQ(t.AddDays(60).ToString(), "2025-03-01 23:59:30");
  // 2024 has 366 days, so going back that many lands on the same date a year earlier.
  EXPECT_EQ(t.AddDays(-366).ToString(), "2023-12-31 23:59:30");
  EXPECT_EQ((t + TimeSpan::FromMinutes(2)).ToString(), "2025-01-01 00:01:30");
  EXPECT_EQ((t - TimeSpan::FromDays(1)).ToString(), "2024-12-30 23:59:30");
  EXPECT_EQ(t.Date().ToString(), "2024-12-31 00:00:00");
  EXPECT_EQ((t.AddDays(3) - t).Days(), 3);
  EXPECT_LT(t, t.AddSeconds(1));
}

TEST(DateTime, ArithmeticStopsAtTheEndsOfTheRange) {
  const DateTime max = DateTime::FromUnixSeconds(DateTime::kMaxUnixSeconds);
  const DateTime min = DateTime::FromUnixSeconds(DateTime::kMinUnixSeconds);
  EXPECT_EQ(max.AddSeconds(1), max);
  // This many days does not fit in 64-bit seconds, so the multiplication must saturate before the
  // result is held to the range; a wrapped product could land anywhere.
  EXPECT_EQ(max.AddDays(INT64_MAX), max);
  EXPECT_EQ(min.AddDays(INT64_MIN), min);
  EXPECT_EQ(min.AddHours(-INT64_MAX), min);
  EXPECT_EQ(max + TimeSpan(INT64_MAX), max);
  EXPECT_EQ(min - TimeSpan(INT64_MAX), min);
  EXPECT_EQ(DateTime::FromUnixSeconds(INT64_MIN), min);
  EXPECT_EQ((max - min).AsSeconds(), DateTime::kMaxUnixSeconds - DateTime::kMinUnixSeconds);
  // Fourteen hours ahead, the last instant reads as a time in the year 10000, so local day
  // arithmetic must hold the instant to the range even where the local reading leaves it.
  ZoneGuard zone("ZST-14");
  EXPECT_EQ(max.ToLocalTime().AddDays(INT64_MAX).UnixSeconds(), DateTime::kMaxUnixSeconds);
  EXPECT_EQ(min.ToLocalTime().AddDays(INT64_MIN).UnixSeconds(), DateTime::kMinUnixSeconds);
}

TEST(TimeSpan, ComponentsTotalsAndText) {
  struct Case {
    int64_t seconds;
    int64_t days;
    int hours, minutes, secs;
    const char* text;
  };
  // Each part is cut towards zero and takes the sign of the whole. At -30 seconds the day count is
  // 0, so the minus in the text cannot come from the days. INT64_MIN has a magnitude that int64_t
  // cannot hold, so plain negation would overflow while printing it.
  const Case cases[] = {
      {0, 0, 0, 0, 0, "00:00:00"},
      {59, 0, 0, 0, 59, "00:00:59"},
      {86399, 0, 23, 59, 59, "23:59:59"},
      {86400, 1, 0, 0, 0, "1.00:00:00"},
      {90061, 1, 1, 1, 1, "1.01:01:01"},
      {-90061, -1, -1, -1, -1, "-1.01:01:01"},
      {-30, 0, 0, 0, -30, "-00:00:30"},
      {INT64_MIN, -106751991167300, -15, -30, -8, "-106751991167300.15:30:08"},
  };
  for (const Case& c : cases) {
    const TimeSpan s(c.seconds);
    EXPECT_EQ(s.Days(), c.days) << c.seconds;
    EXPECT_EQ(s.Hours(), c.hours) << c.seconds;
    EXPECT_EQ(s.Minutes(), c.minutes) << c.seconds;
    EXPECT_EQ(s.Seconds(), c.secs) << c.seconds;
    EXPECT_EQ(s.ToString(), c.text) << c.seconds;
  }
  const TimeSpan ninetyMinutes = TimeSpan::FromMinutes(90);
  EXPECT_DOUBLE_EQ(ninetyMinutes.TotalHours(), 1.5);
  EXPECT_DOUBLE_EQ(ninetyMinutes.TotalMinutes(), 90);
  EXPECT_DOUBLE_EQ(ninetyMinutes.TotalSeconds(), 5400);
  EXPECT_DOUBLE_EQ(TimeSpan::FromHours(36).TotalDays(), 1.5);
  EXPECT_EQ(TimeSpan::FromDays(INT64_MAX), TimeSpan(INT64_MAX));
  // The true result is one more than INT64_MAX, so negation stops at the largest span.
  EXPECT_EQ(-TimeSpan(INT64_MIN), TimeSpan(INT64_MAX));
  EXPECT_EQ(TimeSpan(1) - TimeSpan(INT64_MIN), TimeSpan(INT64_MAX));
}

class ClockTest : public ::testing::Test {
 protected:
  // The clock is used by address and is a member of this fixture, so it must be detached before
  // the fixture is destroyed. TearDown also runs when a test body stops at a failed assertion.
  void TearDown() override { Clock::SetCurrent(nullptr); }
  ManualClock clock{Utc("2024-05-01 09:00:00")};
};

TEST_F(ClockTest, ManualClockDrivesDateTimeNow) {
  Clock::SetCurrent(&clock);
  EXPECT_EQ(DateTime::UtcNow(), Utc("2024-05-01 09:00:00"));
  EXPECT_TRUE(DateTime::UtcNow().IsUtc());

  clock.AdvanceDays(1);
  EXPECT_EQ(DateTime::UtcNow().ToString(), "2024-05-02 09:00:00");
  // A negative amount moves the clock back.
  clock.AdvanceSeconds(-3600);
  EXPECT_EQ(DateTime::UtcNow().ToString(), "2024-05-02 08:00:00");
  clock.Advance(TimeSpan::FromMinutes(15));
  EXPECT_EQ(DateTime::UtcNow().ToString(), "2024-05-02 08:15:00");
  clock.Set(Utc("2030-01-01 00:00:00"));
  EXPECT_EQ(DateTime::UtcNow().ToString(), "2030-01-01 00:00:00");

  ZoneGuard zone("XST-3");
  EXPECT_EQ(DateTime::Now().Kind(), DateTimeKind::Local);
  EXPECT_EQ(DateTime::Now().ToString(), "2030-01-01 03:00:00");
  EXPECT_EQ(DateTime::Now().UnixSeconds(), DateTime::UtcNow().UnixSeconds());
}

TEST_F(ClockTest, ANewDayArrivesAtLocalMidnight) {
  ZoneGuard zone("XST-3");
  // Parsed after the guard is set, so the text means UTC+3 and the instant is 20:59:59 UTC. One
  // second later the local day changes while the UTC day does not.
  clock.Set(Local("2024-05-01 23:59:59"));
  Clock::SetCurrent(&clock);
  const std::string today = DateTime::Now().DayText();
  clock.AdvanceSeconds(1);
  EXPECT_EQ(today, "2024-05-01");
  EXPECT_EQ(DateTime::Now().DayText(), "2024-05-02");
  EXPECT_EQ(DateTime::UtcNow().DayText(), "2024-05-01");
}

// A working clock reads 1970 to 9999; the end of the range is where any later reading lands.
TEST(DateTime, APlausibleClockReadingLiesInNineteenSeventyToNineNineNineNine) {
  struct Case {
    int64_t seconds;
    bool plausible;
  };
  for (const Case c : {Case{-1, false}, Case{0, true}, Case{int64_t{1} << 33, true},  // 2242
                       Case{9224000000, true},                                         // 2262, past ns
                       Case{DateTime::kMaxUnixSeconds - 1, true}, Case{DateTime::kMaxUnixSeconds, false},
                       Case{INT64_MAX, false}, Case{DateTime::kMinUnixSeconds, false}}) {
    EXPECT_EQ(DateTime::FromUnixSeconds(c.seconds).IsPlausibleClockReading(), c.plausible) << c.seconds;
  }
  EXPECT_EQ(DateTime::FromUnixSeconds(9224000000).Year(), 2262) << "no wrap past the nanosecond count";
}

TEST_F(ClockTest, NullRestoresTheSystemClock) {
  Clock::SetCurrent(&clock);
  EXPECT_EQ(&Clock::Current(), &clock);
  Clock::SetCurrent(nullptr);
  EXPECT_NE(&Clock::Current(), &clock);
  const int64_t system = static_cast<int64_t>(std::time(nullptr));
  // The two clocks are read one after the other, so a few seconds of difference are allowed.
  EXPECT_NEAR(static_cast<double>(DateTime::UtcNow().UnixSeconds()), static_cast<double>(system), 5.0);
}

}  // namespace
