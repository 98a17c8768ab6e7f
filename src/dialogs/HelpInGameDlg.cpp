#include "dialogs/HelpInGameDlg.h"

#include <string>

#include "board/Board.h"
#include "dialogs/DialogKit.h"
#include "dialogs/DlgManage.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "player/DataManage.h"

namespace game {

int HelpInGameDlg::PageFor(bool inGame, int nBigLevel, int nLevel) {
  if (!inGame) return 1;
  if (nBigLevel != 0) return 0;
  if (nLevel == 1) return 1;
  if (nLevel == 7) return 2;
  if (nLevel == 14) return 3;
  return 0;
}

void HelpInGameDlg::Start() {
  if (blChosen) return;
  blChosen = true;
  const DataManage* record = DataManage::Instance();
  const int page =
      PageFor(blInGame, record ? record->CurrentBigLevel() : 0, record ? record->CurrentLevel() : 0);
  dlgkit::SetShown(objLevel01.Get(), page == 1);
  dlgkit::SetShown(objLevel02.Get(), page == 2);
  dlgkit::SetShown(objLevel03.Get(), page == 3);
}

void HelpInGameDlg::PopBegin() {
  Start();
  nOpenFrame = eng::Time::frameCount();
  Board* board = Board::Instance();
  blPausedBoard = board && board->OnPause();
}

void HelpInGameDlg::PushEnd() {
  if (Board* board = Board::Instance(); board && blPausedBoard) board->OnResume();
  blPausedBoard = false;
}

void HelpInGameDlg::Update() {
  // The release of the press that opened it (the settings' help button) does not close it.
  if (!IsActive() || eng::Time::frameCount() == nOpenFrame) return;
  if (eng::Input::GetMouseButtonUp(0))
    if (DlgManage* dlg = DlgManage::Instance()) dlg->ShowDlg(DlgType::HELPINGAME, false, false, true);
}

// ---------------------------------------------------------------- layout

using eng::GameObject;
using namespace dlgkit;

namespace {

GameObject* Page(GameObject* panel, const std::string& name, const std::string& title, const std::string& art,
                 const std::string& line1, const std::string& line2) {
  GameObject* page = GameObject::Create(name, panel);
  Place(page, {0, 0}, {900, 1200});
  Ink(page, "lbTitle", title, {0, 400}, {800, 80}, 56);
  MakeImage(page, "picture", UiArt(art), {0, 100}, {640, 400})->raycastTarget = false;
  Ink(page, "lbLine1", line1, {0, -170}, {820, 64}, 40);
  Ink(page, "lbLine2", line2, {0, -240}, {820, 64}, 40);
  page->SetActive(false);
  return page;
}

}  // namespace

HelpInGameDlg* BuildHelpInGameDlg(GameObject* parent, bool blInGame) {
  const DialogParts d = MakeDialog(parent, "HelpInGameDlg", {900, 1200});
  auto* dlg = d.root->AddComponent<HelpInGameDlg>();
  dlg->blInGame = blInGame;
  MakeTitle(d.panel, "How to Play");
  dlg->objLevel01 = Page(d.panel, "objLevel01", "Link the Pairs", "help_link",
                         "Tap two matching tiles that a line", "with at most two turns can join.");
  dlg->objLevel02 = Page(d.panel, "objLevel02", "Props", "help_props", "A hint shows a pair, a shuffle deals",
                         "the tiles again, +11s adds time.");
  dlg->objLevel03 = Page(d.panel, "objLevel03", "Stones", "help_stones", "Stones never match: the line",
                         "has to go around them.");
  Ink(d.panel, "lbTap", "Tap anywhere to go on", {0, -480}, {800, 60}, 36);
  return dlg;
}

}  // namespace game
