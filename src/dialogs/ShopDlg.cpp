#include "dialogs/ShopDlg.h"

#include <cstdio>
#include <string>
#include <utility>

#include "dialogs/BuyFailDlg.h"
#include "dialogs/DialogKit.h"
#include "dialogs/DlgManage.h"
#include "engine/core/Log.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "platform/AdjustTokens.h"
#include "platform/EventManage.h"
#include "platform/OrvanAdSDK.h"
#include "player/DataManage.h"

namespace game {

void GrantProduct(int nIndex) {
  if (nIndex < 0 || nIndex > kDiscountProduct) return;
  DataManage* record = DataManage::Instance();
  if (!record) return;
  const PriceTable& row = kProducts[nIndex];
  eng::PlayerPrefs::Batch batch;  // every part of the product, or none of it
  record->SetLifeFull();
  record->SetFullLifeEndDate(row.LifeHourCount);
  record->SetCoinCount(row.CoinCount);
  if (nIndex == kDiscountProduct) {
    record->SetPropFindCount(5);
    record->SetPropShuffaCount(5);
  }
  record->SetBuyDollar(row.Price);
  if (nIndex == kDiscountProduct) record->SetBuyDiscountStore();
}

// ---------------------------------------------------------------- BuyLoadDlg

void BuyLoadDlg::Update() {
  // Unscaled time keeps the spinner turning when game time is slowed or stopped. Ten steps of 45
  // degrees a second make a full turn in 0.8 s; a long frame still turns it by only one step.
  mTime += 10 * eng::Time::unscaledDeltaTime();
  const int whole = static_cast<int>(mTime);
  if (whole == mOldNum) return;
  mOldNum = whole;
  if (eng::GameObject* spin = mLoadingObj.Get()) {
    eng::Vec3 e = spin->transform().localEulerAngles();
    e.z -= 45;
    // Keeps the angle from growing without end: the step after -315 gives 0, not -360.
    if (e.z <= -360) e.z += 360;
    spin->transform().SetLocalEulerAngles(e);
  }
}

// ---------------------------------------------------------------- ShopDlg

void ShopDlg::Start() {
  if (blStarted) return;
  blStarted = true;
  // Holds the six shop packs without the discount bundle; Complete uses its size as the limit for
  // a reported index, so the shop does not grant product 6.
  lsPriceTable.assign(kProducts, kProducts + kShopPackCount);
  dlgkit::Wire(btBack, [this] { onClose(); });
  for (size_t i = 0; i < btPacks.size(); ++i)
    dlgkit::Wire(btPacks[i], [this, i] { onBuy(static_cast<int>(i)); });
}

// More than a setter: each call also reports the shop as opened, so call it once per opening.
void ShopDlg::setBuyCompleteAction(std::function<void()> action) {
  actionBuyComplete = std::move(action);
  OrvanAdSDK::AdjustTrackEvent(std::string(AdjustToken::kShopOpened));
}

void ShopDlg::PopBegin() {
  Start();
  nPending = -1;
  ShowLoad(false);
}

void ShopDlg::PushBegin() {
  // An answer that arrives after the shop was closed grants nothing.
  nPending = -1;
  // Also shuts out a late answer once the shop is open again: if the press had number 4, closing
  // makes it 5 and the next press gets 6.
  ++nRequest;
  ShowLoad(false);
}

// The callback belongs to one showing; the next opener sets its own.
void ShopDlg::PushEnd() { actionBuyComplete = nullptr; }

void ShopDlg::ShowLoad(bool on) {
  if (eng::GameObject* load = objBuyLoad.Get()) load->SetActive(on);
}

void ShopDlg::onBuy(int nIndex) {
  if (!IsActive() || IsMoving() || nIndex < 0 || nIndex >= kShopPackCount) return;
  if (nPending >= 0) return;  // one purchase at a time
  dlgkit::Play(eAudioType::SOUND_BUTTON);
  EventManage* events = EventManage::Instance();
  // Tested before anything is marked as pending, since otherwise the shop would wait behind its
  // spinner for an answer that cannot come.
  if (!events) {
    eng::Log("ShopDlg: no receiver for the plug-in's answers; the purchase is not started");
    return;
  }
  OrvanAdSDK::AdjustTrackEvent(std::string(AdjustToken::kShopPurchaseStarted[static_cast<size_t>(nIndex)]));
  // The pending pack and the request number are set before the call below, so an answer given
  // during that call is accepted too.
  nPending = nIndex;
  const unsigned request = ++nRequest;
  ShowLoad(true);
  const eng::Ref<ShopDlg> self = this;
  events->onBuy(
      nIndex,
      [self, nIndex, request](int reported) {
        if (ShopDlg* shop = self.Get()) shop->Complete(nIndex, reported, request);
      },
      [self, request](int code) {
        if (ShopDlg* shop = self.Get()) shop->Failed(code, request);
      });
}

void ShopDlg::Complete(int nPressed, int nReported, unsigned request) {
  // The receiver has granted pack nReported already; a shop closed meanwhile has nothing to show.
  if (request != nRequest || nPending < 0) return;
  nPending = -1;
  ShowLoad(false);
  if (ThanksToast* toast = thanks.Get()) toast->Show(ThanksToast::Words(nReported));
  OrvanAdSDK::AdjustTrackEvent(std::string(AdjustToken::kShopPurchasePaid[static_cast<size_t>(nPressed)]));
  if (actionBuyComplete) actionBuyComplete();
  if (DlgManage* dlg = DlgManage::Instance()) dlg->ShowDlg(DlgType::SHOP, false, true, true);
}

void ShopDlg::Failed(int nCode, unsigned request) {
  if (request != nRequest || nPending < 0) return;
  // Frees the shop for another press; it stays open behind the failure dialog.
  nPending = -1;
  ShowLoad(false);
  ShowBuyFailure(nCode, buyFailedByCancelDlg.Get(), buyFailedByNoConnectDlg.Get());
}

void ShopDlg::onClose() {
  if (!IsActive() || IsMoving()) return;
  dlgkit::Play(eAudioType::SOUND_BUTTON);
  if (DlgManage* dlg = DlgManage::Instance()) dlg->ShowDlg(DlgType::SHOP, false, true, true);
}

// ---------------------------------------------------------------- ThanksToast

void ThanksToast::Show(const std::string& strWords) {
  dlgkit::SetText(txtThanks, strWords);
  dlgkit::SetShown(objPanel.Get(), true);
  hide.Kill();
  const eng::Ref<ThanksToast> self = this;
  hide = eng::Tweens::NewSequence()
             .SetTarget(gameObject()->Id())
             .AppendInterval(kShowSeconds)
             .AppendCallback([self] {
               if (self) dlgkit::SetShown(self->objPanel.Get(), false);
             });
}

bool ThanksToast::IsShown() const {
  const eng::GameObject* panel = objPanel.Get();
  return panel && panel->activeInHierarchy();
}

// ---------------------------------------------------------------- PurchaseNotice

void PurchaseNotice::Start() {
  if (blStarted) return;
  blStarted = true;
  dlgkit::Wire(btOk, [this] {
    dlgkit::Play(eAudioType::SOUND_BUTTON);
    dlgkit::SetShown(objPanel.Get(), false);
  });
}

void PurchaseNotice::Update() {
  // Something told while no scene had a notice (during a load) shows in the next scene.
  EventManage* events = EventManage::Instance();
  if (!events || events->nNotice == events->nNoticeShown || events->strNotice.empty()) return;
  events->nNoticeShown = events->nNotice;
  dlgkit::SetText(txtNotice, events->strNotice);
  dlgkit::SetShown(objPanel.Get(), true);
}

ShopDlg* dlgkit::OpenShop(std::function<void()> onBought) {
  DlgManage* dlg = DlgManage::Instance();
  auto* shop = dynamic_cast<ShopDlg*>(dlg ? dlg->ShowDlg(DlgType::SHOP, true, true, true) : nullptr);
  // Set only when this call opened the shop; if it was open already, the callback of the first
  // opener stays in place.
  if (shop) shop->setBuyCompleteAction(std::move(onBought));
  return shop;
}

// ---------------------------------------------------------------- layout

using eng::GameObject;
using eng::Vec2;
using namespace dlgkit;

namespace {

std::string Dollars(float price) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "$%.2f", static_cast<double>(price));
  return buf;
}

// Whole days are used from 48 hours on: 24 gives "24 h", 72 gives "3 days", and 50, not a multiple
// of 24, gives "50 h".
std::string Hours(int hours) {
  if (hours >= DataManage::m_ForEverHours) return "For ever";
  if (hours >= 48 && hours % 24 == 0) return std::to_string(hours / 24) + " days";
  return std::to_string(hours) + " h";
}

}  // namespace

std::string ThanksToast::Words(int nProduct) {
  if (nProduct < 0 || nProduct > kDiscountProduct) return "Thank you!";
  const PriceTable& row = kProducts[nProduct];
  std::string words = "Thank you!\n+" + std::to_string(row.CoinCount) + " coins";
  if (row.LifeHourCount >= DataManage::m_ForEverHours)
    words += ", unlimited lives for ever";
  else if (row.LifeHourCount > 0)
    words += ", " + Hours(row.LifeHourCount) + " of unlimited lives";
  return words;
}

ShopDlg* BuildShopDlg(GameObject* parent) {
  const DialogParts d = MakeDialog(parent, "ShopDlg", {1000, 1560});
  auto* dlg = d.root->AddComponent<ShopDlg>();
  MakeTitle(d.panel, "Shop");
  dlg->btBack = CloseButton(d.panel);
  Ink(d.panel, "lbInfo", "Any pack turns the ads off", {0, 640}, {880, 60}, 38);
  for (int i = 0; i < kShopPackCount; ++i) {
    const PriceTable& row = kProducts[i];
    const float x = i % 2 == 0 ? -232.f : 232.f;
    const float y = 380.f - 370.f * static_cast<float>(i / 2);
    eng::Image* card = MakeImage(d.panel, "pack" + std::to_string(i), UiArt("shop_card"), {x, y}, {440, 350});
    card->type = eng::Image::Type::Sliced;
    card->border = {40, 40, 40, 40};
    GameObject* c = card->gameObject();
    MakeImage(c, "coins", UiArt(i < 2 ? "coin" : "shop_coins"), {-120, 90}, {120, 120});
    eng::Text* coins = MakeText(c, "txtCoins", std::to_string(row.CoinCount), {60, 92}, {240, 80}, 60, kGold);
    coins->outlineColor = {0.35f, 0.17f, 0.03f, 1};
    coins->outlineWidth = 4;
    MakeImage(c, "heart", UiArt("heart_unlimited"), {-120, -20}, {90, 90});
    Ink(c, "txtHours", Hours(row.LifeHourCount), {60, -20}, {240, 64}, 40);
    dlg->btPacks.push_back(MakeButton(c, "btBuy", "button_green", Dollars(row.Price), {0, -118}, {320, 110}));
  }
  Ink(d.panel, "lbLives", "Every pack also fills your lives", {0, -690}, {880, 60}, 36);

  // The spinner over the shop while the plug-in has the purchase.
  GameObject* load = GameObject::Create("objBuyLoad", d.root);
  eng::RectTransform::Of(load)->Stretch();
  auto* dim = load->AddComponent<eng::Image>();
  dim->color = {0, 0, 0, 0.35f};
  dim->raycastTarget = false;  // the shop can still be closed while no answer comes
  eng::Image* spin = MakeImage(load, "mLoadingObj", UiArt("spinner"), {0, 0}, {160, 160});
  spin->raycastTarget = false;
  load->AddComponent<BuyLoadDlg>()->mLoadingObj = spin->gameObject();
  load->SetActive(false);
  dlg->objBuyLoad = load;

  // Beside the shop, not in it, so it outlasts the shop's slide-out.
  GameObject* toastGo = GameObject::Create("ThanksToast", parent);
  eng::RectTransform::Of(toastGo)->Stretch();
  auto* toast = toastGo->AddComponent<ThanksToast>();
  eng::Image* card = MakeImage(toastGo, "objPanel", UiArt("panel_dark"), {0, 250}, {900, 300});
  card->type = eng::Image::Type::Sliced;
  card->border = {48, 48, 48, 48};
  eng::Text* words = MakeText(card->gameObject(), "txtThanks", "", {0, 0}, {840, 260}, 52, kGold);
  words->outlineWidth = 4;
  toast->objPanel = card->gameObject();
  toast->txtThanks = words;
  card->gameObject()->SetActive(false);
  dlg->thanks = toast;

  dlg->buyFailedByCancelDlg = BuildBuyFailedByCancelDlg(parent);
  dlg->buyFailedByNoConnectDlg = BuildBuyFailedByNoConnectDlg(parent);
  return dlg;
}

PurchaseNotice* BuildPurchaseNotice(GameObject* parent) {
  GameObject* holder = GameObject::Create("PurchaseNotice", parent);
  auto* notice = holder->AddComponent<PurchaseNotice>();
  const DialogParts d = MakeDialog(holder, "objNotice", {940, 860});
  MakeTitle(d.panel, "Purchase safe");
  eng::Text* text = Ink(d.panel, "txtNotice", "", {0, 60}, {820, 440}, 44);
  notice->txtNotice = text;
  notice->btOk = MakeButton(d.panel, "btOk", "button_green", "OK", {0, -300}, {380, 150});
  notice->objPanel = d.root;
  return notice;
}

}  // namespace game
