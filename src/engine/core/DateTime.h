#pragma once
// Wall-clock dates and times for daily rewards, timestamps in saves and the like, plus the
// engine-wide clock they are read from so tests can move time by hand.
//
// A DateTime is an instant (whole seconds since the Unix epoch) plus the calendar it is shown
// in: UTC, or the process's local time zone (TZ), where local time = UTC + the zone's offset at
// that instant. Values are kept within 0001-01-01 00:00:00 .. 9999-12-31 23:59:59 UTC;
// arithmetic that would leave that range stops at its ends.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

class TimeSpan {
 public:
  constexpr TimeSpan() = default;
  constexpr explicit TimeSpan(int64_t totalSeconds) : seconds_(totalSeconds) {}
  static TimeSpan FromDays(int64_t days);
  static TimeSpan FromHours(int64_t hours);
  static TimeSpan FromMinutes(int64_t minutes);
  static constexpr TimeSpan FromSeconds(int64_t seconds) { return TimeSpan(seconds); }

  constexpr int64_t AsSeconds() const { return seconds_; }

  // Components as in "d.hh:mm:ss"; all carry the sign of the span.
  constexpr int64_t Days() const { return seconds_ / 86400; }
  constexpr int Hours() const { return static_cast<int>(seconds_ / 3600 % 24); }
  constexpr int Minutes() const { return static_cast<int>(seconds_ / 60 % 60); }
  constexpr int Seconds() const { return static_cast<int>(seconds_ % 60); }

  constexpr double TotalDays() const { return static_cast<double>(seconds_) / 86400.0; }
  constexpr double TotalHours() const { return static_cast<double>(seconds_) / 3600.0; }
  constexpr double TotalMinutes() const { return static_cast<double>(seconds_) / 60.0; }
  constexpr double TotalSeconds() const { return static_cast<double>(seconds_); }

  // "[-][d.]hh:mm:ss", e.g. "1.02:03:04" or "00:05:00".
  std::string ToString() const;

  TimeSpan operator+(TimeSpan o) const;
  TimeSpan operator-(TimeSpan o) const;
  TimeSpan operator-() const;
  constexpr auto operator<=>(const TimeSpan&) const = default;

 private:
  int64_t seconds_ = 0;
};

enum class DateTimeKind : uint8_t { Utc, Local };

class DateTime {
 public:
  static constexpr int64_t kMinUnixSeconds = -62135596800;  // 0001-01-01 00:00:00 UTC
  static constexpr int64_t kMaxUnixSeconds = 253402300799;  // 9999-12-31 23:59:59 UTC

  constexpr DateTime() = default;  // 1970-01-01 00:00:00 UTC
  static DateTime FromUnixSeconds(int64_t seconds, DateTimeKind kind = DateTimeKind::Utc);
  // The fields are a wall-clock reading in `kind`; nullopt when they name no real date.
  static std::optional<DateTime> FromCalendar(int year, int month, int day, int hour = 0, int minute = 0,
                                              int second = 0, DateTimeKind kind = DateTimeKind::Utc);

  // Read through Clock::Current().
  static DateTime UtcNow();
  static DateTime Now();

  // Reads exactly "yyyy-MM-dd HH:mm:ss" (years 0001..9999) as a wall-clock reading in `kind`.
  // The text carries no zone, so the caller says which calendar it was written in; UTC is the
  // default because UTC text always reads back to the same second, whereas local text is
  // ambiguous in the hour a daylight-saving change repeats (the earlier instant is taken) and
  // a time skipped by the change is read with the offset from before it.
  static std::optional<DateTime> Parse(std::string_view text, DateTimeKind kind = DateTimeKind::Utc);

  constexpr int64_t UnixSeconds() const { return seconds_; }
  // A reading a working clock can give: 1970-01-01 00:00:00 up to the last second before the
  // range's end (any later reading is clamped onto that end, so it is not a date at all). A
  // clock outside it has lost its setting, and time rewards must not be paid by it.
  constexpr bool IsPlausibleClockReading() const { return seconds_ >= 0 && seconds_ < kMaxUnixSeconds; }
  constexpr DateTimeKind Kind() const { return kind_; }
  constexpr bool IsUtc() const { return kind_ == DateTimeKind::Utc; }
  DateTime ToUniversalTime() const { return FromUnixSeconds(seconds_, DateTimeKind::Utc); }
  DateTime ToLocalTime() const { return FromUnixSeconds(seconds_, DateTimeKind::Local); }
  int64_t UtcOffsetSeconds() const;  // 0 for UTC values

  int Year() const;
  int Month() const;      // 1..12
  int Day() const;        // 1..31
  int Hour() const;       // 0..23
  int Minute() const;     // 0..59
  int Second() const;     // 0..59
  int DayOfWeek() const;  // 0 = Sunday .. 6 = Saturday
  DateTime Date() const;  // the first second of this calendar day

  // AddDays moves the calendar date and keeps the time of day, so for local values a day across
  // a daylight-saving change is 23 or 25 hours long. The others add elapsed time.
  DateTime AddDays(int64_t days) const;
  DateTime AddHours(int64_t hours) const;
  DateTime AddMinutes(int64_t minutes) const;
  DateTime AddSeconds(int64_t seconds) const;
  DateTime operator+(TimeSpan span) const { return AddSeconds(span.AsSeconds()); }
  DateTime operator-(TimeSpan span) const { return *this + (-span); }
  TimeSpan operator-(DateTime other) const { return TimeSpan(seconds_ - other.seconds_); }

  std::string ToString() const;  // "yyyy-MM-dd HH:mm:ss"
  std::string DayText() const;   // "yyyy-MM-dd"

  // Ordered by instant; the same instant in UTC and local time are different values.
  constexpr auto operator<=>(const DateTime&) const = default;

 private:
  constexpr DateTime(int64_t seconds, DateTimeKind kind) : seconds_(seconds), kind_(kind) {}

  int64_t seconds_ = 0;
  DateTimeKind kind_ = DateTimeKind::Utc;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual DateTime UtcNow() const = 0;
  virtual DateTime Now() const { return UtcNow().ToLocalTime(); }

  // The clock the whole engine reads. SetCurrent does not take ownership: the clock must outlive
  // its turn as current. nullptr restores the system clock.
  static Clock& Current();
  static void SetCurrent(Clock* clock);
};

class SystemClock final : public Clock {
 public:
  // Read in whole seconds: a count of nanoseconds since 1970 runs out in 2262 and would wrap
  // round to the 1600s.
  DateTime UtcNow() const override;
};

// Time that moves only when told to, for tests.
class ManualClock final : public Clock {
 public:
  explicit ManualClock(DateTime start = DateTime::FromUnixSeconds(1704067200))  // 2024-01-01
      : now_(start.ToUniversalTime()) {}
  DateTime UtcNow() const override { return now_; }
  void Set(DateTime t) { now_ = t.ToUniversalTime(); }
  void Advance(TimeSpan span) { now_ = now_ + span; }
  void AdvanceSeconds(int64_t seconds) { now_ = now_.AddSeconds(seconds); }
  void AdvanceDays(int64_t days) { now_ = now_.AddDays(days); }

 private:
  DateTime now_;
};

}  // namespace eng
