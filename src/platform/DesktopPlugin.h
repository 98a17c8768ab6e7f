#pragma once
// The plug-in of the desktop build, registered under the game's plug-in class name. It stands
// in for the phone's ads, store, rating page, leaderboard and exit prompt:
//   - "hasVideo" answers 1; "play_Video" shows a short full-screen video with a countdown that
//     the player watches to the end (then "PlayVideoComplete" comes back) or closes early
//     (nothing comes back);
//   - "BuyCoins" shows a confirm panel with the product index whose Buy, Cancel and Fail
//     buttons answer "onBuyComplete", "BuyCoinsCancel" or "BuyCoinsByInvalid";
//   - "on_Exit" asks "Quit the game?" and quits on yes;
//   - banner, full-screen, interstitial, dialog, native, icon and splash calls draw nothing
//     ("hasNative" and "hasIcon" answer 0); they, "on_Rate" and "on_Rank" get a log line;
//   - analytics, level and leaderboard reports are accepted silently (the call log keeps them).
// Every other method is unknown to it.

#include "platform/PlatformPlugin.h"

namespace game {

class DesktopPlugin : public PlatformPlugin {
 public:
  bool Invoke(const std::string& method, const PluginArgs& args, PluginResultType want,
              PluginResult& out) override;
};

// Sets up the bridge for a run: the receiver object, and the desktop plug-in unless the run
// goes without one (--no-plugin).
void InstallPlatform(bool withPlugin);

// Developer: asks the bridge for a video ("video"), a purchase of product 3 ("buy") or the
// exit prompt ("exit"), as a screen would, so the plug-in's screens can be looked at.
void StartPluginDemo(const std::string& what);

}  // namespace game
