#pragma once
// The receiver of the platform plug-in's messages: one object for the whole run, named
// "EventManage", surviving every scene load. Screens ask for rewarded videos and purchases
// here; the plug-in answers later by calling the receiver's methods by name, and the receiver
// runs the action the screen stored. Each request replaces the stored actions. A video's action
// is not cleared after it runs, so a repeated completion runs it again.
//
// A purchase is the receiver's own business, because the player has paid whether or not the
// screen that asked is still open: the receiver grants the product the store reports, in one
// write of the record with the purchase's order id, and then runs the screen's action. The
// store's answer is "<product index>|<order id>"; the order is granted once, only when the
// plug-in holds it as paid ("HasPurchase"), and confirmed to the plug-in ("ConsumePurchase")
// only once the grant is on disk, so a plug-in that delivers unconfirmed orders again at the
// next start never loses one. An answer of a bare index has no identity: it counts only as the
// answer to the purchase in progress, once. An order that grants nothing (one the store does not
// hold, or of a product not sold) fails the purchase in progress, so the screen that waits is
// always answered. While a grant waits for the disk the player is told that the
// purchase is safe (PurchaseNotice).

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace game {

class EventManage : public eng::Component {
 public:
  std::function<void()> actionPlayVideoComplete;
  std::function<void(int)> actionBuyComplete;
  std::function<void(int)> actionBuyError;  // 1 cancelled by the player, 2 no connection or invalid

  static EventManage* Instance() { return _instance.Get(); }

  // Called by the game.
  bool HasVideo();
  void PlayVideo(std::function<void()> onComplete);
  void onBuy(int nIndex, std::function<void(int)> onComplete, std::function<void(int)> onError);

  // Called by the plug-in through messages by name.
  void PlayVideoComplete(const std::string& str);
  void onBuyComplete(const std::string& strIndex);
  void BuyCoinsCancel(const std::string& strBuyID);
  void BuyCoinsByInvalid(const std::string& strBuyID);
  void BuyCoinsOk_IOS_CallBack(const std::string& strBuyID);
  void UpdateRankScore(const std::string& str);
  void GAPurchase(const std::string& strValue);

  // Splits a purchase answer into its product index and its order id (empty for a bare
  // index). False when the index is not a plain number or the order id is empty or holds
  // anything but letters, digits and ".-_:".
  static bool ParsePurchase(const std::string& str, int& nIndex, std::string& strOrder);
  // The record's key marking an order granted.
  static std::string OrderKey(const std::string& strOrder);

  // What the player should be told about a purchase not yet saved, and a count that goes up
  // with each new thing to tell (a notice shown in every scene follows it).
  std::string strNotice;
  unsigned nNotice = 0;
  unsigned nNoticeShown = 0;  // the last count a notice showed, in whichever scene
  // Orders granted whose grant is not on disk yet; confirmed to the plug-in once it is.
  std::vector<std::string> lsUnconfirmed;
  bool IsBuying() const { return nAskedProduct >= 0; }

  // Reads a product index: one or more decimal digits and nothing else, within int range.
  // False for anything else (signs, spaces, trailing text, overflow).
  static bool ParseIndex(const std::string& str, int& nIndex);

  // Creates the receiver object when none exists (it survives scene loads) and returns it.
  static EventManage* Ensure();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  static constexpr const char* kNoticeRetry =
      "Your purchase is safe. It could not be saved just now; the game keeps trying, and it will be "
      "added even if you close the game.";
  static constexpr const char* kNoticeSaved = "Your purchase is saved.";
  static constexpr const char* kNoticeReadOnly =
      "Your purchase is safe, but your progress cannot be saved on this device. The purchase is "
      "yours for this session and is added again each time the game starts until it can be saved.";

 private:
  eng::Task TestConnect();
  void Grant(int nIndex, const std::string& strOrder, bool blAnswersRequest);
  void ConfirmSaved();
  void FailAsked();

  int nAskedProduct = -1;  // the product of the purchase in progress, or -1
  bool blAwaitingSave = false;  // the player was told a purchase is not saved yet
  unsigned nBuyRequest = 0;

  static inline eng::Ref<EventManage> _instance;
};

}  // namespace game
