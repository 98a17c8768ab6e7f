#include "engine/core/DateTime.h"

#include <atomic>
#include <cstdio>
#include <ctime>

namespace eng {
namespace {

constexpr int64_t kSecondsPerDay = 86400;

// A sum overflows only when both operands have the same sign, so the sign of b alone tells which
// end was passed.
int64_t SatAdd(int64_t a, int64_t b) {
  int64_t r;
  if (__builtin_add_overflow(a, b, &r)) return b > 0 ? INT64_MAX : INT64_MIN;
  return r;
}

// A difference overflows upward only when b is negative: 0 - INT64_MIN gives INT64_MAX, which is
// how negating the smallest TimeSpan stays defined.
int64_t SatSub(int64_t a, int64_t b) {
  int64_t r;
  if (__builtin_sub_overflow(a, b, &r)) return b < 0 ? INT64_MAX : INT64_MIN;
  return r;
}

int64_t SatMul(int64_t a, int64_t b) {
  int64_t r;
  if (__builtin_mul_overflow(a, b, &r)) return (a < 0) != (b < 0) ? INT64_MIN : INT64_MAX;
  return r;
}

int64_t ClampToRange(int64_t seconds) {
  if (seconds < DateTime::kMinUnixSeconds) return DateTime::kMinUnixSeconds;
  if (seconds > DateTime::kMaxUnixSeconds) return DateTime::kMaxUnixSeconds;
  return seconds;
}

// Rounds down where plain division rounds toward zero: second -1 falls in day -1, not day 0, which
// keeps times before 1970 on the right date.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Proleptic Gregorian calendar arithmetic (H. Hinnant's civil-day algorithms). Done by hand
// instead of gmtime_r so that every representable value has fields and nothing can fail.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, so a leap day comes last and the month lengths before it follow
  // one formula. January and February belong to the year before.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // A 400-year era has 146097 days, and 719468 is the day number of 1970-01-01 counted from
  // 0000-03-01. For that date era is 4, yoe 369 and doy 306, so doe is 135080 and 584388 + 135080
  // - 719468 gives 0.
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

struct Fields {
  int year, month, day, hour, minute, second;
};

Fields FieldsOfNaive(int64_t naive) {
  Fields f{};
  const int64_t days = FloorDiv(naive, kSecondsPerDay);
  // Because the day was rounded down, this is 0..86399 for negative input too.
  const int64_t sod = naive - days * kSecondsPerDay;
  f.hour = static_cast<int>(sod / 3600);
  f.minute = static_cast<int>(sod / 60 % 60);
  f.second = static_cast<int>(sod % 60);

  const int64_t z = days + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  // Takes the leap days out before dividing by 365, giving 0..399. Without the last term the era's
  // final day, 146096, would come out as year 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  f.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  f.month = static_cast<int>(m);
  f.year = static_cast<int>(static_cast<int64_t>(yoe) + era * 400 + (m <= 2));
  return f;
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // m must be 1..12, since it indexes the table unchecked.
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// Seconds the process's time zone is ahead of UTC at instant t.
int64_t LocalOffsetAt(int64_t t) {
  const auto tt = static_cast<std::time_t>(t);
  std::tm tm{};
  if (!localtime_r(&tt, &tm)) return 0;
  // Counting the local reading as if it were UTC and taking t away leaves the offset, such as 3600
  // for a zone one hour ahead.
  const int64_t local = DaysFromCivil(int64_t{tm.tm_year} + 1900, static_cast<unsigned>(tm.tm_mon + 1),
                                      static_cast<unsigned>(tm.tm_mday)) *
                            kSecondsPerDay +
                        tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec;
  return local - t;
}

// The instant whose local wall-clock reading is `naive` (seconds as if the reading were UTC).
int64_t LocalToUnix(int64_t naive) {
  // Stay well inside the range localtime_r handles; the result is clamped afterwards anyway.
  if (naive < DateTime::kMinUnixSeconds - 2 * kSecondsPerDay)
    naive = DateTime::kMinUnixSeconds - 2 * kSecondsPerDay;
  if (naive > DateTime::kMaxUnixSeconds + 2 * kSecondsPerDay)
    naive = DateTime::kMaxUnixSeconds + 2 * kSecondsPerDay;
  // Zone offsets never exceed a day, so the offsets a day either side are those in force before
  // and after any change near this reading.
  const int64_t before = LocalOffsetAt(naive - kSecondsPerDay);
  const int64_t candidates[] = {before, LocalOffsetAt(naive), LocalOffsetAt(naive + kSecondsPerDay)};
  bool found = false;
  int64_t best = 0;
  for (int64_t offset : candidates) {
    const int64_t t = naive - offset;
    // An offset counts only if it is in force at the instant it yields. When clocks go back from
    // 7200 to 3600, a repeated reading fits both, and the smaller t, from 7200, is kept.
    if (LocalOffsetAt(t) == offset && (!found || t < best)) {
      best = t;
      found = true;
    }
  }
  // A skipped reading fits no candidate. If clocks jump from 3600 to 7200 at 02:00, a reading of
  // 02:30 taken with 3600 is shown as 03:30.
  return found ? best : naive - before;
}

int64_t InstantFromNaive(int64_t naive, DateTimeKind kind) {
  // The clamp comes after the zone conversion because a valid local reading near either end can be
  // an instant outside the range.
  return ClampToRange(kind == DateTimeKind::Utc ? naive : LocalToUnix(naive));
}

int64_t NaiveOf(int64_t seconds, DateTimeKind kind) {
  return kind == DateTimeKind::Utc ? seconds : seconds + LocalOffsetAt(seconds);
}

// The caller must ensure that at + count lies within text. Signs and spaces are refused, and out
// is left alone on failure.
bool ReadDigits(std::string_view text, size_t at, size_t count, int& out) {
  int v = 0;
  for (size_t i = at; i < at + count; ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  out = v;
  return true;
}

}  // namespace

TimeSpan TimeSpan::FromDays(int64_t days) { return TimeSpan(SatMul(days, kSecondsPerDay)); }
TimeSpan TimeSpan::FromHours(int64_t hours) { return TimeSpan(SatMul(hours, 3600)); }
TimeSpan TimeSpan::FromMinutes(int64_t minutes) { return TimeSpan(SatMul(minutes, 60)); }
TimeSpan TimeSpan::operator+(TimeSpan o) const { return TimeSpan(SatAdd(seconds_, o.seconds_)); }
TimeSpan TimeSpan::operator-(TimeSpan o) const { return TimeSpan(SatSub(seconds_, o.seconds_)); }
TimeSpan TimeSpan::operator-() const { return TimeSpan(SatSub(0, seconds_)); }

std::string TimeSpan::ToString() const {
  // Negating as unsigned keeps INT64_MIN defined, as its magnitude does not fit in int64_t.
  const uint64_t mag = seconds_ < 0 ? 0 - static_cast<uint64_t>(seconds_) : static_cast<uint64_t>(seconds_);
  const uint64_t days = mag / 86400;
  const auto h = static_cast<unsigned>(mag / 3600 % 24);
  const auto m = static_cast<unsigned>(mag / 60 % 60);
  const auto s = static_cast<unsigned>(mag % 60);
  char buf[64];
  if (days > 0) {
    std::snprintf(buf, sizeof buf, "%s%llu.%02u:%02u:%02u", seconds_ < 0 ? "-" : "",
                  static_cast<unsigned long long>(days), h, m, s);
  } else {
    std::snprintf(buf, sizeof buf, "%s%02u:%02u:%02u", seconds_ < 0 ? "-" : "", h, m, s);
  }
  return buf;
}

DateTime DateTime::FromUnixSeconds(int64_t seconds, DateTimeKind kind) {
  return DateTime(ClampToRange(seconds), kind);
}

std::optional<DateTime> DateTime::FromCalendar(int year, int month, int day, int hour, int minute, int second,
                                               DateTimeKind kind) {
  // The month test must stand before DaysInMonth, which relies on it.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
      hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
    return std::nullopt;
  }
  const int64_t naive =
      DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * kSecondsPerDay +
      hour * 3600 + minute * 60 + second;
  return DateTime(InstantFromNaive(naive, kind), kind);
}

std::optional<DateTime> DateTime::Parse(std::string_view text, DateTimeKind kind) {
  // yyyy-MM-dd HH:mm:ss
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
      text[16] != ':') {
    return std::nullopt;
  }
  int y, mo, d, h, mi, s;
  // The length check above keeps these offsets in bounds. Only digits are tested here;
  // FromCalendar refuses values such as month 13.
  if (!ReadDigits(text, 0, 4, y) || !ReadDigits(text, 5, 2, mo) || !ReadDigits(text, 8, 2, d) ||
      !ReadDigits(text, 11, 2, h) || !ReadDigits(text, 14, 2, mi) || !ReadDigits(text, 17, 2, s)) {
    return std::nullopt;
  }
  return FromCalendar(y, mo, d, h, mi, s, kind);
}

DateTime DateTime::UtcNow() { return Clock::Current().UtcNow(); }
DateTime DateTime::Now() { return Clock::Current().Now(); }

int64_t DateTime::UtcOffsetSeconds() const {
  return kind_ == DateTimeKind::Utc ? 0 : LocalOffsetAt(seconds_);
}

int DateTime::Year() const { return FieldsOfNaive(NaiveOf(seconds_, kind_)).year; }
int DateTime::Month() const { return FieldsOfNaive(NaiveOf(seconds_, kind_)).month; }
int DateTime::Day() const { return FieldsOfNaive(NaiveOf(seconds_, kind_)).day; }
int DateTime::Hour() const { return FieldsOfNaive(NaiveOf(seconds_, kind_)).hour; }
int DateTime::Minute() const { return FieldsOfNaive(NaiveOf(seconds_, kind_)).minute; }
int DateTime::Second() const { return FieldsOfNaive(NaiveOf(seconds_, kind_)).second; }

int DateTime::DayOfWeek() const {
  const int64_t days = FloorDiv(NaiveOf(seconds_, kind_), kSecondsPerDay);
  // The remainder can be negative, so 7 is added and reduced again: day -5 gives -1, then 6, a
  // Saturday.
  return static_cast<int>(((days + 4) % 7 + 7) % 7);  // 1970-01-01 was a Thursday
}

DateTime DateTime::Date() const {
  const int64_t day = FloorDiv(NaiveOf(seconds_, kind_), kSecondsPerDay);
  // Midnight is converted afresh because its offset can differ from the one at this instant when
  // the zone changes during the day.
  return DateTime(InstantFromNaive(day * kSecondsPerDay, kind_), kind_);
}

DateTime DateTime::AddDays(int64_t days) const {
  if (kind_ == DateTimeKind::Utc) return AddSeconds(SatMul(days, kSecondsPerDay));
  // Whole days are added to the wall-clock reading, and the offset is then looked up again for the
  // target day.
  const int64_t naive = SatAdd(NaiveOf(seconds_, kind_), SatMul(days, kSecondsPerDay));
  return DateTime(InstantFromNaive(naive, kind_), kind_);
}

DateTime DateTime::AddHours(int64_t hours) const { return AddSeconds(SatMul(hours, 3600)); }
DateTime DateTime::AddMinutes(int64_t minutes) const { return AddSeconds(SatMul(minutes, 60)); }
DateTime DateTime::AddSeconds(int64_t seconds) const {
  return DateTime(ClampToRange(SatAdd(seconds_, seconds)), kind_);
}

std::string DateTime::ToString() const {
  const Fields f = FieldsOfNaive(NaiveOf(seconds_, kind_));
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", f.year, f.month, f.day, f.hour, f.minute,
                f.second);
  return buf;
}

std::string DateTime::DayText() const {
  const Fields f = FieldsOfNaive(NaiveOf(seconds_, kind_));
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", f.year, f.month, f.day);
  return buf;
}

namespace {
std::atomic<Clock*> g_currentClock{nullptr};
}  // namespace

Clock& Clock::Current() {
  // Built on the first call and kept until the program exits, so the fallback reference stays
  // valid.
  static SystemClock system;
  // Acquire pairs with the release in SetCurrent: a thread that sees the new pointer also sees the
  // clock as it was when set. Later changes inside the clock are not covered.
  Clock* c = g_currentClock.load(std::memory_order_acquire);
  return c ? *c : system;
}

void Clock::SetCurrent(Clock* clock) { g_currentClock.store(clock, std::memory_order_release); }

DateTime SystemClock::UtcNow() const {
  timespec ts{};
  if (clock_gettime(CLOCK_REALTIME, &ts) != 0) return DateTime::FromUnixSeconds(std::time(nullptr));
  return DateTime::FromUnixSeconds(static_cast<int64_t>(ts.tv_sec));
}

}  // namespace eng
