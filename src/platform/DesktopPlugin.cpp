#include "platform/DesktopPlugin.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <fstream>
#include <memory>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/store/PlayerPrefs.h"
#include "platform/EventManage.h"
#include "platform/OrvanAdSDK.h"
#include "platform/PluginOverlay.h"
#include "player/DataManage.h"

namespace game {

namespace {

// Placements that would draw an advert on a phone; here they draw nothing.
constexpr std::array<std::string_view, 15> kAdPlacements = {
    "HideSplash",
    "ShowBanner",
    "HideBanner",
    "on_FullScreen",
    "on_HideHomeShowInterstitial",
    "on_ShowPauseDlgAd0",
    "on_ShowPauseDlgAd1",
    "on_ShowWinDlgAd0",
    "on_ShowWinDlgAd1",
    "on_ShowFailDlgAd0",
    "on_ShowFailDlgAd1",
    "on_ShowNativeAd",
    "on_HideNativeAd",
    "on_ShowIcon",
    "on_HideIconAd",
};

// Reports the plug-in takes and keeps no trace of beyond the call log.
constexpr std::array<std::string_view, 4> kReports = {
    "SetAdjustEvent", "SetLevel", "RunGameStart", "Set_RankValue",
};

template <class List>
bool In(const List& list, std::string_view method) {
  for (std::string_view m : list)
    if (m == method) return true;
  return false;
}

// Gives 0 when the argument is missing or holds another type, so "BuyCoins" without an integer
// shows product 0.
int IntArg(const PluginArgs& args, size_t i) {
  return i < args.size() && std::holds_alternative<int>(args[i]) ? std::get<int>(args[i]) : 0;
}

std::string TextArg(const PluginArgs& args, size_t i) {
  return i < args.size() && std::holds_alternative<std::string>(args[i]) ? std::get<std::string>(args[i]) : "";
}

// Replaces `file` by `text`, synced before the new file takes the old one's name, so a kill at
// any point leaves either whole.
bool WriteWhole(const std::filesystem::path& file, const std::string& text) {
  if (file.empty()) return false;
  std::filesystem::path temp = file;
  temp += ".new";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ok = ::fsync(fd) == 0 && ok;
  ok = ::close(fd) == 0 && ok;
  std::error_code ec;
  if (ok) std::filesystem::rename(temp, file, ec);
  if (!ok || ec) {
    std::filesystem::remove(temp, ec);
    return false;
  }
  if (const int dir = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

// The store's run: what it holds, and whether its file is behind that.
struct Store {
  std::vector<DesktopOrders::Order> held;
  bool blFileBehind = false;
  bool blFileUnread = false;  // a file there could not be read: never written over
  DesktopOrders::Seam seam;
};

Store& TheStore() {
  static Store store;
  return store;
}

// Writes the orders held to the file; false when it could not.
bool WriteHeld() {
  Store& st = TheStore();
  const std::filesystem::path file = DesktopOrders::File();
  if (file.empty() || st.blFileUnread) return false;
  std::string text;
  for (const auto& o : st.held) text += o.strId + " " + std::to_string(o.nProduct) + "\n";
  const bool ok = st.seam.WriteFile ? st.seam.WriteFile(file, text) : WriteWhole(file, text);
  st.blFileBehind = !ok;
  return ok;
}

// A file left behind is written again at the store's next call, so an order held for the run
// reaches it once the disk takes it.
void CatchUpFile() {
  if (TheStore().blFileBehind && WriteHeld())
    eng::Log("desktop plug-in: " + DesktopOrders::File().string() + " holds the store's orders again");
}

std::string NewOrderId() {
  static unsigned counter = 0;
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
  return "desk-" + std::to_string(ms) + "-" + std::to_string(getpid()) + "-" + std::to_string(++counter);
}

}  // namespace

std::filesystem::path DesktopOrders::File() {
  const std::filesystem::path folder = eng::PlayerPrefs::Folder();
  return folder.empty() ? folder : folder / "store-orders.txt";
}

std::vector<DesktopOrders::Order> DesktopOrders::Read() {
  std::vector<Order> orders;
  const std::filesystem::path file = File();
  if (file.empty()) return orders;
  std::ifstream in(file);
  Order o;
  while (in >> o.strId >> o.nProduct) orders.push_back(o);
  return orders;
}

const std::vector<DesktopOrders::Order>& DesktopOrders::Held() { return TheStore().held; }

void DesktopOrders::Start() {
  Store& st = TheStore();
  st.held = Read();
  st.blFileBehind = false;
  std::error_code ec;
  const std::filesystem::path file = File();
  st.blFileUnread = !file.empty() && std::filesystem::exists(file, ec) && !std::ifstream(file).is_open();
  if (st.blFileUnread)
    eng::Log("desktop plug-in: cannot read " + file.string() + "; its orders are left in it, and new ones are held for this run only");
}

void DesktopOrders::SetSeam(Seam seam) { TheStore().seam = std::move(seam); }

void DesktopOrders::Complete(int nIndex) {
  Store& st = TheStore();
  const Order order{NewOrderId(), nIndex};
  st.held.push_back(order);
  if (!WriteHeld()) {
    // Held for this run only. If the game's record cannot keep a grant either, nothing would
    // carry the order past this run: the store does not charge, and says the purchase failed.
    if (eng::PlayerPrefs::IsReadOnly() || eng::PlayerPrefs::FilePath().empty() || !eng::PlayerPrefs::Saved()) {
      st.held.pop_back();
      eng::Log("desktop plug-in: cannot record order " + order.strId + " (neither " + File().string() +
               " nor the player record can be written); nothing charged, answered as failed");
      PluginHost::SendBack("BuyCoinsByInvalid", std::to_string(nIndex));
      return;
    }
    eng::Log("desktop plug-in: cannot keep order " + order.strId + " in " + File().string() +
             "; it is held for this run, and written there at the store's next call that finds room");
  }
  PluginHost::SendBack("onBuyComplete", std::to_string(nIndex) + "|" + order.strId);
}

bool DesktopOrders::Has(const std::string& strId) {
  CatchUpFile();
  for (const Order& o : TheStore().held)
    if (o.strId == strId) return true;
  return false;
}

void DesktopOrders::Confirm(const std::string& strId) {
  Store& st = TheStore();
  const auto kept = std::erase_if(st.held, [&](const Order& o) { return o.strId == strId; });
  if ((kept > 0 || st.blFileBehind) && !WriteHeld()) eng::Log("desktop plug-in: cannot write " + File().string());
}

void DesktopOrders::Redeliver() {
  for (const Order& o : TheStore().held) {
    eng::Log("desktop plug-in: order " + o.strId + " is not confirmed; delivered again");
    PluginHost::SendBack("onBuyComplete", std::to_string(o.nProduct) + "|" + o.strId);
  }
}

std::filesystem::path DesktopRuns::File() {
  const std::filesystem::path folder = eng::PlayerPrefs::Folder();
  return folder.empty() ? folder : folder / "recent-runs.txt";
}

std::vector<DesktopRuns::Run> DesktopRuns::Read() {
  std::vector<Run> runs;
  const std::filesystem::path file = File();
  if (file.empty()) return runs;
  std::ifstream in(file);
  Run r;
  while (in >> r.nLevel >> r.nResult >> r.nStars >> r.nBest) {
    r.nStars = std::clamp(r.nStars, 0, 3);
    runs.push_back(r);
  }
  // A file grown by hand keeps only its newest.
  if (runs.size() > kKept) runs.erase(runs.begin(), runs.end() - kKept);
  return runs;
}

void DesktopRuns::Add(int nLevel, int nResult) {
  Run r{nLevel, nResult, 0, 0};
  if (const DataManage* record = DataManage::Instance()) {
    r.nStars = nResult == kWon ? std::clamp(record->GetLevelState(nLevel), 0, 3) : 0;
    r.nBest = record->GetBestScore(nLevel);
  }
  std::vector<Run> runs = Read();
  runs.push_back(r);
  if (runs.size() > kKept) runs.erase(runs.begin(), runs.end() - kKept);
  std::string text;
  for (const Run& k : runs)
    text += std::to_string(k.nLevel) + " " + std::to_string(k.nResult) + " " + std::to_string(k.nStars) +
            " " + std::to_string(k.nBest) + "\n";
  if (!File().empty() && !WriteWhole(File(), text))
    eng::Log("desktop plug-in: cannot write " + File().string());
}

std::string LevelName(int nLevel) {
  const int n = std::max(nLevel, 1) - 1;
  return std::to_string(n / RankBoard::kLevelsPerChapter + 1) + "-" +
         std::to_string(n % RankBoard::kLevelsPerChapter + 1);
}

RankBoard BuildRankBoard() {
  RankBoard board;
  const DataManage* record = DataManage::Instance();
  if (!record) return board;
  using Kind = RankRow::Kind;

  std::vector<DesktopRuns::Run> runs = DesktopRuns::Read();
  if (!runs.empty()) {
    // Newest first, then the best to the top; equals keep the newer first.
    std::reverse(runs.begin(), runs.end());
    std::stable_sort(runs.begin(), runs.end(), [](const DesktopRuns::Run& a, const DesktopRuns::Run& b) {
      const bool aWon = a.nResult == DesktopRuns::kWon, bWon = b.nResult == DesktopRuns::kWon;
      if (aWon != bWon) return aWon;
      if (a.nStars != b.nStars) return a.nStars > b.nStars;
      return aWon && a.nBest > b.nBest;
    });
    if (runs.size() > RankBoard::kRunsShown) runs.resize(RankBoard::kRunsShown);
    board.rows.push_back({Kind::Heading, "Best recent runs", -1, ""});
    for (const DesktopRuns::Run& r : runs) {
      const bool won = r.nResult == DesktopRuns::kWon;
      const char* how = won ? "won" : r.nResult == DesktopRuns::kLeft ? "left" : "lost";
      board.rows.push_back({Kind::Level, LevelName(r.nLevel) + "  " + how, won ? r.nStars : -1,
                            won ? std::to_string(r.nBest) : ""});
    }
  }

  for (int c = 0; c < RankBoard::kChapters; ++c) {
    const int stars = record->GetStarCountByBigLevel(c);
    board.nStars += stars;
    board.rows.push_back({Kind::Heading, "Chapter " + std::to_string(c + 1), -1,
                          std::to_string(stars) + " / " + std::to_string(RankBoard::kLevelsPerChapter * 3)});
    int won = 0;
    for (int i = 1; i <= RankBoard::kLevelsPerChapter; ++i) {
      const int lev = c * RankBoard::kLevelsPerChapter + i;
      const int state = record->GetLevelState(lev);
      if (state < 1) continue;
      ++won;
      board.rows.push_back({Kind::Level, "Level " + LevelName(lev), state, std::to_string(record->GetBestScore(lev))});
    }
    if (won == 0)
      board.rows.push_back({Kind::Note, record->GetPassLevelCount(c) > 0 ? "No level won yet" : "Locked", -1, ""});
  }
  return board;
}

bool DesktopPlugin::Invoke(const std::string& method, const PluginArgs& args, PluginResultType,
                           PluginResult& out) {
  if (method == "hasVideo") {
    out.nValue = 1;
  } else if (method == "hasNative" || method == "hasIcon") {
    out.nValue = 0;
  } else if (method == "play_Video") {
    PluginOverlay::Ensure()->ShowVideo();
  } else if (method == "BuyCoins") {
    PluginOverlay::Ensure()->ShowPurchase(IntArg(args, 0));
  } else if (method == "HasPurchase") {
    out.nValue = DesktopOrders::Has(TextArg(args, 0)) ? 1 : 0;
  } else if (method == "ConsumePurchase") {
    DesktopOrders::Confirm(TextArg(args, 0));
  } else if (method == "on_Exit") {
    PluginOverlay::Ensure()->ShowQuit();
  } else if (method == "on_Rank") {
    PluginOverlay::Ensure()->ShowRanks();
  } else if (method == "SetUmengWin") {
    DesktopRuns::Add(IntArg(args, 0), IntArg(args, 1));
  } else if (In(kAdPlacements, method) || method == "on_Rate") {
    eng::Log("desktop plug-in: " + method);
  } else if (!In(kReports, method)) {
    return false;
  }
  return true;
}

void InstallPlatform(bool withPlugin) {
  PluginHost::UnregisterAll();
  if (withPlugin)
    PluginHost::Register(OrvanAdSDK::strAndroidClassPackNameSDK, std::make_shared<DesktopPlugin>());
  else
    eng::Log("platform: running without a plug-in; no ads, purchases or videos");
  EventManage::Ensure();
  DesktopOrders::Start();
  if (withPlugin) DesktopOrders::Redeliver();
}

// The callbacks only log, so a demo grants nothing. An unrecognised word makes sure the receiver
// exists and does nothing more.
void StartPluginDemo(const std::string& what) {
  EventManage* em = EventManage::Ensure();
  if (what == "video") {
    em->PlayVideo([] { eng::Log("plugin demo: the video was watched, reward granted"); });
  } else if (what == "buy") {
    em->onBuy(
        3, [](int n) { eng::Log("plugin demo: product " + std::to_string(n) + " bought"); },
        [](int code) { eng::Log("plugin demo: purchase failed with code " + std::to_string(code)); });
  } else if (what == "exit") {
    OrvanAdSDK::onExit();
  }
}

}  // namespace game
