#pragma once
// The two purchase-failure dialogs the shop and the discount offer show over themselves: one for
// a purchase the player cancelled, one for a purchase that failed (no connection, or the store
// refused it). Both buttons close the dialog with the slide; the shop under it stays open.

#include "dialogs/PopDlgBase.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

class BuyFailDlgBase : public PopDlgBase {
 public:
  eng::Ref<eng::Button> btContinue, btClose;
  eng::Ref<eng::Text> lbInfo1, lbInfo2;
  void Start() override;
  void onClose();

 private:
  bool blWired = false;
};

class BuyFailedByCancelDlg : public BuyFailDlgBase {};
class BuyFailedByNoConnectDlg : public BuyFailDlgBase {};

BuyFailedByCancelDlg* BuildBuyFailedByCancelDlg(eng::GameObject* parent);
BuyFailedByNoConnectDlg* BuildBuyFailedByNoConnectDlg(eng::GameObject* parent);

// The failed purchase's two lines: the store out of reach, or the game unable to save (then the
// store charges nothing).
inline constexpr const char* kNoConnectLine1 = "The store could not be reached.";
inline constexpr const char* kNoConnectLine2 = "Check the connection and try again.";
inline constexpr const char* kCannotSaveLine1 = "Your progress cannot be saved right now.";
inline constexpr const char* kCannotSaveLine2 = "Nothing was charged. Free some disk space and try again.";

// Shows the failure dialog of an error code from the bridge: 1 cancelled, anything else failed.
void ShowBuyFailure(int nCode, BuyFailedByCancelDlg* cancel, BuyFailedByNoConnectDlg* noConnect);

}  // namespace game
