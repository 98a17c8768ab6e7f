#include "dialogs/BuyPropDlg.h"

#include <string>

#include "board/Board.h"
#include "dialogs/DialogKit.h"
#include "dialogs/DlgManage.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "hud/GameUI.h"
#include "platform/AdjustTokens.h"
#include "platform/OrvanAdSDK.h"
#include "player/DataManage.h"

namespace game {
namespace {

// Keeps the present picture when the image or the new sprite is missing.
void SetPicture(const eng::Ref<eng::Image>& img, const eng::Sprite& s) {
  if (eng::Image* i = img.Get(); i && s) {
    i->sprite = s;
    i->SetNativeSize();
  }
}

}  // namespace

void BuyPropDlg::Start() {
  if (blWired) return;
  blWired = true;
  dlgkit::Wire(btClose, [this] { OnClose(); });
  dlgkit::Wire(btBuy, [this] { OnBuy(); });
  dlgkit::Wire(balance.button, [this] { OnShowShop(); });
  balance.Find();
}

void BuyPropDlg::ShowDlgByType(int nIndex, std::function<void()> action) {
  // An index such as -1 or 3 falls back to 0, which keeps the array lookups here and in OnBuy in
  // range.
  CurrentIndex = nIndex < 0 || nIndex > 2 ? 0 : nIndex;
  const auto i = static_cast<size_t>(CurrentIndex);
  SetPicture(imgPropIcon, PropIcon[i]);
  SetPicture(imgPropInfo, PropInfo[i]);
  if (eng::Button* buy = btBuy.Get())
    if (auto* img = buy->GetComponent<eng::Image>(); img && BtnGoldCount[i]) {
      img->sprite = BtnGoldCount[i];
      img->type = eng::Image::Type::Simple;
      img->SetNativeSize();
    }
  if (!balance.text) balance.Find();
  balance.Show();
  actionUpdate = std::move(action);
}

void BuyPropDlg::PopBegin() {
  // Called by hand so the buttons work from the first opening; blWired makes a repeated call do
  // nothing.
  Start();
  blBought = false;
  // Paused only while a game runs (not during the ready countdown); only then resumed.
  Board* board = Board::Instance();
  blPausedBoard = board && board->OnPause();
  balance.Follow(true);
}

void BuyPropDlg::PushEnd() {
  balance.Follow(false);
  // Undoes only a pause that OnPause reported for this opening.
  if (Board* board = Board::Instance(); board && blPausedBoard) board->OnResume();
  blPausedBoard = false;
}

void BuyPropDlg::Update() {
  balance.Tick();
}

void BuyPropDlg::OnClose() {
  if (!IsActive() || IsMoving()) return;
  dlgkit::Play(eAudioType::SOUND_BUTTON);
  if (DlgManage* dlg = DlgManage::Instance()) dlg->ShowDlg(DlgType::BUYPROP, false, true, true);
}

void BuyPropDlg::OnShowShop() {
  balance.OpenShop(*this);
}

void BuyPropDlg::OnBuy() {
  if (!IsActive() || IsMoving() || blBought) return;
  DataManage* record = DataManage::Instance();
  const int price = GoldCount[static_cast<size_t>(CurrentIndex)];
  if (!record || record->GetCoinCount() < price) {
    OnShowShop();
    return;
  }
  dlgkit::Play(eAudioType::SOUND_BUTTON);
  blBought = true;
  OrvanAdSDK::AdjustTrackEvent(std::string(AdjustToken::kPropBuy[static_cast<size_t>(CurrentIndex)]));
  GameUI* ui = gameUI.Get() ? gameUI.Get() : GameUI::Instance();
  eng::PlayerPrefs::Batch batch;  // the prop and its price together
  switch (CurrentIndex) {
    case 2:
      record->SetPropTimeCount(1);
      record->SetCoinCount(-price);
      if (ui) ui->onTime();  // the time is added at once, though the board is paused
      break;
    case 1:
      record->SetPropShuffaCount(1);
      record->SetCoinCount(-price);
      break;
    default:
      record->SetPropFindCount(1);
      record->SetCoinCount(-price);
      if (ui) ui->onFind();  // the hint shows when the board resumes
      break;
  }
  if (actionUpdate) actionUpdate();
  balance.Show();
  if (DlgManage* dlg = DlgManage::Instance()) dlg->ShowDlg(DlgType::BUYPROP, false, true, true);
}

// ---------------------------------------------------------------- layout

using eng::GameObject;
using eng::Vec2;
using namespace dlgkit;

BuyPropDlg* BuildBuyPropDlg(GameObject* parent, GameUI* ui) {
  const dlgkit::DialogParts d = dlgkit::MakeDialog(parent, "BuyPropDlg", {900, 940});
  auto* dlg = d.root->AddComponent<BuyPropDlg>();
  dlg->gameUI = ui;
  MakeTitle(d.panel, "Need a Hand?");
  dlg->btClose = CloseButton(d.panel);
  const char* props[3] = {"find", "shuffle", "time"};
  for (size_t i = 0; i < 3; ++i) {
    dlg->PropIcon[i] = UiArt(std::string("prop_") + props[i]);
    dlg->PropInfo[i] = GameArt(std::string("prop_info_") + props[i]);
    // The picture's name comes from the price, 200 giving "price_200", so a new price needs art of
    // that name.
    dlg->BtnGoldCount[i] = GameArt("price_" + std::to_string(BuyPropDlg::GoldCount[i]));
  }
  eng::Image* halo = MakeImage(d.panel, "halo", UiArt("giftbox_glow"), {0, 200}, {420, 420});
  halo->color = {1, 0.95f, 0.75f, 0.8f};
  eng::Image* icon = MakeImage(d.panel, "imgPropIcon", dlg->PropIcon[0], {0, 200}, {128, 128});
  // Enlarges by scale, not size, because SetPicture resets the size to the picture's own.
  icon->gameObject()->transform().SetLocalScale({1.7f, 1.7f, 1});
  dlg->imgPropIcon = icon;
  dlg->imgPropInfo = MakeImage(d.panel, "imgPropInfo", dlg->PropInfo[0], {0, 0}, {760, 120});
  eng::Button* buy = MakeButton(d.panel, "btBuy", "button_green", "", {0, -160}, {380, 150});
  if (auto* img = buy->GetComponent<eng::Image>()) {
    img->sprite = dlg->BtnGoldCount[0];
    img->type = eng::Image::Type::Simple;
  }
  dlg->btBuy = buy;
  dlg->balance.button = MakeCoinButton(d.panel, "btShowShop", {0, -335});
  return dlg;
}

}  // namespace game
