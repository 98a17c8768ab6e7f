#include "platform/OrvanAdSDK.h"

namespace game {

void OrvanAdSDK::ShowNativeAd(float flYPos, int nAdType, const std::string& strPageName) {
  lastNativeAd = {flYPos, nAdType, strPageName, lastNativeAd.nCount + 1};
}

}  // namespace game
