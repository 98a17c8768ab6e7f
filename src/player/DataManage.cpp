#include "player/DataManage.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "engine/core/KillPoint.h"
#include "engine/core/Log.h"
#include "engine/scene/Template.h"
#include "engine/store/PlayerPrefs.h"
#include "platform/AdjustTokens.h"
#include "platform/OrvanAdSDK.h"

namespace game {
namespace {

using eng::DateTime;
using eng::PlayerPrefs;
using eng::TimeSpan;

DateTime UtcNow() { return eng::Clock::Current().UtcNow(); }

// A clock reading fit to pay time rewards by; a broken clock is said once a run.
bool Usable(DateTime now) {
  if (now.IsPlausibleClockReading()) return true;
  static bool said = false;
  if (!said) {
    said = true;
    eng::Log("DataManage: the clock reads " + now.ToString() +
             ", outside 1970..9999; no time reward is paid until it is right");
  }
  return false;
}

std::optional<DateTime> ClockReading() {
  const DateTime now = UtcNow();
  if (!Usable(now)) return std::nullopt;
  return now;
}

int ClampToInt(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// The stored count plus n, held to the int range.
int Added(int stored, int n) { return ClampToInt(int64_t{stored} + n); }

// The width in digits is a minimum: 7 with 3 digits gives 007, while 1234 keeps all four of its
// digits.
std::string ZeroFilled(std::string_view prefix, int n, int digits) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%0*d", digits, n);
  return std::string(prefix) + buf;
}

// A stored date-time, or nullopt when the key is empty or does not read as one. A date outside
// 1970..9999 was written by a broken clock (or by hand): it reads as `ifBad`, said once a key.
std::optional<DateTime> ReadDate(std::string_view key, DateTime ifBad) {
  const std::string text = PlayerPrefs::GetString(key, "");
  if (text.empty()) return std::nullopt;
  const auto t = DateTime::Parse(text, eng::DateTimeKind::Utc);
  if (t && t->IsPlausibleClockReading()) return t;
  static std::set<std::string, std::less<>> said;
  if (said.insert(std::string(key)).second)
    eng::Log("DataManage: " + std::string(key) + " holds \"" + text + "\", not a date of 1970..9999; read as " +
             ifBad.ToString());
  return ifBad;
}

// Converts to UTC before formatting because ReadDate parses the text back as UTC; local text would
// shift every timer by the zone offset.
void WriteDate(std::string_view key, DateTime t) {
  PlayerPrefs::SetString(key, t.ToUniversalTime().ToString());
}

// The analytics events of the consecutive-day tracking, by streak day and by days away.
template <size_t N>
void SendDayToken(const std::array<AdjustToken::DayToken, N>& table, int nDays) {
  for (const auto& t : table)
    if (t.nDays == nDays) OrvanAdSDK::AdjustTrackEvent(std::string(t.strToken));
}

}  // namespace

// The record claims its slot as soon as it exists, so a scene built in the same frame already
// finds the current level.
void DataManage::Awake() { eng::ClaimSingleton(_instance, this, true); }

DataManage* DataManage::Create(bool blDebug) {
  if (DataManage* existing = Instance()) return existing;
  eng::Instantiate(
      {"DataManage", [blDebug](eng::GameObject& go) { go.AddComponent<DataManage>()->blDebug = blDebug; }});
  return Instance();
}

void DataManage::Start() {
  // An object that did not get the slot must not show ads or count the login a second time.
  if (_instance.Get() != this) return;
  // Sent while nInitLevelStarCount is still -1, so even in a debug run the count covers only level
  // 1 and levels with a stored state.
  OrvanAdSDK::SetLevel(GetAllUnlockLevelCount());
  OrvanAdSDK::HideHomeShowInterstitial();
  OrvanAdSDK::ShowFullScreen();
  OrvanAdSDK::ShowBanner();
  if (blDebug) nInitLevelStarCount = 0;
  TrackLoginDays();
}

// ---- keys ------------------------------------------------------------------------------

std::string DataManage::LevelStateKey(int nLev) { return ZeroFilled(m_LevelStateKey, nLev, 3); }
std::string DataManage::LevelBestScoreKey(int nLev) { return ZeroFilled(m_LevelBestScoreKey, nLev, 3); }
std::string DataManage::PassLevelGifKey(int nLev) { return ZeroFilled(m_PassLevelGifKey, nLev, 4); }
std::string DataManage::DiscountDayKey() {
  return std::string(m_OnceShowDiscountStoreByDayKey) + "_" + UtcNow().DayText();
}

// ---- level progress --------------------------------------------------------------------

namespace {
// The states of levels 1..799 as last read, each with its key's revision then: the open-level
// counts (every level start, the menu, the chapter map) read the store again only for a level
// whose value may have changed since, instead of the whole record each time. Checked by
// revision, so a write from anywhere (a test, the platform, a deleted record) is seen.
struct LevelStateCache {
  int initial = -2;  // the state of an unstored level that the values were read with
  std::vector<std::string> keys;
  std::vector<uint64_t> revisions;  // kUnread until read
  std::vector<int> states;
  static constexpr uint64_t kUnread = ~uint64_t{0};
};
LevelStateCache& LevelStates(int initial, int levels) {
  static LevelStateCache c;
  if (c.initial != initial || static_cast<int>(c.keys.size()) != levels + 1) {
    c.initial = initial;
    c.keys.assign(static_cast<size_t>(levels + 1), {});
    c.revisions.assign(c.keys.size(), LevelStateCache::kUnread);
    c.states.assign(c.keys.size(), initial);
  }
  return c;
}
}  // namespace

int DataManage::GetLevelState(int nLev) const {
  int v;
  if (nLev >= 1 && nLev <= m_LevelScanCount) {
    LevelStateCache& c = LevelStates(nInitLevelStarCount, m_LevelScanCount);
    const auto i = static_cast<size_t>(nLev);
    if (c.keys[i].empty()) c.keys[i] = LevelStateKey(nLev);
    const uint64_t revision = PlayerPrefs::Revision(c.keys[i]);
    if (revision != c.revisions[i]) {
      c.states[i] = PlayerPrefs::GetInt(c.keys[i], nInitLevelStarCount);
      c.revisions[i] = revision;
    }
    v = c.states[i];
  } else {
    v = PlayerPrefs::GetInt(LevelStateKey(nLev), nInitLevelStarCount);
  }
  v = std::clamp(v, -1, 3);
  return nLev == 1 ? std::max(v, 0) : v;  // level 1 is always playable
}

void DataManage::SetLevelState(int nLev, int nStarCount) {
  if (GetLevelState(nLev) < nStarCount) PlayerPrefs::SetInt(LevelStateKey(nLev), nStarCount);
}

int DataManage::GetAllUnlockLevelCount() const {
  int n = 0;
  for (int lev = 1; lev <= m_LevelScanCount; ++lev) n += GetLevelState(lev) >= 0;
  return n;
}

int DataManage::GetPassLevelCount(int nIndex) const {
  int n = 0;
  // Chapters count from 0 and levels from 1, so with 120 levels per chapter nIndex 2 covers levels
  // 241 to 360.
  for (int i = 1; i <= m_BigLevelCount; ++i) n += GetLevelState(nIndex * m_BigLevelCount + i) >= 0;
  return n;
}

int DataManage::GetStarCountByBigLevel(int nIndex) const {
  int n = 0;
  // Locked levels read as -1 and would each take a star off the sum without the max.
  for (int i = 1; i <= m_BigLevelCount; ++i) n += std::max(0, GetLevelState(nIndex * m_BigLevelCount + i));
  return n;
}

int DataManage::GetBestScore() const { return GetBestScore(GetQuanLevel()); }
int DataManage::GetBestScore(int nLev) const { return PlayerPrefs::GetInt(LevelBestScoreKey(nLev), 0); }

void DataManage::SetBestScore(int nScore) {
  if (nScore > GetBestScore()) PlayerPrefs::SetInt(LevelBestScoreKey(GetQuanLevel()), nScore);
}

// ---- coins and props -------------------------------------------------------------------

int DataManage::GetCoinCount() const {
  return std::max(0, PlayerPrefs::GetInt(m_CoinCountKey, m_InitCoinCount));
}
// The grants' writes are kill points, so the kill test can stop a grant half way.
void DataManage::SetCoinCount(int nCount) {
  PlayerPrefs::SetInt(m_CoinCountKey, Added(GetCoinCount(), nCount));
  eng::KillPoint("coins");
}
int DataManage::GetPropFindCount() const {
  return std::max(0, PlayerPrefs::GetInt(m_PropFindKey, m_InitPropFindCount));
}
void DataManage::SetPropFindCount(int nCount) {
  PlayerPrefs::SetInt(m_PropFindKey, Added(GetPropFindCount(), nCount));
  eng::KillPoint("props");
}
int DataManage::GetPropShuffaCount() const {
  return std::max(0, PlayerPrefs::GetInt(m_PropShuffaKey, m_InitPropShuffaCount));
}
void DataManage::SetPropShuffaCount(int nCount) {
  PlayerPrefs::SetInt(m_PropShuffaKey, Added(GetPropShuffaCount(), nCount));
  eng::KillPoint("props");
}
int DataManage::GetPropTimeCount() const {
  return std::max(0, PlayerPrefs::GetInt(m_PropAddTimeKey, m_InitPropTimeCount));
}
void DataManage::SetPropTimeCount(int nCount) {
  PlayerPrefs::SetInt(m_PropAddTimeKey, Added(GetPropTimeCount(), nCount));
  eng::KillPoint("props");
}

float DataManage::GetBuyDollar() const {
  const float v = PlayerPrefs::GetFloat(m_BuyDollarCountKey, 0);
  if (std::isnan(v) || v < 0) return 0;
  return std::min(v, FLT_MAX);
}
void DataManage::SetBuyDollar(float flCount) {
  const float before = GetBuyDollar();
  float total = before + flCount;
  if (std::isnan(total)) total = before;  // a price that is no number adds nothing
  total = std::clamp(total, -FLT_MAX, FLT_MAX);
  PlayerPrefs::SetFloat(m_BuyDollarCountKey, total);
  eng::KillPoint("dollars");
  if (total > 0) OrvanAdSDK::HideBanner();
}

int DataManage::GetPassLevelGifCoins() const {
  return PlayerPrefs::GetInt(PassLevelGifKey(GetQuanLevel()), 0);
}
void DataManage::SetPassLevelGifCoins(int nCount) {
  PlayerPrefs::SetInt(PassLevelGifKey(GetQuanLevel()), nCount);
}

// ---- lives -----------------------------------------------------------------------------

int DataManage::GetLifeCount() const {
  return std::clamp(PlayerPrefs::GetInt(m_LifeCountKey, m_InitLifeCount), 0, m_InitLifeCount);
}
void DataManage::SetLifeFull() {
  PlayerPrefs::SetInt(m_LifeCountKey, m_InitLifeCount);
  eng::KillPoint("lives");
}

void DataManage::AddLifeCount() {
  const int n = GetLifeCount() + 1;
  if (n > m_InitLifeCount) return;
  const DateTime now = UtcNow();
  PlayerPrefs::Batch batch;  // the life and its new interval together
  if (Usable(now)) RestartLifeInterval(now);
  PlayerPrefs::SetInt(m_LifeCountKey, n);
}

void DataManage::JianLifeCount() {
  const DateTime now = UtcNow();  // one reading: the period's end and the interval agree on it
  if (FullLifeSecondsAt(now) > 0) return;
  const int n = GetLifeCount();
  if (n <= 0) return;
  PlayerPrefs::Batch batch;
  if (n >= m_InitLifeCount && Usable(now)) RestartLifeInterval(now);
  PlayerPrefs::SetInt(m_LifeCountKey, n - 1);
}

void DataManage::SetTimeWithLife() {
  if (const auto now = ClockReading()) RestartLifeInterval(*now);
}

// The interval starts at this reading. Its bound carries over where it can really have started:
// while the clock stays set back behind the bound, real time is at least the bound plus the time
// the interval ran.
void DataManage::RestartLifeInterval(DateTime now) {
  const DateTime start = ReadDate(m_LifeTimeKey, now).value_or(now);
  const DateTime bound = std::max(start, ReadDate(m_LifeTimeBoundKey, start).value_or(start));
  const DateTime real = now >= bound ? now : bound + std::max(TimeSpan{}, now - start);
  PlayerPrefs::Batch batch;
  WriteDate(m_LifeTimeKey, now);
  if (real > now)
    WriteDate(m_LifeTimeBoundKey, real);
  else if (!PlayerPrefs::GetString(m_LifeTimeBoundKey, "").empty())
    PlayerPrefs::SetString(m_LifeTimeBoundKey, "");
}

DateTime DataManage::GetTimeWithLife() const {
  const DateTime now = UtcNow();
  return ReadDate(m_LifeTimeKey, now).value_or(now);
}

int DataManage::GetTimeDaoJiShi() {
  const auto reading = ClockReading();
  if (!reading) return m_MaxSec;  // no life comes back by a broken clock
  const DateTime now = *reading;
  const DateTime start = ReadDate(m_LifeTimeKey, now).value_or(now);
  if (start > now) {
    // The clock was set back: a countdown from a future start would run longer than one
    // interval, so the interval starts again now (its bound keeps where it really started).
    RestartLifeInterval(now);
    return m_MaxSec;
  }
  // Once the clock is past where the interval really started, it counts from there and not from
  // the set-back reading it restarted at, so putting the clock right pays no life early.
  const DateTime bound = ReadDate(m_LifeTimeBoundKey, start).value_or(start);
  const DateTime from = now >= bound ? std::max(start, bound) : start;
  // Within the second the interval started, the full wait shows (not 00:00).
  const int64_t elapsed = WholeSeconds(from, now);
  if (elapsed < m_MaxSec) return static_cast<int>(m_MaxSec - elapsed);
  const int before = GetLifeCount();
  const int64_t lives = std::min<int64_t>(m_InitLifeCount, before + elapsed / m_MaxSec);
  PlayerPrefs::Batch batch;  // a life is credited once: with its interval restarted, or not at all
  RestartLifeInterval(now);
  PlayerPrefs::SetInt(m_LifeCountKey, static_cast<int>(std::max<int64_t>(lives, before)));
  return static_cast<int>(elapsed % m_MaxSec);
}

int DataManage::TestJianLifeCount() { return FullLifeSecondsAt(UtcNow()); }

int DataManage::FullLifeSecondsAt(DateTime now) {
  if (PlayerPrefs::GetInt(m_AlwayFullLifeKey, 0) == 1) return m_NoLimit;
  if (!Usable(now)) return 0;  // the period stays stored for when the clock is right
  DateTime end = ReadDate(m_FullLifeEndDateKey, now).value_or(now);
  if (end > now) {
    const auto stored = ReadDate(m_FullLifeGrantDateKey, now);
    const DateTime seen = std::max(stored.value_or(now), m_FullLifeSeen);
    DateTime kept = end;
    // A reading before the last one seen means the clock was set back: the period has what it
    // had left then, from now, and never more.
    if (seen > now) kept = now + (end - seen);
    kept = std::min(kept, now.AddHours(m_LongestFullLifeHours));
    if (kept != end || seen > now || !stored || now - *stored >= TimeSpan::FromMinutes(1)) {
      PlayerPrefs::Batch batch;
      if (kept != end) WriteDate(m_FullLifeEndDateKey, kept);
      WriteDate(m_FullLifeGrantDateKey, now);
    }
    end = kept;
    m_FullLifeSeen = now;
  }
  const int64_t secs = WholeSeconds(now, end);
  if (secs > 0) return ClampToInt(secs);
  if (!PlayerPrefs::GetString(m_FullLifeEndDateKey, "").empty())
    PlayerPrefs::SetString(m_FullLifeEndDateKey, "");
  return 0;
}

void DataManage::SetFullLifeEndDate(int _nHour) {
  if (_nHour == m_ForEverHours) {
    PlayerPrefs::SetInt(m_AlwayFullLifeKey, 1);
    return;
  }
  const DateTime now = UtcNow();
  PlayerPrefs::Batch batch;
  // Settle a clock set back first, so the period is lengthened from a sane end.
  FullLifeSecondsAt(now);
  const DateTime base = std::max(ReadDate(m_FullLifeEndDateKey, now).value_or(now), now);
  WriteDate(m_FullLifeEndDateKey, base.AddHours(_nHour));
  WriteDate(m_FullLifeGrantDateKey, now);
  m_FullLifeSeen = now;
  eng::KillPoint("unlimited");
}

DateTime DataManage::GetFullLifeEndData() const {
  const DateTime now = UtcNow();
  return ReadDate(m_FullLifeEndDateKey, now).value_or(now);
}

void DataManage::SetLifeByVideoTime() {
  if (const auto now = ClockReading()) WriteDate(m_LifeByVideoKey, *now);
}

int DataManage::TestLifeByVideoTime() {
  const DateTime now = UtcNow();
  const auto last = ReadDate(m_LifeByVideoKey, now);
  if (!last) return m_NoLimit;
  if (!Usable(now)) return 0;
  if (*last > now) {
    // The clock was set back: the wait starts again now.
    WriteDate(m_LifeByVideoKey, now);
    return 0;
  }
  return ClampToInt(WholeSeconds(*last, now));
}

// ---- skin ------------------------------------------------------------------------------

int DataManage::GetGameSkinKey() const { return nRunSkin >= 0 ? nRunSkin : PlayerPrefs::GetInt(m_GameSkinKey, 0); }
void DataManage::SetGameSkinKey(int nValue) {
  nRunSkin = -1;
  PlayerPrefs::SetInt(m_GameSkinKey, nValue);
}
std::string DataManage::GetSkinName() const { return GetGameSkinKey() == 0 ? "mahjong" : "fruit"; }

// ---- first play and rating -------------------------------------------------------------

bool DataManage::GetOncePlayGame() {
  // Asking uses up the answer, so a caller that needs it twice has to keep the result.
  if (PlayerPrefs::GetInt(m_OncePlayGameKey, 0) != 0) return false;
  PlayerPrefs::SetInt(m_OncePlayGameKey, 1);
  return true;
}

bool DataManage::IsRate() const { return PlayerPrefs::GetInt(m_RateKey, 0) == 0; }
void DataManage::GoRate() {
  if (IsRate()) PlayerPrefs::SetInt(m_RateKey, 1);
}
int DataManage::GetRateShowCount() const { return std::max(0, PlayerPrefs::GetInt(m_RateShowCountKey, 0)); }
void DataManage::SetRateShowCount() { PlayerPrefs::SetInt(m_RateShowCountKey, Added(GetRateShowCount(), 1)); }

// ---- daily login gift ------------------------------------------------------------------

// The cycle's day is -1 (never ran), 0 (the first day) or 1..7.
int DataManage::GetLoginCount0() const { return std::clamp(PlayerPrefs::GetInt(m_LoginCountKey, -1), -1, 7); }

int DataManage::GetLoginGiftWaiting() const {
  // Written together with the day of the cycle; anything else is not a gift this record offered.
  const int day = PlayerPrefs::GetInt(m_LoginGiftWaitingKey, 0);
  return day >= 1 && day <= 7 && day == GetLoginCount0() ? day : 0;
}

int DataManage::GetLoginCount() {
  const auto now = ClockReading();
  if (!now) return -1;  // no gift, and no day marked, by a broken clock
  // The gift the player never had (the game was closed or killed while it showed), on whatever
  // day: the cycle does not move past it, and today's comes at the next arrival once it is paid.
  if (const int waiting = GetLoginGiftWaiting(); waiting > 0) {
    if (blLoginGiftOffered) return -1;
    blLoginGiftOffered = true;
    return waiting;
  }
  PlayerPrefs::Batch batch;  // the day's mark, the day of the cycle and its gift waiting together
  int count = GetLoginCount0();
  if (count == -1) PlayerPrefs::SetInt(m_LoginCountKey, 0);
  const std::string day = now->ToLocalTime().DayText();
  if (PlayerPrefs::GetInt(day, 0) != 0) return -1;
  PlayerPrefs::SetInt(day, 1);
  if (count + 1 < 1) return -1;
  count = count + 1;
  if (count >= 8) count = 1;
  PlayerPrefs::SetInt(m_LoginCountKey, count);
  PlayerPrefs::SetInt(m_LoginGiftWaitingKey, count);
  blLoginGiftOffered = true;
  return count;
}

void DataManage::ClaimLoginGift(int nDay, int nAmount) {
  PlayerPrefs::Batch batch;  // the gift and the end of its wait, or neither
  if (nDay == 4)
    SetPropShuffaCount(nAmount);
  else if (nDay == 5)
    SetPropFindCount(nAmount);
  else if (nDay >= 1 && nDay <= 7)
    SetCoinCount(nAmount);
  PlayerPrefs::SetInt(m_LoginGiftWaitingKey, 0);
}

void DataManage::GiveUpLoginGift() { PlayerPrefs::SetInt(m_LoginGiftWaitingKey, 0); }

// ---- discount offer --------------------------------------------------------------------

bool DataManage::GetShowDiscountStore() {
  const auto now = ClockReading();
  if (!now) return false;
  const std::string key = std::string(m_OnceShowDiscountStoreByDayKey) + "_" + now->DayText();
  if (PlayerPrefs::GetInt(key, 0) != 0) return false;
  PlayerPrefs::Batch batch;
  WriteDate(m_BuyDiscountStoreStartKey, *now);
  PlayerPrefs::SetInt(key, 1);
  return PlayerPrefs::GetInt(m_BuyDiscountStoreKey, 0) != 1;
}

DateTime DataManage::GetShowDiscountStoreStartTime() const {
  const DateTime now = UtcNow();
  return ReadDate(m_BuyDiscountStoreStartKey, now).value_or(now);
}

int DataManage::GetShowDiscountStoreTime() const {
  if (PlayerPrefs::GetInt(m_BuyDiscountStoreKey, 0) == 1) return -1;
  const DateTime now = UtcNow();
  const DateTime start = ReadDate(m_BuyDiscountStoreStartKey, now).value_or(now);
  return ClampToInt(std::max<int64_t>(0, WholeSeconds(start, now)));
}

void DataManage::SetBuyDiscountStore() { PlayerPrefs::SetInt(m_BuyDiscountStoreKey, 1); }

// ---- consecutive-day tracking ----------------------------------------------------------

void DataManage::TrackLoginDays() {
  const auto reading = ClockReading();
  if (!reading) return;
  const DateTime now = *reading;
  const std::string today = now.DayText();
  const std::string everyDayKey = std::string(m_LoginKeepEveryDayKey) + today;
  const std::string stored = PlayerPrefs::GetString(m_LoginKeepDateKey, "");
  PlayerPrefs::Batch batch;
  if (stored.empty()) {
    PlayerPrefs::SetString(m_LoginKeepDateKey, today);
    PlayerPrefs::SetInt(m_LoginKeepDayCountKey, 1);
    PlayerPrefs::SetString(everyDayKey, "login");
    return;
  }
  if (!PlayerPrefs::GetString(everyDayKey, "").empty()) return;
  PlayerPrefs::SetString(everyDayKey, "login");
  const int b = PlayerPrefs::GetInt(m_LoginKeepDayCountKey, 0);
  const auto storedDay = DateTime::Parse(stored + " 00:00:00", eng::DateTimeKind::Utc);
  if (!storedDay) return;
  const int64_t days = (now.Date() - *storedDay).AsSeconds() / 86400;
  if (days == 1 && b >= 1 && b <= 4) {
    PlayerPrefs::SetInt(m_LoginKeepDayCountKey, b + 1);
    PlayerPrefs::SetString(m_LoginKeepDateKey, today);
    SendDayToken(AdjustToken::kLoginStreakDay, b + 1);
  } else if (b == 1 && (days == 2 || days == 5 || days == 7 || days == 15 || days == 30)) {
    SendDayToken(AdjustToken::kLoginReturnAfter, static_cast<int>(days));
  }
}

}  // namespace game
