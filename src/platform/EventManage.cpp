#include "platform/EventManage.h"

#include <cctype>
#include <charconv>
#include <memory>

#include "board/Board.h"
#include "dialogs/ShopDlg.h"
#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/store/PlayerPrefs.h"
#include "game/DevOptions.h"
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

void EventManage::onBuy(int nIndex, std::function<void(int)> onComplete, std::function<void(int)> onError) {
  nAskedProduct = nIndex;
  const unsigned request = ++nBuyRequest;
  actionBuyComplete = std::move(onComplete);
  actionBuyError = [this, request, onError = std::move(onError)](int code) {
    // A failed or cancelled purchase was not paid: no answer to it is granted any more.
    if (request == nBuyRequest) nAskedProduct = -1;
    if (onError) onError(code);
  };
  OrvanAdSDK::onBuyCoins(nIndex);
}

void EventManage::Update() {
  eng::PlayerPrefs::Retry();
  ConfirmSaved();
}

void EventManage::ConfirmSaved() {
  if ((lsUnconfirmed.empty() && !blAwaitingSave) || !eng::PlayerPrefs::Saved()) return;
  // An order whose mark is not in the record was granted in a record since replaced (one kept in
  // memory): it stays unconfirmed, for the store to deliver again.
  for (const std::string& order : lsUnconfirmed)
    if (eng::PlayerPrefs::GetInt(OrderKey(order), 0) == 1) OrvanAdSDK::AndroidCall("ConsumePurchase", {order});
  lsUnconfirmed.clear();
  if (!blAwaitingSave) return;
  // The player was told it was not saved yet: now it is.
  blAwaitingSave = false;
  eng::Log("EventManage: the purchase is saved");
  strNotice = kNoticeSaved;
  ++nNotice;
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

bool EventManage::ParsePurchase(const std::string& str, int& nIndex, std::string& strOrder) {
  const size_t bar = str.find('|');
  if (!ParseIndex(str.substr(0, bar), nIndex)) return false;
  strOrder.clear();
  if (bar == std::string::npos) return true;
  strOrder = str.substr(bar + 1);
  if (strOrder.empty() || strOrder.size() > 128) return false;
  for (char c : strOrder)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '_' && c != ':') return false;
  return true;
}

std::string EventManage::OrderKey(const std::string& strOrder) { return "purchase_order_" + strOrder; }

namespace {

// The purchase of the bundle is answered by the bundle, the purchase of a pack by any pack.
bool Answers(int nAsked, int nReported) {
  if (nAsked == kDiscountProduct) return nReported == kDiscountProduct;
  return nReported >= 0 && nReported < kShopPackCount;
}

}  // namespace

void EventManage::onBuyComplete(const std::string& strIndex) {
  int index = 0;
  std::string order;
  if (!ParsePurchase(strIndex, index, order)) {
    eng::Log("EventManage: onBuyComplete with a product index that is not a number: \"" + strIndex +
             "\"; dropped");
    return;
  }
  if (!order.empty() && eng::PlayerPrefs::GetInt(OrderKey(order), 0) == 1) {
    // Granted before (a repeated message, or delivered again because the confirmation was lost).
    eng::Log("EventManage: order " + order + " was granted already; nothing more");
    if (eng::PlayerPrefs::Saved()) OrvanAdSDK::AndroidCall("ConsumePurchase", {order});
    return;
  }
  if (!order.empty() && OrvanAdSDK::AndroidCall_Int("HasPurchase", {order}) != 1) {
    eng::Log("EventManage: order " + order + " is not a paid purchase the store holds; nothing granted");
    FailAsked();
    return;
  }
  const bool answersRequest = nAskedProduct >= 0 && Answers(nAskedProduct, index);
  if (order.empty() && nAskedProduct < 0) {
    eng::Log("EventManage: a purchase answer for no purchase in progress; nothing granted");
    return;
  }
  if (order.empty() ? !answersRequest : (index < 0 || index > kDiscountProduct)) {
    eng::Log("EventManage: the plug-in reported product " + std::to_string(index) +
             ", which is not what was bought; nothing granted");
    // An order is the store's answer and ends the purchase; a bare index may be a stray one,
    // and the store's proper answer may still follow.
    if (!order.empty()) FailAsked();
    return;
  }
  Grant(index, order, answersRequest);
}

void EventManage::FailAsked() {
  // The store answered, and nothing comes of it: the screen that waits hears the purchase failed
  // (an invalid purchase), instead of waiting for ever.
  if (nAskedProduct < 0) return;
  nAskedProduct = -1;
  if (auto error = actionBuyError) error(2);
}

void EventManage::Grant(int nIndex, const std::string& strOrder, bool blAnswersRequest) {
  if (blAnswersRequest) nAskedProduct = -1;
  const int n = eng::PlayerPrefs::GetInt("OncePayUser", 0);
  {
    // The goods, the order's mark and the count reach the disk together or not at all.
    eng::PlayerPrefs::Batch batch;
    GrantProduct(nIndex);
    if (!strOrder.empty()) eng::PlayerPrefs::SetInt(OrderKey(strOrder), 1);
    eng::PlayerPrefs::SetInt("OncePayUser", n < INT_MAX ? n + 1 : n);  // saturates, never wraps
  }
  // Keep a copy: the goods callback may open a new request that replaces the stored one.
  if (blAnswersRequest)
    if (auto done = actionBuyComplete) done(nIndex);
  OrvanAdSDK::AdjustTrackEvent(std::string(AdjustToken::kPurchaseCompleted));
  if (n >= 0 && n <= 5)
    OrvanAdSDK::AdjustTrackEvent(std::string(AdjustToken::kNthPurchase[n]));
  else
    OrvanAdSDK::AdjustTrackEvent(std::string(AdjustToken::kSeventhOrLaterPurchase));
  if (Board::Instance()) OrvanAdSDK::AdjustTrackEvent(std::string(AdjustToken::kPurchaseDuringGame));
  if (!strOrder.empty()) lsUnconfirmed.push_back(strOrder);
  if (eng::PlayerPrefs::Saved()) {
    ConfirmSaved();
    return;
  }
  blAwaitingSave = true;
  const bool canSave = !eng::PlayerPrefs::IsReadOnly() && !eng::PlayerPrefs::FilePath().empty();
  eng::Log(canSave ? "EventManage: the purchase is granted but not saved yet; retrying"
                   : "EventManage: the purchase is granted for this session; the record cannot be saved");
  strNotice = canSave ? kNoticeRetry : kNoticeReadOnly;
  ++nNotice;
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
  std::shared_ptr<eng::WebRequest> request =
      eng::WebRequest::Get(Dev().strConnectUrl, Dev().flConnectTimeout);
  eng::WaitUntil answered([request] { return request->IsDone(); });
  co_await answered;
  const bool failed = request->status() == 0;
  if (auto error = actionBuyError) error(failed ? 2 : 1);
}

}  // namespace game
