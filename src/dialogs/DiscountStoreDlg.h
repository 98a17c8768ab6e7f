#pragma once
// The one-off discount bundle (product 6): 12000 coins, 120 hours of unlimited lives, 5 find and
// 5 shuffle props for 4.99. The receiver (EventManage) grants it when the plug-in reports
// product 6 complete; once bought it is never offered again.

#include "dialogs/PopDlgBase.h"
#include "engine/ui/Button.h"

namespace game {

class BuyFailedByCancelDlg;
class BuyFailedByNoConnectDlg;

class DiscountStoreDlg : public PopDlgBase {
 public:
  eng::Ref<eng::Button> btBuy, btClose;
  eng::Ref<BuyFailedByCancelDlg> buyFailedByCancelDlg;
  eng::Ref<BuyFailedByNoConnectDlg> buyFailedByNoConnectDlg;

  void onBuy();
  void onClose();
  bool IsBuying() const { return blPending; }

  void Start() override;
  void PushBegin() override { blPending = false; }

 private:
  bool blWired = false;
  bool blPending = false;
  unsigned nRequest = 0;
};

DiscountStoreDlg* BuildDiscountStoreDlg(eng::GameObject* parent);

}  // namespace game
