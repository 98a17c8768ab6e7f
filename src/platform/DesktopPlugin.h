#pragma once
// The plug-in of the desktop build, registered under the game's plug-in class name. It stands
// in for the phone's ads, store, rating page, leaderboard and exit prompt:
//   - "hasVideo" answers 1; "play_Video" shows a short full-screen video with a countdown that
//     the player watches to the end (then "PlayVideoComplete" comes back) or closes early
//     (nothing comes back);
//   - "BuyCoins" shows a confirm panel with the product index whose Buy, Cancel and Fail
//     buttons answer "onBuyComplete", "BuyCoinsCancel" or "BuyCoinsByInvalid";
//   - a bought product is an order, "<index>|<order id>", held for the run and kept in
//     store-orders.txt in the data folder until the game confirms it ("ConsumePurchase"): as a
//     real store does, an order not confirmed is delivered again when the game next starts;
//     "HasPurchase" answers 1 for an order it holds, also one its file could not take;
//   - "on_Exit" asks "Quit the game?" and quits on yes;
//   - "on_Rank" shows a local leaderboard read from the player record: the total stars, the
//     best of the recent results, and each chapter's stars with every level won (its stars
//     and best score);
//   - "SetUmengWin" (a level won, lost or left) is kept as a recent result, the last
//     DesktopRuns::kKept of them in recent-runs.txt in the data folder;
//   - banner, full-screen, interstitial, dialog, native, icon and splash calls draw nothing
//     ("hasNative" and "hasIcon" answer 0); they and "on_Rate" get a log line;
//   - analytics, level and leaderboard reports are accepted silently (the call log keeps them).
// Every other method is unknown to it.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/PlatformPlugin.h"

namespace game {

class DesktopPlugin : public PlatformPlugin {
 public:
  bool Invoke(const std::string& method, const PluginArgs& args, PluginResultType want,
              PluginResult& out) override;
};

// Sets up the bridge for a run: the receiver object, and the desktop plug-in unless the run
// goes without one (--no-plugin), which then delivers again the orders not yet confirmed.
void InstallPlatform(bool withPlugin);

// The desktop store's orders not yet confirmed by the game. Like a real store, whose server keeps
// what it charged for, the store holds every order it charged in memory for the rest of the run,
// whatever its file does; the file is what carries an order to the next start.
class DesktopOrders {
 public:
  struct Order {
    std::string strId;
    int nProduct = 0;
  };
  // The file they are kept in: store-orders.txt in the folder the record was opened from
  // (empty when the record was opened from none).
  static std::filesystem::path File();
  // The orders in the file.
  static std::vector<Order> Read();
  // The orders the store holds this run: the file's at start and every one charged since, until
  // confirmed.
  static const std::vector<Order>& Held();
  // A new run of the store: it holds what its file holds.
  static void Start();
  // Makes an order of product nIndex and answers the game with "onBuyComplete"
  // "<index>|<order id>". The order is held before the answer, and written to the file; when the
  // file cannot be written it is held for this run only (said in the log) and the file is
  // written at the store's next call that finds room. When neither the file nor the player
  // record can be written, nothing would keep the order past the run: the store cannot record
  // it at all, charges nothing and answers "BuyCoinsByInvalid" with the index.
  static void Complete(int nIndex);
  static bool Has(const std::string& strId);
  static void Confirm(const std::string& strId);
  // Sends "onBuyComplete" again for every order held.
  static void Redeliver();

  // For tests: how the store replaces its file by the text given (empty: its own way).
  struct Seam {
    std::function<bool(const std::filesystem::path&, const std::string&)> WriteFile;
  };
  static void SetSeam(Seam seam);
};

// The level results the game reported, newest last, with the level's stars and best score as
// the record held them when it was reported.
class DesktopRuns {
 public:
  static constexpr size_t kKept = 20;
  enum Result { kLost = 0, kWon = 1, kLeft = 2 };  // the report's type
  struct Run {
    int nLevel = 0;  // global level number
    int nResult = kLost;
    int nStars = 0;  // the level's best stars then (0 unless won)
    int nBest = 0;   // the level's best score then
  };
  // recent-runs.txt in the folder the record was opened from (empty when none).
  static std::filesystem::path File();
  static std::vector<Run> Read();
  // Keeps the result, reading the level's stars and best score from the record; the file is
  // replaced whole, so a kill leaves the old list or the new one.
  static void Add(int nLevel, int nResult);
};

// The leaderboard's content, in reading order.
struct RankRow {
  enum class Kind { Heading, Level, Note };
  Kind kind = Kind::Note;
  std::string strLabel;
  int nStars = -1;  // 0..3 drawn as stars; -1 none
  std::string strScore;
};
struct RankBoard {
  static constexpr int kChapters = 6;
  static constexpr int kLevelsPerChapter = 120;
  static constexpr size_t kRunsShown = 5;
  int nStars = 0, nMaxStars = kChapters * kLevelsPerChapter * 3;
  std::vector<RankRow> rows;
};
// From the live player record (nothing when there is none) and the recent results: the best
// kRunsShown of them (won before lost or left, more stars, higher score, newer first), then
// every chapter under its heading with its levels won.
RankBoard BuildRankBoard();
// "3-7" for global level 247: the chapter and the level in it, both from 1, as the HUD shows them.
std::string LevelName(int nLevel);

// Developer: asks the bridge for a video ("video"), a purchase of product 3 ("buy") or the
// exit prompt ("exit"), as a screen would, so the plug-in's screens can be looked at.
void StartPluginDemo(const std::string& what);

}  // namespace game
