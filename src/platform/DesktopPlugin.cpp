#include "platform/DesktopPlugin.h"

#include <fcntl.h>
#include <unistd.h>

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
constexpr std::array<std::string_view, 5> kReports = {
    "SetAdjustEvent", "SetLevel", "RunGameStart", "SetUmengWin", "Set_RankValue",
};

template <class List>
bool In(const List& list, std::string_view method) {
  for (std::string_view m : list)
    if (m == method) return true;
  return false;
}

int IntArg(const PluginArgs& args, size_t i) {
  return i < args.size() && std::holds_alternative<int>(args[i]) ? std::get<int>(args[i]) : 0;
}

std::string TextArg(const PluginArgs& args, size_t i) {
  return i < args.size() && std::holds_alternative<std::string>(args[i]) ? std::get<std::string>(args[i]) : "";
}

// Replaces the order file by `orders`, synced before the new file takes the old one's name, so a
// kill at any point leaves either list whole.
bool WriteOrders(const std::vector<DesktopOrders::Order>& orders) {
  const std::filesystem::path file = DesktopOrders::File();
  if (file.empty()) return false;
  std::filesystem::path temp = file;
  temp += ".new";
  std::string text;
  for (const auto& o : orders) text += o.strId + " " + std::to_string(o.nProduct) + "\n";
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

void DesktopOrders::Complete(int nIndex) {
  const std::string id = NewOrderId();
  std::vector<Order> orders = Read();
  orders.push_back({id, nIndex});
  if (!WriteOrders(orders))
    eng::Log("desktop plug-in: cannot keep order " + id + " in " + File().string() +
             "; it is answered but will not be delivered again");
  PluginHost::SendBack("onBuyComplete", std::to_string(nIndex) + "|" + id);
}

bool DesktopOrders::Has(const std::string& strId) {
  for (const Order& o : Read())
    if (o.strId == strId) return true;
  return false;
}

void DesktopOrders::Confirm(const std::string& strId) {
  std::vector<Order> orders = Read();
  const auto kept = std::erase_if(orders, [&](const Order& o) { return o.strId == strId; });
  if (kept > 0 && !WriteOrders(orders)) eng::Log("desktop plug-in: cannot write " + File().string());
}

void DesktopOrders::Redeliver() {
  for (const Order& o : Read()) {
    eng::Log("desktop plug-in: order " + o.strId + " is not confirmed; delivered again");
    PluginHost::SendBack("onBuyComplete", std::to_string(o.nProduct) + "|" + o.strId);
  }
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
  } else if (In(kAdPlacements, method) || method == "on_Rate" || method == "on_Rank") {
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
  if (withPlugin) DesktopOrders::Redeliver();
}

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
