#include "dialogs/BuyFailDlg.h"

#include "dialogs/DialogKit.h"
#include "engine/core/Log.h"
#include "engine/store/PlayerPrefs.h"

namespace game {

void BuyFailDlgBase::Start() {
  // Listeners add up, so a second run without this test would put two on each button.
  if (blWired) return;
  blWired = true;
  dlgkit::Wire(btContinue, [this] { onClose(); });
  dlgkit::Wire(btClose, [this] { onClose(); });
}

void BuyFailDlgBase::onClose() {
  // Drops a press that comes while the dialog is closed or sliding.
  if (!IsActive() || IsMoving()) return;
  dlgkit::Play(eAudioType::SOUND_BUTTON);
  HidePop(false);
}

void ShowBuyFailure(int nCode, BuyFailedByCancelDlg* cancel, BuyFailedByNoConnectDlg* noConnect) {
  PopDlgBase* dlg = nCode == 1 ? static_cast<PopDlgBase*>(cancel) : static_cast<PopDlgBase*>(noConnect);
  if (!dlg) {
    eng::Log("purchase failed (code " + std::to_string(nCode) + "); this scene has no dialog to say so");
    return;
  }
  if (nCode != 1) {
    // A store that cannot keep an order while the game cannot save either charges nothing: the
    // player hears why, not a word about the connection.
    const bool unsaved = eng::PlayerPrefs::IsReadOnly() || !eng::PlayerPrefs::Saved();
    if (eng::Text* line = noConnect->lbInfo1.Get()) line->text = unsaved ? kCannotSaveLine1 : kNoConnectLine1;
    if (eng::Text* line = noConnect->lbInfo2.Get()) line->text = unsaved ? kCannotSaveLine2 : kNoConnectLine2;
  }
  if (!dlg->IsActive()) dlg->ShowPop(true, 0, false);
}

// ---------------------------------------------------------------- layout

using eng::GameObject;
using namespace dlgkit;

namespace {

template <class T>
T* Build(GameObject* parent, const char* name, const char* title, const char* line1, const char* line2,
         const char* picture) {
  const DialogParts d = MakeDialog(parent, name, {880, 820});
  auto* dlg = d.root->AddComponent<T>();
  MakeTitle(d.panel, title);
  dlg->btClose = CloseButton(d.panel);
  MakeImage(d.panel, "icon", UiArt(picture), {0, 150}, {200, 200});
  dlg->lbInfo1 = Ink(d.panel, "lbInfo1", line1, {0, -20}, {800, 64}, 42);
  dlg->lbInfo2 = Ink(d.panel, "lbInfo2", line2, {0, -90}, {800, 64}, 36);
  dlg->btContinue = MakeButton(d.panel, "btContinue", "button_green", "Continue", {0, -250}, {380, 150});
  return dlg;
}

}  // namespace

BuyFailedByCancelDlg* BuildBuyFailedByCancelDlg(GameObject* parent) {
  return Build<BuyFailedByCancelDlg>(parent, "BuyFailedByCancelDlg", "Purchase Cancelled",
                                     "The purchase was cancelled.", "Nothing was charged.", "buy_cancel");
}

BuyFailedByNoConnectDlg* BuildBuyFailedByNoConnectDlg(GameObject* parent) {
  return Build<BuyFailedByNoConnectDlg>(parent, "BuyFailedByNoConnectDlg", "Purchase Failed", kNoConnectLine1,
                                        kNoConnectLine2, "buy_noconnect");
}

}  // namespace game
