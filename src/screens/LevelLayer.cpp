#include "screens/LevelLayer.h"

#include <string>

#include "dialogs/DlgManage.h"
#include "engine/input/Input.h"
#include "hud/LifeAndCoin.h"
#include "platform/AdjustTokens.h"
#include "platform/OrvanAdSDK.h"
#include "player/DataManage.h"
#include "screens/MenuKit.h"
#include "screens/SceneLayerManage.h"

namespace game {
namespace {

void Open(DlgType type) { menukit::OpenDialog(type); }

eng::GameObject* ObjectOf(eng::Button* bt) { return bt ? bt->gameObject() : nullptr; }

}  // namespace

void OpenArrivalDialogs() {
  // Both companions start in every load of the menu scene, and each load brings its own
  // registry: the first to start opens the arrival dialog, the other must not open a second.
  static eng::Ref<DlgManage> arrivedAt;
  DlgManage* registry = DlgManage::Instance();
  if (!registry || arrivedAt.Get() == registry) return;
  arrivedAt = registry;
  DataManage* record = DataManage::Instance();
  if (!record) return;
  if (record->ShowBuyLifeDlg) {
    record->ShowBuyLifeDlg = false;
    Open(DlgType::LIVE);
    return;
  }
  if (record->GetAllUnlockLevelCount() > 5 && record->GetShowDiscountStore()) Open(DlgType::DISCOUNTSTORE);
}

void UpdateOfferButton(eng::Button* btSpinGift, eng::Text* txtSaleTime) {
  const DataManage* record = DataManage::Instance();
  // Without a record, -1 falls outside the window and hides the button.
  const int secs = record ? record->GetShowDiscountStoreTime() : -1;
  if (secs > 0 && secs <= kDiscountWindowSeconds) {
    menukit::SetShown(ObjectOf(btSpinGift), true);
    // Shows the time left, not the time passed: 60 seconds in, 7140 remain, shown as 01:59:00. At
    // 7200 it reads zero, and one second later the button is hidden.
    if (txtSaleTime) txtSaleTime->text = menukit::HourMinSec(kDiscountWindowSeconds - secs);
  } else {
    menukit::SetShown(ObjectOf(btSpinGift), false);
  }
}

// ---------------------------------------------------------------- LevelLayer

void LevelLayer::Awake() { _instance = this; }

void LevelLayer::Start() {
  menukit::Wire(btSpinGift.Get(), [this] { OnShowGift(); });
  menukit::Wire(btBack.Get(), [this] { OnBack(); });
  menukit::Wire(btHome.Get(), [this] { OnBack(); });
  menukit::SetShown(ObjectOf(btBack.Get()), false);
  OpenArrivalDialogs();
  if (const DataManage* record = DataManage::Instance()) {
    const int secs = record->GetShowDiscountStoreTime();
    if (secs >= 1 && secs < kDiscountWindowSeconds) menukit::SetShown(ObjectOf(btSpinGift.Get()), true);
  }
}

void LevelLayer::Update() {
  UpdateOfferButton(btSpinGift.Get(), txtSaleTime.Get());
  // While a dialog shows, the key must not switch the screen beneath it.
  if (eng::Input::GetKeyDown(eng::Key::Back) && !menukit::DialogShowing()) StepBack();
}

void LevelLayer::StepBack() {
  SceneLayerManage* layers = SceneLayerManage::Instance();
  if (!layers) return;
  // The else keeps this to one step per call. Two separate tests could see the layer just switched
  // to and go from the level grid straight to the main menu.
  if (layers->CurrentLayerType == SceneLayerType::Layer_Level)
    layers->onChangLayer(SceneLayerType::Layer_BigLevel);
  else if (layers->CurrentLayerType == SceneLayerType::Layer_BigLevel)
    layers->onChangLayer(SceneLayerType::Layer_Menu);
}

void LevelLayer::OnBack() {
  menukit::ButtonSound();
  StepBack();
}

void LevelLayer::OnShowGift() {
  menukit::ButtonSound();
  Open(DlgType::DISCOUNTSTORE);
  menukit::SetShown(ObjectOf(btSpinGift.Get()), false);
}

// ---------------------------------------------------------------- LevelUI

void LevelUI::Start() {
  // The handlers below send the same events and open dialogs as well, so they are wired only where
  // the bar is absent; with the bar, its own buttons do the opening.
  if (GetComponent<LifeAndCoin>()) {
    // On the lives-and-coins bar its own buttons open the lives, shop and settings dialogs;
    // this adds the analytics events of the lives and coins buttons.
    menukit::Wire(btAddLife.Get(), [] { OrvanAdSDK::AdjustTrackEvent(std::string(AdjustToken::kLivesButton)); });
    menukit::Wire(btAddGold.Get(), [] { OrvanAdSDK::AdjustTrackEvent(std::string(AdjustToken::kCoinsButton)); });
  } else {
    menukit::Wire(btAddLife.Get(), [this] { onAddLife(); });
    menukit::Wire(btAddGold.Get(), [this] { onAddGold(); });
    menukit::Wire(btBack.Get(), [this] { onBack(); });
  }
  menukit::Wire(btSpinGift.Get(), [this] { onSpinGift(); });
  OpenArrivalDialogs();
  if (const DataManage* record = DataManage::Instance()) {
    const int secs = record->GetShowDiscountStoreTime();
    if (secs >= 1 && secs < kDiscountWindowSeconds) menukit::SetShown(ObjectOf(btSpinGift.Get()), true);
  }
}

void LevelUI::Update() { UpdateOfferButton(btSpinGift.Get(), txtSaleTime.Get()); }

void LevelUI::onAddLife() {
  menukit::ButtonSound();
  OrvanAdSDK::AdjustTrackEvent(std::string(AdjustToken::kLivesButton));
  Open(DlgType::LIVE);
}

void LevelUI::onAddGold() {
  menukit::ButtonSound();
  OrvanAdSDK::AdjustTrackEvent(std::string(AdjustToken::kCoinsButton));
  Open(DlgType::SHOP);
}

// Opens the settings dialog, unlike LevelLayer::OnBack, which leaves the screen.
void LevelUI::onBack() {
  menukit::ButtonSound();
  Open(DlgType::SETTING);
}

void LevelUI::onSpinGift() {
  menukit::ButtonSound();
  Open(DlgType::DISCOUNTSTORE);
  menukit::SetShown(ObjectOf(btSpinGift.Get()), false);
}

}  // namespace game
