#pragma once
// The coin shop: six packs of coins and unlimited-lives time sold for real money through the
// platform plug-in. The receiver (EventManage) grants a pack when the plug-in reports the
// purchase complete, by the product it reports, also when the shop was closed meanwhile; the
// shop then refreshes and closes if it still waits for that answer. A cancelled or failed
// purchase grants nothing, leaves the shop open and shows the matching failure dialog.
// Screens that show counters hand the shop a callback (setBuyCompleteAction) to refresh them.

#include <functional>
#include <string>
#include <vector>

#include "dialogs/PopDlgBase.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Text.h"

namespace game {

class BuyFailedByCancelDlg;
class BuyFailedByNoConnectDlg;

struct PriceTable {
  int CoinCount = 0;
  int LifeHourCount = 0;  // 999: for ever
  float Price = 0;        // US dollars
};

// The products by the index the plug-in's "BuyCoins" receives: 0-5 the shop's packs, 6 the
// discount bundle (which adds 5 find and 5 shuffle props).
inline constexpr PriceTable kProducts[7] = {
    {1000, 2, 0.99f},     {3300, 24, 2.99f},    {5750, 72, 4.99f},   {12000, 168, 9.99f},
    {25000, 360, 19.99f}, {39000, 999, 29.99f}, {12000, 120, 4.99f},
};
inline constexpr int kShopPackCount = 6;
inline constexpr int kDiscountProduct = 6;

// A spinner shown while a purchase waits for the plug-in's answer: every frame mTime grows by
// ten times the frame time, and whenever its whole part changes the picture turns an eighth of
// a turn clockwise.
class BuyLoadDlg : public eng::Component {
 public:
  eng::Ref<eng::GameObject> mLoadingObj;
  float mTime = 0;
  int mOldNum = 0;
  void Update() override;
};

// A short "Thank you!" over the screen when a purchase made in the shop is granted, naming what
// it gave; it stays while the shop slides away and then goes by itself.
class ThanksToast : public eng::Component {
 public:
  static constexpr float kShowSeconds = 2.5f;
  eng::Ref<eng::GameObject> objPanel;
  eng::Ref<eng::Text> txtThanks;
  void Show(const std::string& strWords);
  bool IsShown() const;
  // "Thank you! +3300 coins" and the unlimited lives the product gave.
  static std::string Words(int nProduct);

 private:
  eng::Sequence hide;
};

class ShopDlg : public PopDlgBase {
 public:
  eng::Ref<ThanksToast> thanks;
  eng::Ref<eng::GameObject> objBuyLoad, objRemoveAds;
  eng::Ref<eng::Button> btBack;
  std::vector<eng::Ref<eng::Button>> btPacks;  // index 0-5
  eng::Ref<BuyFailedByCancelDlg> buyFailedByCancelDlg;
  eng::Ref<BuyFailedByNoConnectDlg> buyFailedByNoConnectDlg;
  std::vector<PriceTable> lsPriceTable;
  std::function<void()> actionBuyComplete;

  // Runs `action` after the next completed purchase (until the shop next slides out).
  void setBuyCompleteAction(std::function<void()> action);

  void onBuy(int nIndex);
  void onClose();
  bool IsBuying() const { return nPending >= 0; }

  void Start() override;
  void PopBegin() override;
  void PushBegin() override;
  void PushEnd() override;

 private:
  void Complete(int nPressed, int nReported, unsigned nRequest);
  void Failed(int nCode, unsigned nRequest);
  void ShowLoad(bool on);

  bool blStarted = false;
  int nPending = -1;      // the pack whose answer is awaited, or -1
  unsigned nRequest = 0;  // numbers the purchases, so a stale or repeated answer changes nothing here
};

// Tells the player, over whatever shows, what the receiver has to say about a purchase not yet
// saved (EventManage::strNotice) and then that it is saved, each new thing once in whichever
// scene shows it first; its OK button hides it.
class PurchaseNotice : public eng::Component {
 public:
  eng::Ref<eng::GameObject> objPanel;
  eng::Ref<eng::Text> txtNotice;
  eng::Ref<eng::Button> btOk;
  void Start() override;
  void Update() override;

 private:
  bool blStarted = false;
};

// The notice laid out for the 1080 x 1920 canvas under `parent`, its panel hidden.
PurchaseNotice* BuildPurchaseNotice(eng::GameObject* parent);

// Grants product `nIndex` (0-6) to the record: full lives, the unlimited-lives hours, the
// coins, the money spent, and for the bundle its props and the offer marked bought.
void GrantProduct(int nIndex);

namespace dlgkit {

// Opens the scene's shop with its slide over what shows; it runs `onBought` after a purchase
// completes there, until it next slides out. The shop, or nullptr when the scene has none or it
// is open already.
ShopDlg* OpenShop(std::function<void()> onBought);

}  // namespace dlgkit

// The shop laid out for the 1080 x 1920 canvas under `parent`, hidden, with its failure
// dialogs and loading spinner.
ShopDlg* BuildShopDlg(eng::GameObject* parent);

}  // namespace game
