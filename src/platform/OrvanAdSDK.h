#pragma once
// The outward bridge to the platform plug-in: static operations, each calling one plug-in
// method by name with its arguments in order. It also decides which ad requests are never
// sent (a player who has paid sees no ads) and sends the once-only analytics events of level
// starts, level wins and purchases.
//
// "A plug-in is present" means a plug-in class is registered under strAndroidClassPackNameSDK
// (PluginHost). Without one, or with isSDK false, nothing is sent: the int forms answer 0 and
// the text forms "null".

#include <string>

#include "platform/PlatformPlugin.h"

namespace game {

struct NativeAdRequest {
  float flYPos = 0;
  int nAdType = 0;
  std::string strPageName;
  int nCount = 0;  // requests so far
};

class OrvanAdSDK {
 public:
  static inline bool isSDK = true;  // master switch: false keeps every call from the plug-in
  static inline std::string strAndroidClassPackNameSDK = "com.tallowfen.brindlequartz.free.OrvanAdSDK";

  // Dispatch primitives.
  static void AndroidCall(const std::string& method);
  static void AndroidCall(const std::string& method, const PluginArgs& args);
  static int AndroidCall_Int(const std::string& method);
  static int AndroidCall_Int(const std::string& method, const PluginArgs& args);
  static std::string AndroidCall_String(const std::string& method);
  static std::string AndroidCall_String(const std::string& method, const PluginArgs& args);

  // True when the player has paid (the record's money spent above 0): the ad requests are skipped.
  static bool HasShowAd();

  static void HideSplash();
  static void ShowBanner();
  static void HideBanner();
  static void ShowFullScreen();
  static void HideHomeShowInterstitial();  // sent only when the player has paid
  static void ShowPauseDlgAd0();
  static void ShowPauseDlgAd1();
  static void ShowWinDlgAd0();
  static void ShowWinDlgAd1();
  static void ShowFailDlgAd0();
  static void ShowFailDlgAd1();
  static bool HasNative(int nAdType, const std::string& strPageName = "");
  // flYPos: the anchor's height in pixels from the bottom edge.
  static void ShowNativeAd(float flYPos, int nAdType, const std::string& strPageName = "");
  static void HideNativeAd();
  static bool HasIcon();
  static void ShowIcon(float flX, float flY, float flWidth, float flHeight);
  static void HideIcon();
  static bool HasVideo(const std::string& strPageName = "");
  static void PlayVideo(const std::string& strPageName = "");
  static void onBuyCoins(int nCoins);  // product index 0..6
  static void onRate();
  static void onRank();
  static void onExit();
  static void SetRankValue(int nLev, int nType);
  static void SetLevel(int nLevel);
  static void RunGameStart(int nLev);
  static void SetUmeng(int nLev, int nType);  // nType 1 won, 0 lost, 2 left for the menu
  static void AdjustTrackEvent(const std::string& strID);

  // The latest native-ad placement asked for (also when nothing was sent), so the placement
  // can be checked.
  static const NativeAdRequest& LastNativeAd() { return lastNativeAd; }

  // "once_beginlevel_adjust_0015" style keys: the level zero-filled to at least 4 digits.
  static std::string OnceKey(const char* prefix, int nLev);

 private:
  static inline NativeAdRequest lastNativeAd;
};

}  // namespace game
