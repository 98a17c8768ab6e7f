#pragma once
// The plug-in of the desktop build, registered under the game's plug-in class name. It stands
// in for the phone's ads, store, rating page, leaderboard and exit prompt:
//   - "hasVideo" answers 1; "play_Video" shows a short full-screen video with a countdown that
//     the player watches to the end (then "PlayVideoComplete" comes back) or closes early
//     (nothing comes back);
//   - "BuyCoins" shows a confirm panel with the product index whose Buy, Cancel and Fail
//     buttons answer "onBuyComplete", "BuyCoinsCancel" or "BuyCoinsByInvalid";
//   - a bought product is an order, "<index>|<order id>", kept in store-orders.txt in the data
//     folder until the game confirms it ("ConsumePurchase"): as a real store does, an order
//     not confirmed is delivered again when the game next starts; "HasPurchase" answers 1 for
//     an order it keeps;
//   - "on_Exit" asks "Quit the game?" and quits on yes;
//   - banner, full-screen, interstitial, dialog, native, icon and splash calls draw nothing
//     ("hasNative" and "hasIcon" answer 0); they, "on_Rate" and "on_Rank" get a log line;
//   - analytics, level and leaderboard reports are accepted silently (the call log keeps them).
// Every other method is unknown to it.

#include <filesystem>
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

// The desktop store's orders not yet confirmed by the game.
class DesktopOrders {
 public:
  struct Order {
    std::string strId;
    int nProduct = 0;
  };
  // The file they are kept in: store-orders.txt in the folder the record was opened from
  // (empty when the record was opened from none).
  static std::filesystem::path File();
  static std::vector<Order> Read();
  // Makes an order of product nIndex, kept on disk before it returns, and answers the game with
  // "onBuyComplete" "<index>|<order id>". When it cannot be kept it is still answered (the
  // player did pay), with a log line.
  static void Complete(int nIndex);
  static bool Has(const std::string& strId);
  static void Confirm(const std::string& strId);
  // Sends "onBuyComplete" again for every order kept.
  static void Redeliver();
};

// Developer: asks the bridge for a video ("video"), a purchase of product 3 ("buy") or the
// exit prompt ("exit"), as a screen would, so the plug-in's screens can be looked at.
void StartPluginDemo(const std::string& what);

}  // namespace game
