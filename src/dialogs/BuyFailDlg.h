#pragma once
// The two purchase-failure dialogs the shop and the discount offer show over themselves: one for
// a purchase the player cancelled, one for a purchase that failed (no connection, or the store
// refused it). Both buttons close the dialog with the slide; the shop under it stays open.

#include "dialogs/PopDlgBase.h"
#include "engine/ui/Button.h"

namespace game {

class BuyFailDlgBase : public PopDlgBase {
 public:
  eng::Ref<eng::Button> btContinue, btClose;
  void Start() override;
  void onClose();

 private:
  bool blWired = false;
};

class BuyFailedByCancelDlg : public BuyFailDlgBase {};
class BuyFailedByNoConnectDlg : public BuyFailDlgBase {};

BuyFailedByCancelDlg* BuildBuyFailedByCancelDlg(eng::GameObject* parent);
BuyFailedByNoConnectDlg* BuildBuyFailedByNoConnectDlg(eng::GameObject* parent);

// Shows the failure dialog of an error code from the bridge: 1 cancelled, anything else failed.
void ShowBuyFailure(int nCode, BuyFailedByCancelDlg* cancel, BuyFailedByNoConnectDlg* noConnect);

}  // namespace game
