#include "platform/OrvanAdSDK.h"

#include <cstdio>

#include "engine/store/PlayerPrefs.h"
#include "platform/AdjustTokens.h"
#include "player/DataManage.h"

namespace game {

namespace {

// A handle for the plug-in class, made anew on every call; none when calls are off or no
// plug-in is present.
std::shared_ptr<PlatformPlugin> Handle() {
  if (!OrvanAdSDK::isSDK) return nullptr;
  return PluginHost::Find(OrvanAdSDK::strAndroidClassPackNameSDK);
}

}  // namespace

// The three forms share one path: the host logs the call and its result, and gives the
// off-device answer for a method the plug-in does not know.
void OrvanAdSDK::AndroidCall(const std::string& method) { AndroidCall(method, {}); }
void OrvanAdSDK::AndroidCall(const std::string& method, const PluginArgs& args) {
  if (auto plugin = Handle()) PluginHost::Call(*plugin, method, args, PluginResultType::None);
}
int OrvanAdSDK::AndroidCall_Int(const std::string& method) { return AndroidCall_Int(method, {}); }
int OrvanAdSDK::AndroidCall_Int(const std::string& method, const PluginArgs& args) {
  auto plugin = Handle();
  if (!plugin) return 0;
  return PluginHost::Call(*plugin, method, args, PluginResultType::Int).nValue;
}
std::string OrvanAdSDK::AndroidCall_String(const std::string& method) {
  return AndroidCall_String(method, {});
}
std::string OrvanAdSDK::AndroidCall_String(const std::string& method, const PluginArgs& args) {
  auto plugin = Handle();
  if (!plugin) return "null";
  return PluginHost::Call(*plugin, method, args, PluginResultType::Text).strValue;
}

bool OrvanAdSDK::HasShowAd() { return eng::PlayerPrefs::GetFloat(DataManage::m_BuyDollarCountKey, 0) > 0; }

void OrvanAdSDK::HideSplash() { AndroidCall("HideSplash"); }
void OrvanAdSDK::ShowBanner() {
  if (!HasShowAd()) AndroidCall("ShowBanner");
}
void OrvanAdSDK::HideBanner() { AndroidCall("HideBanner"); }
void OrvanAdSDK::ShowFullScreen() {
  if (!HasShowAd()) AndroidCall("on_FullScreen");
}
void OrvanAdSDK::HideHomeShowInterstitial() {
  if (HasShowAd()) AndroidCall("on_HideHomeShowInterstitial");
}
void OrvanAdSDK::ShowPauseDlgAd0() {
  if (!HasShowAd()) AndroidCall("on_ShowPauseDlgAd0");
}
void OrvanAdSDK::ShowPauseDlgAd1() {
  if (!HasShowAd()) AndroidCall("on_ShowPauseDlgAd1");
}
void OrvanAdSDK::ShowWinDlgAd0() {
  if (!HasShowAd()) AndroidCall("on_ShowWinDlgAd0");
}
void OrvanAdSDK::ShowWinDlgAd1() {
  if (!HasShowAd()) AndroidCall("on_ShowWinDlgAd1");
}
void OrvanAdSDK::ShowFailDlgAd0() {
  if (!HasShowAd()) AndroidCall("on_ShowFailDlgAd0");
}
void OrvanAdSDK::ShowFailDlgAd1() {
  if (!HasShowAd()) AndroidCall("on_ShowFailDlgAd1");
}

bool OrvanAdSDK::HasNative(int nAdType, const std::string&) {
  if (HasShowAd()) return false;
  return AndroidCall_Int("hasNative", {nAdType}) == 1;
}

void OrvanAdSDK::ShowNativeAd(float flYPos, int nAdType, const std::string& strPageName) {
  lastNativeAd = {flYPos, nAdType, strPageName, lastNativeAd.nCount + 1};
  if (!HasShowAd()) AndroidCall("on_ShowNativeAd", {flYPos, nAdType});
}
void OrvanAdSDK::HideNativeAd() { AndroidCall("on_HideNativeAd"); }

bool OrvanAdSDK::HasIcon() {
  if (HasShowAd()) return false;
  return AndroidCall_Int("hasIcon") == 1;
}
void OrvanAdSDK::ShowIcon(float flX, float flY, float flWidth, float flHeight) {
  if (!HasShowAd()) AndroidCall("on_ShowIcon", {flX, flY, flWidth, flHeight});
}
void OrvanAdSDK::HideIcon() { AndroidCall("on_HideIconAd"); }

// Videos are rewards the player chooses, so they stay on offer after a purchase.
bool OrvanAdSDK::HasVideo(const std::string&) { return AndroidCall_Int("hasVideo") == 1; }
void OrvanAdSDK::PlayVideo(const std::string&) {
  AdjustTrackEvent(std::string(AdjustToken::kVideoRequested));
  AndroidCall("play_Video");
}

void OrvanAdSDK::onBuyCoins(int nCoins) { AndroidCall("BuyCoins", {nCoins}); }

void OrvanAdSDK::onRate() {
  // Rating through the store page counts as rated, like accepting the prompt.
  if (DataManage* record = DataManage::Instance()) record->GoRate();
  AndroidCall("on_Rate");
}
void OrvanAdSDK::onRank() { AndroidCall("on_Rank"); }
void OrvanAdSDK::onExit() { AndroidCall("on_Exit"); }

void OrvanAdSDK::SetRankValue(int nLev, int nType) { AndroidCall("Set_RankValue", {nLev, nType}); }
void OrvanAdSDK::SetLevel(int nLevel) { AndroidCall("SetLevel", {nLevel}); }

std::string OrvanAdSDK::OnceKey(const char* prefix, int nLev) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%04d", nLev);
  return std::string(prefix) + digits;
}

namespace {

// Sends the token once per install; the key is written even when nothing can be sent, so an
// event missed off-device is never sent later.
void SendOnce(const char* prefix, int nLev, std::string_view token) {
  if (token.empty()) return;
  const std::string key = OrvanAdSDK::OnceKey(prefix, nLev);
  if (eng::PlayerPrefs::GetInt(key, 0) != 0) return;
  eng::PlayerPrefs::SetInt(key, 1);
  eng::PlayerPrefs::Save();
  OrvanAdSDK::AdjustTrackEvent(std::string(token));
}

}  // namespace

void OrvanAdSDK::RunGameStart(int nLev) {
  SendOnce("once_beginlevel_adjust_", nLev, AdjustToken::FirstStartToken(nLev));
  AndroidCall("RunGameStart", {nLev});
}

void OrvanAdSDK::SetUmeng(int nLev, int nType) {
  if (nType == 1) SendOnce("once_passlevel_adjust_", nLev, AdjustToken::FirstPassToken(nLev));
  AndroidCall("SetUmengWin", {nLev, nType});
}

void OrvanAdSDK::AdjustTrackEvent(const std::string& strID) { AndroidCall("SetAdjustEvent", {strID}); }

}  // namespace game
