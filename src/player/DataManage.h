#pragma once
// The player record: one object for the whole run, created at start-up before any scene and
// surviving every scene load. It carries the hand-over between the menu and the game scene
// (which level to play, where the menu reopens) and owns everything the player keeps between
// runs: level progress and best scores, coins and props, lives and their timers, the tile
// skin, the daily-gift cycle, the rating prompt, the discount offer and the money spent.
//
// Every value lives in the engine's PlayerPrefs (one committed write per change). All time
// rules read eng::Clock::Current(), so tests move days and hours with a ManualClock. Dates are
// stored as UTC "yyyy-MM-dd HH:mm:ss" text; day texts are "yyyy-MM-dd", UTC except the day of
// the login-gift cycle, which is the local calendar day.
//
// A stored time that lies in the future (the device clock was set back) never makes a timer
// negative or longer than it could be: the life interval and the video wait restart at now,
// and an unlimited-lives period keeps what it had left when it was last seen. Nor does it pay
// early once the clock is put right: a life interval never counts from before the latest start
// it is known to have had. Each decision reads the clock once; a reading outside 1970..9999 is
// a broken clock (logged once) and pays no time reward.
//
// Values read back are held to what the game can have written (a record edited by hand, or
// damaged): level states to -1..3, lives to 0..5, coins and props to 0 or more, the money spent
// to a finite amount of 0 or more, an unlimited period to the longest one sold from now. Counts
// that add saturate at the int limits instead of wrapping.

#include <climits>
#include <string>
#include <string_view>

#include "engine/core/DateTime.h"
#include "engine/scene/Component.h"
#include "platform/LevelNumber.h"
#include "player/SceneLayerType.h"

namespace game {

class DataManage : public eng::Component {
 public:
  // ---- constants ------------------------------------------------------------------------
  static constexpr int m_InitCoinCount = 1500;  // coins of a new player
  static constexpr int m_InitLifeCount = 5;     // lives of a new player, and the maximum
  static constexpr int m_MaxSec = 900;          // seconds to regain one life
  static constexpr int m_NoLimit = 99999;       // unlimited lives for ever / no video reward yet
  static constexpr int m_ForEverHours = 999;    // SetFullLifeEndDate(999): unlimited for ever
  static constexpr int m_LongestFullLifeHours = 360;  // the longest unlimited period the shop sells
  static constexpr int m_LevelScanCount = 799;  // every scan over all levels covers 1..799
  static constexpr int m_InitPropFindCount = 2;
  static constexpr int m_InitPropShuffaCount = 2;
  static constexpr int m_InitPropTimeCount = 1;
  static constexpr int m_LifeBuyCoins = 500;           // the lives dialog's refill price
  static constexpr int m_LifeVideoWaitSec = 300;       // lives dialog: video offered above this
  static constexpr int m_GameVideoGiftWaitSec = 1200;  // game screen: video gift above this

  // Store keys. Level keys are these prefixes plus the zero-filled global level number.
  static constexpr std::string_view m_LevelStateKey = "LevelState_";           // + 3 digits
  static constexpr std::string_view m_LevelBestScoreKey = "LevelBestScore_";   // + 3 digits
  static constexpr std::string_view m_PassLevelGifKey = "pass_level_gif_key";  // + 4 digits
  static constexpr std::string_view m_CoinCountKey = "coin_count_key";
  static constexpr std::string_view m_PropFindKey = "prop_find_key";
  static constexpr std::string_view m_PropShuffaKey = "prop_shuffa_key";
  static constexpr std::string_view m_PropAddTimeKey = "prop_add_time_key";
  static constexpr std::string_view m_LifeCountKey = "life_count_key";
  static constexpr std::string_view m_LifeTimeKey = "life_time_key";
  static constexpr std::string_view m_LifeByVideoKey = "life_by_video_key";
  static constexpr std::string_view m_FullLifeEndDateKey = "full_life_end_date_key";
  // The latest clock reading the running unlimited period was granted or checked at (within a
  // minute): a reading before it means the clock was set back.
  static constexpr std::string_view m_FullLifeGrantDateKey = "full_life_grant_date_key";
  // When the clock was set back past the life interval's start: the earliest the interval can
  // really have started. Empty when the clock has not been set back.
  static constexpr std::string_view m_LifeTimeBoundKey = "life_time_bound_key";
  static constexpr std::string_view m_AlwayFullLifeKey = "alway_full_life_key";
  static constexpr std::string_view m_BuyDollarCountKey = "buy_dollar_count_key";
  static constexpr std::string_view m_GameSkinKey = "game_skin_key";
  static constexpr std::string_view m_LoginCountKey = "login_count_key";
  // The day of the cycle whose gift was offered and is neither claimed nor given up yet (0:
  // none): written with the day that offers it, cleared with the claim, so a game closed or
  // killed while the gift shows offers the same gift again.
  static constexpr std::string_view m_LoginGiftWaitingKey = "login_gift_waiting_key";
  static constexpr std::string_view m_OncePlayGameKey = "once_play_game_key";
  static constexpr std::string_view m_RateKey = "rate_key";
  static constexpr std::string_view m_RateShowCountKey = "rate_show_count_key";
  // The key used is this plus "_" plus the UTC day text.
  static constexpr std::string_view m_OnceShowDiscountStoreByDayKey = "once_show_discount_store_by_day_key";
  static constexpr std::string_view m_BuyDiscountStoreKey = "buy_discount_store_key";
  static constexpr std::string_view m_BuyDiscountStoreStartKey = "buy_discount_store_start_key";
  static constexpr std::string_view m_LoginKeepDateKey = "login_keep_date_key";
  static constexpr std::string_view m_LoginKeepDayCountKey = "login_keep_day_count_key";
  static constexpr std::string_view m_LoginKeepEveryDayKey = "login_keep_every_day_key";  // + UTC day

  // ---- transient values (every run starts with these) -----------------------------------
  int m_BigLevelCount = kLevelsPerChapter;  // levels per chapter
  int m_CurrentBigLevel = 0;                // chapter, from 0
  int m_CurrentLevel = 0;                   // level inside the chapter, from 1 once the selection set it
  bool ShowBuyLifeDlg = false;              // the level grid must offer lives once
  SceneLayerType CurrentSceneLayerType = SceneLayerType::Layer_None;
  // Developer setting (--debug-levels): every level without a stored state reads as open.
  bool blDebug = false;
  int nInitLevelStarCount = -1;  // state of a level with no stored state; 0 when blDebug
  bool blLoginGiftOffered = false;  // the waiting daily gift was offered in this run

  static DataManage* Instance() { return _instance.Get(); }
  // Made once at start-up, before the first scene: a persistent object "DataManage" holding the
  // record (the existing one when there is one already). blDebug opens every level.
  static DataManage* Create(bool blDebug = false);

  // ---- current level hand-over ----------------------------------------------------------
  int CurrentLevel() const { return m_CurrentLevel; }
  void CurrentLevel(int v) { m_CurrentLevel = v; }
  int CurrentBigLevel() const { return m_CurrentBigLevel; }
  void CurrentBigLevel(int v) { m_CurrentBigLevel = v; }
  // The global level number: level + levels per chapter x chapter.
  // Worked out wide and held to int: a chapter or level from bad data must never wrap round
  // onto a real level's number.
  int GetQuanLevel() const {
    const long long n = m_CurrentLevel + static_cast<long long>(m_BigLevelCount) * m_CurrentBigLevel;
    return n > INT_MAX ? INT_MAX : n < INT_MIN ? INT_MIN : static_cast<int>(n);
  }
  // No wrap: moving past the chapter's last level is the caller's business.
  void NextLevel() { ++m_CurrentLevel; }

  // ---- level progress -------------------------------------------------------------------
  // -1 locked, 0 open, 1..3 best stars. Level 1 is always open.
  int GetLevelState(int nLev) const;
  // Only raises: stars never go down and an open level is never locked again.
  void SetLevelState(int nLev, int nStarCount);
  int GetAllUnlockLevelCount() const;            // levels 1..799 with a state of 0 or more
  int GetPassLevelCount(int nIndex) const;       // open levels of chapter nIndex
  int GetStarCountByBigLevel(int nIndex) const;  // stars of chapter nIndex (of 360)
  int GetBestScore() const;                      // of the current global level
  int GetBestScore(int nLev) const;              // of global level nLev
  void SetBestScore(int nScore);                 // only a higher score is kept

  // ---- coins and props (setters add their argument; reads are never below 0) -------------
  int GetCoinCount() const;
  void SetCoinCount(int nCount);
  int GetPropFindCount() const;
  void SetPropFindCount(int nCount);
  int GetPropShuffaCount() const;
  void SetPropShuffaCount(int nCount);
  int GetPropTimeCount() const;
  void SetPropTimeCount(int nCount);
  float GetBuyDollar() const;
  void SetBuyDollar(float flCount);  // adds; above 0 in total the banner is hidden
  int GetPassLevelGifCoins() const;  // the current level's gift-box coins; 0 = not opened
  void SetPassLevelGifCoins(int nCount);

  // ---- lives ----------------------------------------------------------------------------
  int GetLifeCount() const;
  void AddLifeCount();   // one more life (at most 5), restarting the interval
  void JianLifeCount();  // lose a life (not while unlimited, not below 0)
  void SetLifeFull();
  void SetTimeWithLife();                 // the regeneration interval starts now
  eng::DateTime GetTimeWithLife() const;  // its start, or now when none is stored
  // Credits regenerated lives and returns the seconds for the countdown display.
  int GetTimeDaoJiShi();
  // Seconds of unlimited lives left; 99999 for ever; 0 when none (and clears the end).
  int TestJianLifeCount();
  void SetFullLifeEndDate(int _nHour);       // lengthen by _nHour hours; 999 = for ever
  eng::DateTime GetFullLifeEndData() const;  // the stored end, or now when none
  void SetLifeByVideoTime();                 // a video reward was granted now
  int TestLifeByVideoTime();                 // seconds since then; 99999 when never

  // ---- skin -----------------------------------------------------------------------------
  int GetGameSkinKey() const;
  void SetGameSkinKey(int nValue);  // the player's choice: stored, and it ends a run's skin
  // A skin for this run only (--skin): read before the stored one and never stored; -1 none.
  int nRunSkin = -1;
  std::string GetSkinName() const;  // "mahjong" for skin 0, otherwise "fruit"

  // ---- first play and rating ------------------------------------------------------------
  bool GetOncePlayGame();  // true only the first time it is ever called
  bool IsRate() const;
  void GoRate();
  int GetRateShowCount() const;
  void SetRateShowCount();  // adds one

  // ---- daily login gift -----------------------------------------------------------------
  int GetLoginCount0() const;  // the stored day of the cycle, no side effects
  // 1..7 to reward, or -1. A gift still waiting from an earlier run comes first, once a run,
  // and the cycle goes on at the next arrival after it is claimed or given up; otherwise the
  // cycle advances once per local day, and the day's gift is recorded as waiting in the same
  // commit.
  int GetLoginCount();
  int GetLoginGiftWaiting() const;  // the day whose gift waits, or 0
  // Pays nAmount of day nDay's gift (coins, or a shuffle prop on day 4, a find prop on day 5)
  // and clears the waiting gift, in one commit.
  void ClaimLoginGift(int nDay, int nAmount);
  void GiveUpLoginGift();  // the dialog was closed without claiming: the day's gift is gone

  // ---- discount offer -------------------------------------------------------------------
  bool GetShowDiscountStore();  // true on the first call of each UTC day until bought
  eng::DateTime GetShowDiscountStoreStartTime() const;
  int GetShowDiscountStoreTime() const;  // seconds since the window opened; -1 once bought
  void SetBuyDiscountStore();

  // ---- helpers shared with the widgets and tests ----------------------------------------
  static std::string LevelStateKey(int nLev);      // LevelState_007
  static std::string LevelBestScoreKey(int nLev);  // LevelBestScore_007
  static std::string PassLevelGifKey(int nLev);    // pass_level_gif_key0007
  static std::string DiscountDayKey();             // today's (UTC) announcement key
  // Whole seconds from `from` to `to` (negative when `to` is earlier).
  static int64_t WholeSeconds(eng::DateTime from, eng::DateTime to) { return (to - from).AsSeconds(); }

  void Awake() override;
  void Start() override;

 private:
  void TrackLoginDays();  // the consecutive-day analytics of start-up
  // The life operations at one clock reading.
  int FullLifeSecondsAt(eng::DateTime now);
  void RestartLifeInterval(eng::DateTime now);

  // The latest reading this run saw while an unlimited period ran (the stored one lags by up
  // to a minute, to spare a write a frame).
  eng::DateTime m_FullLifeSeen;

  static inline eng::Ref<DataManage> _instance;
};

}  // namespace game
