#pragma once
// The help pages: how tiles link (page 1), the props (page 2) and stones (page 3). The menu's
// copy always shows page 1; the game scene's copy shows the page of the level being played
// (levels 1, 7 and 14 of the first chapter), chosen once per scene. Any release of the pointer
// closes it; the board is paused while it shows.

#include "dialogs/PopDlgBase.h"

namespace game {

class HelpInGameDlg : public PopDlgBase {
 public:
  bool blInGame = false;
  eng::Ref<eng::GameObject> objLevel01, objLevel02, objLevel03;

  // The page for a level: 1, 2, 3, or 0 for none.
  static int PageFor(bool blInGame, int nBigLevel, int nLevel);

  void Start() override;
  void Update() override;
  void PopBegin() override;
  void PushEnd() override;

 private:
  bool blChosen = false;
  bool blPausedBoard = false;
  int nOpenFrame = -1;
};

HelpInGameDlg* BuildHelpInGameDlg(eng::GameObject* parent, bool blInGame);

}  // namespace game
