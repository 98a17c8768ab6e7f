#pragma once
// The outward bridge to the platform plug-in: static operations, each calling one plug-in
// method by name. This holds what the dialogs call now, under the bridge's names; the dispatch
// to the plug-in, the paid-player rule and the other operations come with the bridge itself.

#include <string>

namespace game {

struct NativeAdRequest {
  float flYPos = 0;
  int nAdType = 0;
  std::string strPageName;
  int nCount = 0;  // requests so far
};

class OrvanAdSDK {
 public:
  // "on_ShowNativeAd" with the anchor's height in pixels from the bottom edge and the ad type.
  // Until the plug-in host exists nothing is sent; the latest request is kept so the placement
  // can be checked.
  static void ShowNativeAd(float flYPos, int nAdType, const std::string& strPageName);
  static const NativeAdRequest& LastNativeAd() { return lastNativeAd; }

 private:
  static inline NativeAdRequest lastNativeAd;
};

}  // namespace game
