#include "player/DataManage.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Template.h"
#include "engine/store/PlayerPrefs.h"
#include "platform/AdjustTokens.h"
#include "platform/OrvanAdSDK.h"

namespace game {
namespace {

using eng::DateTime;
using eng::PlayerPrefs;

DateTime UtcNow() { return eng::Clock::Current().UtcNow(); }

std::string ZeroFilled(std::string_view prefix, int n, int digits) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%0*d", digits, n);
  return std::string(prefix) + buf;
}

// A stored date-time, or nullopt when the key is empty or does not read as one.
std::optional<DateTime> ReadDate(std::string_view key) {
  const std::string text = PlayerPrefs::GetString(key, "");
  if (text.empty()) return std::nullopt;
  return DateTime::Parse(text, eng::DateTimeKind::Utc);
}

void WriteDate(std::string_view key, DateTime t) {
  PlayerPrefs::SetString(key, t.ToUniversalTime().ToString());
}

int ClampToInt(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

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
  if (_instance.Get() != this) return;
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
  if (v == -1) return nLev == 1 ? 0 : -1;
  return v;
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
  for (int i = 1; i <= m_BigLevelCount; ++i) n += GetLevelState(nIndex * m_BigLevelCount + i) >= 0;
  return n;
}

int DataManage::GetStarCountByBigLevel(int nIndex) const {
  int n = 0;
  for (int i = 1; i <= m_BigLevelCount; ++i) n += std::max(0, GetLevelState(nIndex * m_BigLevelCount + i));
  return n;
}

int DataManage::GetBestScore() const { return PlayerPrefs::GetInt(LevelBestScoreKey(GetQuanLevel()), 0); }

void DataManage::SetBestScore(int nScore) {
  if (nScore > GetBestScore()) PlayerPrefs::SetInt(LevelBestScoreKey(GetQuanLevel()), nScore);
}

// ---- coins and props -------------------------------------------------------------------

int DataManage::GetCoinCount() const { return PlayerPrefs::GetInt(m_CoinCountKey, m_InitCoinCount); }
void DataManage::SetCoinCount(int nCount) { PlayerPrefs::SetInt(m_CoinCountKey, nCount + GetCoinCount()); }
int DataManage::GetPropFindCount() const { return PlayerPrefs::GetInt(m_PropFindKey, m_InitPropFindCount); }
void DataManage::SetPropFindCount(int nCount) {
  PlayerPrefs::SetInt(m_PropFindKey, nCount + GetPropFindCount());
}
int DataManage::GetPropShuffaCount() const {
  return PlayerPrefs::GetInt(m_PropShuffaKey, m_InitPropShuffaCount);
}
void DataManage::SetPropShuffaCount(int nCount) {
  PlayerPrefs::SetInt(m_PropShuffaKey, nCount + GetPropShuffaCount());
}
int DataManage::GetPropTimeCount() const {
  return PlayerPrefs::GetInt(m_PropAddTimeKey, m_InitPropTimeCount);
}
void DataManage::SetPropTimeCount(int nCount) {
  PlayerPrefs::SetInt(m_PropAddTimeKey, nCount + GetPropTimeCount());
}

float DataManage::GetBuyDollar() const { return PlayerPrefs::GetFloat(m_BuyDollarCountKey, 0); }
void DataManage::SetBuyDollar(float flCount) {
  const float total = GetBuyDollar() + flCount;
  PlayerPrefs::SetFloat(m_BuyDollarCountKey, total);
  if (total > 0) OrvanAdSDK::HideBanner();
}

int DataManage::GetPassLevelGifCoins() const {
  return PlayerPrefs::GetInt(PassLevelGifKey(GetQuanLevel()), 0);
}
void DataManage::SetPassLevelGifCoins(int nCount) {
  PlayerPrefs::SetInt(PassLevelGifKey(GetQuanLevel()), nCount);
}

// ---- lives -----------------------------------------------------------------------------

int DataManage::GetLifeCount() const { return PlayerPrefs::GetInt(m_LifeCountKey, m_InitLifeCount); }
void DataManage::SetLifeFull() { PlayerPrefs::SetInt(m_LifeCountKey, m_InitLifeCount); }

void DataManage::AddLifeCount() {
  const int n = GetLifeCount() + 1;
  if (n > m_InitLifeCount) return;
  PlayerPrefs::Batch batch;  // the life and its new interval together
  SetTimeWithLife();
  PlayerPrefs::SetInt(m_LifeCountKey, n);
}

void DataManage::JianLifeCount() {
  if (TestJianLifeCount() > 0) return;
  const int n = GetLifeCount();
  if (n <= 0) return;
  PlayerPrefs::Batch batch;
  if (n >= m_InitLifeCount) SetTimeWithLife();
  PlayerPrefs::SetInt(m_LifeCountKey, n - 1);
}

void DataManage::SetTimeWithLife() { WriteDate(m_LifeTimeKey, UtcNow()); }

DateTime DataManage::GetTimeWithLife() const { return ReadDate(m_LifeTimeKey).value_or(UtcNow()); }

int DataManage::GetTimeDaoJiShi() {
  const DateTime now = UtcNow();
  const DateTime start = GetTimeWithLife();
  if (start > now) {
    // The clock was set back: a countdown from a future start would run longer than one
    // interval, so the interval starts again now.
    SetTimeWithLife();
    return m_MaxSec;
  }
  // Within the second the interval started, the full wait shows (not 00:00).
  const int64_t elapsed = WholeSeconds(start, now);
  if (elapsed < m_MaxSec) return static_cast<int>(m_MaxSec - elapsed);
  const int64_t lives = std::min<int64_t>(m_InitLifeCount, GetLifeCount() + elapsed / m_MaxSec);
  PlayerPrefs::Batch batch;  // a life is credited once: with its interval restarted, or not at all
  SetTimeWithLife();
  PlayerPrefs::SetInt(m_LifeCountKey, static_cast<int>(std::max<int64_t>(lives, GetLifeCount())));
  return static_cast<int>(elapsed % m_MaxSec);
}

int DataManage::TestJianLifeCount() {
  if (PlayerPrefs::GetInt(m_AlwayFullLifeKey, 0) == 1) return m_NoLimit;
  const DateTime now = UtcNow();
  DateTime end = GetFullLifeEndData();
  if (end > now) {
    // The period can never have more left than it had when it was last granted; a grant time
    // in the future means the clock was set back, and the period restarts now with that length.
    if (const auto granted = ReadDate(m_FullLifeGrantDateKey); granted && *granted > now) {
      PlayerPrefs::Batch batch;
      end = now + (end - *granted);
      WriteDate(m_FullLifeEndDateKey, end);
      WriteDate(m_FullLifeGrantDateKey, now);
    }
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
  PlayerPrefs::Batch batch;
  // Settle a clock set back first, so the period is lengthened from a sane end.
  TestJianLifeCount();
  const DateTime now = UtcNow();
  const DateTime base = std::max(GetFullLifeEndData(), now);
  WriteDate(m_FullLifeEndDateKey, base.AddHours(_nHour));
  WriteDate(m_FullLifeGrantDateKey, now);
}

DateTime DataManage::GetFullLifeEndData() const { return ReadDate(m_FullLifeEndDateKey).value_or(UtcNow()); }

void DataManage::SetLifeByVideoTime() { WriteDate(m_LifeByVideoKey, UtcNow()); }

int DataManage::TestLifeByVideoTime() {
  const auto last = ReadDate(m_LifeByVideoKey);
  if (!last) return m_NoLimit;
  const DateTime now = UtcNow();
  if (*last > now) {
    // The clock was set back: the wait starts again now.
    SetLifeByVideoTime();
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
  if (PlayerPrefs::GetInt(m_OncePlayGameKey, 0) != 0) return false;
  PlayerPrefs::SetInt(m_OncePlayGameKey, 1);
  return true;
}

bool DataManage::IsRate() const { return PlayerPrefs::GetInt(m_RateKey, 0) == 0; }
void DataManage::GoRate() {
  if (IsRate()) PlayerPrefs::SetInt(m_RateKey, 1);
}
int DataManage::GetRateShowCount() const { return PlayerPrefs::GetInt(m_RateShowCountKey, 0); }
void DataManage::SetRateShowCount() { PlayerPrefs::SetInt(m_RateShowCountKey, GetRateShowCount() + 1); }

// ---- daily login gift ------------------------------------------------------------------

int DataManage::GetLoginCount0() const { return PlayerPrefs::GetInt(m_LoginCountKey, -1); }

int DataManage::GetLoginCount() {
  PlayerPrefs::Batch batch;  // the day's mark and the day of the cycle together
  int count = PlayerPrefs::GetInt(m_LoginCountKey, -1);
  if (count == -1) PlayerPrefs::SetInt(m_LoginCountKey, 0);
  const std::string day = eng::Clock::Current().Now().DayText();
  if (PlayerPrefs::GetInt(day, 0) != 0) return -1;
  PlayerPrefs::SetInt(day, 1);
  if (count + 1 < 1) return -1;
  count = count + 1;
  if (count >= 8) count = 1;
  PlayerPrefs::SetInt(m_LoginCountKey, count);
  return count;
}

// ---- discount offer --------------------------------------------------------------------

bool DataManage::GetShowDiscountStore() {
  const std::string key = DiscountDayKey();
  if (PlayerPrefs::GetInt(key, 0) != 0) return false;
  PlayerPrefs::Batch batch;
  WriteDate(m_BuyDiscountStoreStartKey, UtcNow());
  PlayerPrefs::SetInt(key, 1);
  return PlayerPrefs::GetInt(m_BuyDiscountStoreKey, 0) != 1;
}

DateTime DataManage::GetShowDiscountStoreStartTime() const {
  return ReadDate(m_BuyDiscountStoreStartKey).value_or(UtcNow());
}

int DataManage::GetShowDiscountStoreTime() const {
  if (PlayerPrefs::GetInt(m_BuyDiscountStoreKey, 0) == 1) return -1;
  return ClampToInt(std::max<int64_t>(0, WholeSeconds(GetShowDiscountStoreStartTime(), UtcNow())));
}

void DataManage::SetBuyDiscountStore() { PlayerPrefs::SetInt(m_BuyDiscountStoreKey, 1); }

// ---- consecutive-day tracking ----------------------------------------------------------

void DataManage::TrackLoginDays() {
  const DateTime now = UtcNow();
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
