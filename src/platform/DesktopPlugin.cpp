/*
 * Answers the game's plug-in calls on the desktop by comparing method names. Video, purchase and
 * quit requests open panels on the overlay, availability queries are answered at once through the
 * result, and adverts and reports are accepted without any screen. The setup function pairs this
 * plug-in with the receiver object, and the demo function drives the same bridge calls that the
 * game uses.
 */
#include "platform/DesktopPlugin.h"

#include <array>
#include <memory>
#include <string_view>

#include "engine/core/Log.h"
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

// Gives 0 when the argument is missing or holds another type, so "BuyCoins" without an integer
// shows product 0.
int IntArg(const PluginArgs& args, size_t i) {
  return i < args.size() && std::holds_alternative<int>(args[i]) ? std::get<int>(args[i]) : 0;
}

}  // namespace

// Returns whether the method is known, not whether a request succeeded. Only the three "has"
// queries write to `out`; the panel calls return as soon as the panel is asked for, and the
// player's choice comes back later as a message.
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
  } else if (method == "on_Exit") {
    PluginOverlay::Ensure()->ShowQuit();
  } else if (In(kAdPlacements, method) || method == "on_Rate" || method == "on_Rank") {
    eng::Log("desktop plug-in: " + method);
  } else if (!In(kReports, method)) {
    // Reached only when no branch above matched and the name is not a report either; a known
    // report falls through to the true below.
    return false;
  }
  return true;
}

void InstallPlatform(bool withPlugin) {
  // Clearing first means a call with withPlugin false does not keep a plug-in registered by an
  // earlier call.
  PluginHost::UnregisterAll();
  if (withPlugin)
    PluginHost::Register(OrvanAdSDK::strAndroidClassPackNameSDK, std::make_shared<DesktopPlugin>());
  else
    eng::Log("platform: running without a plug-in; no ads, purchases or videos");
  // The receiver is made in both modes, since game code goes through it even when no plug-in is
  // registered.
  EventManage::Ensure();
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
