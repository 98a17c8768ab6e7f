#include "dialogs/DiscountStoreDlg.h"

#include <string>

#include "dialogs/BuyFailDlg.h"
#include "dialogs/DialogKit.h"
#include "dialogs/DlgManage.h"
#include "dialogs/ShopDlg.h"
#include "engine/core/Log.h"
#include "platform/AdjustTokens.h"
#include "platform/EventManage.h"
#include "platform/OrvanAdSDK.h"
#include "player/DataManage.h"

namespace game {

void DiscountStoreDlg::Start() {
  if (blWired) return;
  blWired = true;
  dlgkit::Wire(btBuy, [this] { onBuy(); });
  dlgkit::Wire(btClose, [this] { onClose(); });
}

void DiscountStoreDlg::onBuy() {
  if (!IsActive() || IsMoving() || blPending) return;
  EventManage* events = EventManage::Instance();
  if (!events) {
    eng::Log("DiscountStoreDlg: no receiver for the plug-in's answers; the purchase is not started");
    return;
  }
  dlgkit::Play(eAudioType::SOUND_BUTTON);
  OrvanAdSDK::AdjustTrackEvent(std::string(AdjustToken::kShopPurchaseStarted[kDiscountProduct]));
  blPending = true;
  const unsigned request = ++nRequest;
  const eng::Ref<DiscountStoreDlg> self = this;
  events->onBuy(
      kDiscountProduct,
      [self, request](int) {
        // The receiver has granted the bundle already; an offer closed meanwhile shows nothing.
        DiscountStoreDlg* dlg = self.Get();
        if (!dlg || !dlg->blPending || request != dlg->nRequest) return;
        dlg->blPending = false;
        OrvanAdSDK::AdjustTrackEvent(std::string(AdjustToken::kShopPurchasePaid[kDiscountProduct]));
        if (DlgManage* reg = DlgManage::Instance()) reg->ShowDlg(DlgType::DISCOUNTSTORE, false, true, true);
      },
      [self, request](int code) {
        DiscountStoreDlg* dlg = self.Get();
        if (!dlg || !dlg->blPending || request != dlg->nRequest) return;
        dlg->blPending = false;
        ShowBuyFailure(code, dlg->buyFailedByCancelDlg.Get(), dlg->buyFailedByNoConnectDlg.Get());
      });
}

void DiscountStoreDlg::onClose() {
  if (!IsActive() || IsMoving()) return;
  if (DlgManage* reg = DlgManage::Instance()) reg->ShowDlg(DlgType::DISCOUNTSTORE, false, true, true);
}

// ---------------------------------------------------------------- layout

using eng::GameObject;
using namespace dlgkit;

DiscountStoreDlg* BuildDiscountStoreDlg(GameObject* parent) {
  const DialogParts d = MakeDialog(parent, "DiscountStoreDlg", {940, 1240});
  auto* dlg = d.root->AddComponent<DiscountStoreDlg>();
  MakeTitle(d.panel, "Special Offer");
  dlg->btClose = CloseButton(d.panel);
  MakeImage(d.panel, "badge", UiArt("discount_badge"), {300, 420}, {220, 220});
  Ink(d.panel, "lbOnce", "Only once!", {-120, 430}, {500, 70}, 50);
  struct Line {
    const char* art;
    const char* text;
    float y;
  };
  // These are captions only; the grant itself is GrantProduct's, so a change to the bundle has to
  // be made in both places. The 5 days are the bundle's 120 hours.
  const Line lines[4] = {{"coin", "12000 coins", 240},
                         {"heart_unlimited", "5 days of free lives", 90},
                         {"prop_find", "5 hints", -60},
                         {"prop_shuffle", "5 shuffles", -210}};
  for (const Line& l : lines) {
    MakeImage(d.panel, std::string("icon_") + l.art, UiArt(l.art), {-320, l.y}, {120, 120});
    Ink(d.panel, std::string("lb_") + l.art, l.text, {60, l.y}, {640, 70}, 44)->alignment =
        eng::Text::Anchor::MiddleLeft;
  }
  Ink(d.panel, "lbWas", "Worth $29.99", {0, -340}, {600, 60}, 36);
  dlg->btBuy = Pulsing(MakeButton(d.panel, "btBuy", "button_orange", "$4.99", {0, -480}, {440, 170}));
  return dlg;
}

}  // namespace game
