/*
 * Writes the record's current coin count into a dialog's text through one helper, which Follow,
 * Tick and the shop's callback share, and which changes nothing when no record exists.
 */
#include "dialogs/CoinBalance.h"

#include <string>

#include "dialogs/DialogKit.h"
#include "dialogs/ShopDlg.h"
#include "engine/time/Time.h"
#include "player/DataManage.h"

namespace game {
namespace {

void ShowCoinsIn(const eng::Ref<eng::Text>& text) {
  if (const DataManage* record = DataManage::Instance())
    dlgkit::SetText(text, std::to_string(record->GetCoinCount()));
}

}  // namespace

void CoinBalance::Find() {
  if (eng::Button* bt = button.Get()) text = dlgkit::FindText(bt->gameObject(), "txtGold");
}

void CoinBalance::Show() const { ShowCoinsIn(text); }

void CoinBalance::Follow(bool on) {
  blFollow = on;
  if (!on) return;
  Find();
  Show();
}

void CoinBalance::Tick() const {
  if (blFollow && eng::Time::frameCount() % 20 == 0) Show();
}

void CoinBalance::OpenShop(const PopDlgBase& dlg) const {
  if (!dlg.IsActive()) return;
  dlgkit::Play(eAudioType::SOUND_BUTTON);
  // The callback keeps its own copy of the text reference, so it does not depend on this object.
  dlgkit::OpenShop([shown = text] { ShowCoinsIn(shown); });
}
}  // namespace game
