#pragma once
// The coin balance a dialog shows on its coin button (dlgkit::MakeCoinButton, the balance in the
// button's child "txtGold"), and the shop that button opens. The balance is shown when the
// dialog opens, every 20 frames while it shows, and at once when a purchase completes in the
// shop opened from it, so it is right before the shop slides out.

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

class PopDlgBase;

class CoinBalance {
 public:
  eng::Ref<eng::Button> button;
  eng::Ref<eng::Text> text;  // "txtGold" under the button

  void Find();        // looks the text up under the button
  void Show() const;  // the record's coins now
  // On: found and shown at once, then kept up by Tick; off while the dialog is closed.
  void Follow(bool on);
  void Tick() const;  // from the dialog's Update
  // A press of the button while `dlg` shows: the button sound and the shop on top.
  void OpenShop(const PopDlgBase& dlg) const;

 private:
  bool blFollow = false;
};

}  // namespace game
