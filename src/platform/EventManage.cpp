/*
 * Carries requests from the game to the plug-in and the plug-in's answers back. A request stores
 * its callbacks in the single instance and then calls the SDK wrapper; the answer arrives later as
 * a named message, whose handler runs the stored callback. There is one slot for the video
 * callback and one pair for purchases, so a newer request replaces the callbacks of an older one.
 * Completed purchases are also counted in the preferences to choose the analytics event.
 */
#include "platform/EventManage.h"

#include <charconv>
#include <memory>

#include "board/Board.h"
#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/store/PlayerPrefs.h"
#include "platform/AdjustTokens.h"
#include "platform/OrvanAdSDK.h"
#include "platform/PlatformPlugin.h"
#include "player/DataManage.h"

namespace game {

EventManage* EventManage::Ensure() {
  if (EventManage* em = Instance()) return em;
  // The object must carry the receiver name, as that is the name the plug-in side uses for it.
  eng::GameObject* obj = eng::GameObject::Create(std::string(PluginHost::kReceiverName));
  return obj->AddComponent<EventManage>();
}

void EventManage::Awake() {
  // A second instance fails the claim and leaves before registering, so it answers no messages.
  if (!eng::ClaimSingleton(_instance, this, true)) return;
  actionPlayVideoComplete = nullptr;
  actionBuyComplete = nullptr;
  actionBuyError = nullptr;
  // Only these methods answer the plug-in; the engine logs and drops any other.
  RegisterMessage("PlayVideoComplete", [this](const std::string& s) { PlayVideoComplete(s); });
  RegisterMessage("onBuyComplete", [this](const std::string& s) { onBuyComplete(s); });
  RegisterMessage("BuyCoinsCancel", [this](const std::string& s) { BuyCoinsCancel(s); });
  RegisterMessage("BuyCoinsByInvalid", [this](const std::string& s) { BuyCoinsByInvalid(s); });
  RegisterMessage("BuyCoinsOk_IOS_CallBack", [this](const std::string& s) { BuyCoinsOk_IOS_CallBack(s); });
  RegisterMessage("UpdateRankScore", [this](const std::string& s) { UpdateRankScore(s); });
  RegisterMessage("GAPurchase", [this](const std::string& s) { GAPurchase(s); });
}

void EventManage::OnDestroy() {
  // The check keeps a duplicate's destruction from clearing the slot that the real instance holds.
  if (_instance.Get() == this) _instance = nullptr;
}

bool EventManage::HasVideo() { return OrvanAdSDK::HasVideo(""); }

// The callback is stored before the call so that even an immediate answer finds it. If the player
// closes the desktop video early, no answer comes and the callback does not run.
void EventManage::PlayVideo(std::function<void()> onComplete) {
  actionPlayVideoComplete = std::move(onComplete);
  OrvanAdSDK::PlayVideo("");
}

// Exactly one of the two callbacks is meant for each outcome: onComplete gets the product index,
// onError a code, 1 for cancelled and 2 for no connection or an invalid purchase.
void EventManage::onBuy(int nIndex, std::function<void(int)> onComplete, std::function<void(int)> onError) {
  actionBuyComplete = std::move(onComplete);
  actionBuyError = std::move(onError);
  OrvanAdSDK::onBuyCoins(nIndex);
}

void EventManage::PlayVideoComplete(const std::string&) {
  if (actionPlayVideoComplete) actionPlayVideoComplete();
}

// Accepts plain digits only. The loop rejects signs and spaces, including the minus that
// from_chars would take, and from_chars rejects overflow: "007" gives 7, while "-3" and
// "99999999999" fail and leave nIndex unchanged.
bool EventManage::ParseIndex(const std::string& str, int& nIndex) {
  if (str.empty()) return false;
  for (char c : str)
    if (c < '0' || c > '9') return false;
  int v = 0;
  const auto [end, ec] = std::from_chars(str.data(), str.data() + str.size(), v);
  if (ec != std::errc() || end != str.data() + str.size()) return false;
  nIndex = v;
  return true;
}

// Hands over the goods first, then sends the analytics events and saves the new count. A malformed
// index stops before any of this, so it neither grants goods nor counts as a purchase.
void EventManage::onBuyComplete(const std::string& strIndex) {
  int index = 0;
  if (!ParseIndex(strIndex, index)) {
    eng::Log("EventManage: onBuyComplete with a product index that is not a number: \"" + strIndex +
             "\"; dropped");
    return;
  }
  // Keep a copy: the goods callback may open a new request that replaces the stored one.
  if (auto done = actionBuyComplete) done(index);
  OrvanAdSDK::AdjustTrackEvent(std::string(AdjustToken::kPurchaseCompleted));
  // The count of purchases completed before this one: 0 picks the first entry of kNthPurchase, 5
  // the sixth, and from 6 on the shared later token is sent. The range test also keeps a negative
  // stored value from indexing the array.
  const int n = eng::PlayerPrefs::GetInt("OncePayUser", 0);
  if (n >= 0 && n <= 5)
    OrvanAdSDK::AdjustTrackEvent(std::string(AdjustToken::kNthPurchase[n]));
  else
    OrvanAdSDK::AdjustTrackEvent(std::string(AdjustToken::kSeventhOrLaterPurchase));
  eng::PlayerPrefs::SetInt("OncePayUser", n + 1);
  eng::PlayerPrefs::Save();
  if (Board::Instance()) OrvanAdSDK::AdjustTrackEvent(std::string(AdjustToken::kPurchaseDuringGame));
}

// The error callback is not run here but at the end of the connection test, which decides between
// the two codes.
void EventManage::BuyCoinsCancel(const std::string&) { StartCoroutine(TestConnect()); }

void EventManage::BuyCoinsByInvalid(const std::string&) {
  if (auto error = actionBuyError) error(2);
}

// Does nothing, but being registered keeps the engine from logging and dropping the message as
// unknown.
void EventManage::BuyCoinsOk_IOS_CallBack(const std::string&) {}

// The message text is ignored; the score sent is the unlocked level count from the player record.
void EventManage::UpdateRankScore(const std::string&) {
  DataManage* record = DataManage::Instance();
  if (!record) {
    eng::Log("EventManage: UpdateRankScore before the player record exists; dropped");
    return;
  }
  OrvanAdSDK::SetRankValue(record->GetAllUnlockLevelCount(), 0);
}

void EventManage::GAPurchase(const std::string&) {}

// A cancelled purchase: if the network is down the player could not have paid, so the shop
// says "no connection" (2) instead of "cancelled" (1). Any answer from the web host, even an
// HTTP error page, shows that the connection works; only no answer at all (refused, no route,
// timed out) counts as no connection.
eng::Task EventManage::TestConnect() {
  std::shared_ptr<eng::WebRequest> request = eng::WebRequest::Get(strTestConnectUrl, flTestConnectTimeout);
  // The lambda holds its own shared pointer, so the request stays alive while the coroutine is
  // suspended.
  eng::WaitUntil answered([request] { return request->IsDone(); });
  co_await answered;
  // Status 0 means no HTTP answer came; a 404 is an answer, so it leads to code 1.
  const bool failed = request->status() == 0;
  if (auto error = actionBuyError) error(failed ? 2 : 1);
}

}  // namespace game
