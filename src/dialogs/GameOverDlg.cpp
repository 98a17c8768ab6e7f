#include "dialogs/GameOverDlg.h"

#include "board/Board.h"
#include "dialogs/DialogKit.h"
#include "engine/core/Log.h"
#include "hud/ProgressBar.h"
#include "platform/OrvanAdSDK.h"
#include "player/DataManage.h"

namespace game {

void GameOverDlg::Start() {
  if (blWired) return;
  blWired = true;
  dlgkit::Wire(btMenu, [this] { OnMenu(); });
  dlgkit::Wire(btRestart, [this] { OnRestart(); });
}

void GameOverDlg::PopBegin() {
  Start();
  leaving.Open();
  m_bShowNativeAd = false;
  eng::Log("Game Over PopBegin!");
  DataManage* record = DataManage::Instance();
  bool blLifeTaken = false, blUnlimited = false;
  if (record) {
    const int nBefore = record->GetLifeCount();
    blUnlimited = record->TestJianLifeCount() > 0;
    record->JianLifeCount();
    blLifeTaken = record->GetLifeCount() < nBefore;
  }
  // A board whose clock still holds time ended for want of a move.
  const Board* board = Board::Instance();
  const ProgressBar* clock = board ? board->timeProgressBar.Get() : nullptr;
  const bool blClockOut = !clock || clock->GetValue() <= 0.001f;
  dlgkit::SetShown(txtLost.Get() ? txtLost->gameObject() : nullptr, blLifeTaken);
  dlgkit::SetText(txtInfo, InfoText(blClockOut, blLifeTaken, blUnlimited));
  OrvanAdSDK::SetUmeng(record ? record->GetQuanLevel() : 0, 0);
  OrvanAdSDK::ShowFailDlgAd0();
  if (OrvanAdSDK::HasNative(4, "fail")) {
    m_bShowNativeAd = true;
    ShowNativeAd(4, "fail");
  }
}

std::string GameOverDlg::InfoText(bool blClockOut, bool blLifeTaken, bool blUnlimited) {
  const std::string why = blClockOut ? "The clock ran out." : "No move is left.";
  if (blLifeTaken) return why + " A life is lost.";
  if (blUnlimited) return why + " Lives are unlimited: no life is taken.";
  return why + " No life is taken.";
}

void GameOverDlg::PopEnd() {
  if (!m_bShowNativeAd) OrvanAdSDK::ShowFailDlgAd1();
}

void GameOverDlg::PushBegin() { OrvanAdSDK::HideNativeAd(); }

void GameOverDlg::OnMenu() { leaving.Leave(*this, &Board::OnMenu); }
void GameOverDlg::OnRestart() { leaving.Leave(*this, &Board::OnRestart); }

// ---------------------------------------------------------------- layout

using eng::GameObject;
using eng::Vec2;
using namespace dlgkit;

GameOverDlg* BuildGameOverDlg(GameObject* parent) {
  const dlgkit::DialogParts d = dlgkit::MakeDialog(parent, "GameOverDlg", {880, 820});
  auto* dlg = d.root->AddComponent<GameOverDlg>();
  MakeTitle(d.panel, "Game Over");
  eng::Image* heart = MakeImage(d.panel, "heart", UiArt("heart"), {0, 160}, {220, 220});
  eng::Text* lost = MakeText(heart->gameObject(), "txtLost", "-1", {0, 8}, {160, 100}, 80);
  lost->outlineColor = {0.45f, 0.05f, 0.05f, 1};
  lost->outlineWidth = 4;
  dlg->txtLost = lost;
  dlg->txtInfo = Ink(d.panel, "lbInfo", GameOverDlg::InfoText(true, true, false), {0, -20}, {800, 110}, 42);
  dlg->btMenu = MakeButton(d.panel, "btMenu", "button_orange", "Menu", {-190, -220}, {320, 140});
  dlg->btRestart = MakeButton(d.panel, "btRestart", "button_green", "Retry", {190, -220}, {320, 140});
  return dlg;
}

}  // namespace game
