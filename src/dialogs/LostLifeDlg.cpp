#include "dialogs/LostLifeDlg.h"

#include "board/Board.h"
#include "dialogs/DialogKit.h"
#include "dialogs/DlgManage.h"
#include "platform/OrvanAdSDK.h"
#include "player/DataManage.h"

namespace game {

void LostLifeDlg::Start() {
  if (blWired) return;
  blWired = true;
  dlgkit::Wire(btClose, [this] { OnClose(); });
  dlgkit::Wire(btOk, [this] { OnOk(); });
}

void LostLifeDlg::SetLostOkType(LostOkType _type) {
  _lostOkType = _type;
  if (IsActive()) Word();
}

void LostLifeDlg::PopBegin() {
  blDone = false;
  Word();
}

void LostLifeDlg::Word() {
  DataManage* record = DataManage::Instance();
  const bool blUnlimited = record && record->TestJianLifeCount() > 0;
  const bool blCosts = record && !blUnlimited && record->GetLifeCount() > 0;
  const bool blRestart = _lostOkType == LostOkType::RESTART;
  dlgkit::SetShown(gameObject()->Find("obj/heart/txtLost"), blCosts);
  if (eng::Text* title = dlgkit::FindText(gameObject(), "obj/title/txtTitle"))
    title->text = blRestart ? "Restart the Level?" : "Leave the Level?";
  if (eng::Text* ok = dlgkit::FindText(gameObject(), "obj/btOk/Text")) ok->text = blRestart ? "Restart" : "Leave";
  if (eng::Text* info = dlgkit::FindText(gameObject(), "obj/lbInfo")) {
    if (blRestart)
      // With no life left a restart cannot start the level; it goes to the lives instead.
      info->text = blCosts       ? "Restarting now costs a life."
                   : blUnlimited ? "Lives are unlimited: restarting costs no life."
                                 : "No lives left: a restart needs one.";
    else
      info->text = blCosts       ? "Leaving now costs a life."
                   : blUnlimited ? "Lives are unlimited: leaving costs no life."
                                 : "Leaving now costs no life.";
  }
}

void LostLifeDlg::OnClose() {
  if (!IsActive() || IsMoving() || blDone) return;
  blDone = true;
  dlgkit::Play(eAudioType::SOUND_BUTTON);
  if (DlgManage* dlg = DlgManage::Instance()) dlg->ShowDlg(DlgType::LOSTLIFE, false, true, true);
  // The pause dialog closed without resuming the board when it opened this question, so backing
  // out has to do it.
  if (Board* board = Board::Instance()) board->OnResume();
}

void LostLifeDlg::OnOk() {
  if (!IsActive() || IsMoving() || blDone) return;
  // Set before the life is taken, so a second press cannot take another.
  blDone = true;
  dlgkit::Play(eAudioType::SOUND_BUTTON);
  DataManage* record = DataManage::Instance();
  if (record) record->JianLifeCount();
  Board* board = Board::Instance();
  if (_lostOkType == LostOkType::MENU) {
    // Only the way to the menu reports the level, as 0 when there is no record.
    OrvanAdSDK::SetUmeng(record ? record->GetQuanLevel() : 0, 2);
    if (board) board->OnMenu();
  } else if (board) {
    board->OnRestart();
  }
}

// ---------------------------------------------------------------- layout

using eng::GameObject;
using eng::Vec2;
using namespace dlgkit;

LostLifeDlg* BuildLostLifeDlg(GameObject* parent) {
  const dlgkit::DialogParts d = dlgkit::MakeDialog(parent, "LostLifeDlg", {880, 780});
  auto* dlg = d.root->AddComponent<LostLifeDlg>();
  MakeTitle(d.panel, "Leave the Level?");
  dlg->btClose = CloseButton(d.panel);
  eng::Image* heart = MakeImage(d.panel, "heart", UiArt("heart"), {0, 140}, {200, 200});
  // A child of the heart, so its position is measured from the heart's centre.
  eng::Text* lost = MakeText(heart->gameObject(), "txtLost", "-1", {0, 8}, {160, 100}, 76);
  lost->outlineColor = {0.45f, 0.05f, 0.05f, 1};
  lost->outlineWidth = 4;
  Ink(d.panel, "lbInfo", "Leaving now costs a life.", {0, -40}, {800, 70}, 44);
  dlg->btOk = MakeButton(d.panel, "btOk", "button_orange", "Leave", {0, -220}, {360, 150});
  return dlg;
}

}  // namespace game
