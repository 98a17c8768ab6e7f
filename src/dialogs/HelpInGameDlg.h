#pragma once
// The help pages: how tiles link (page 1), the props (page 2), stones (page 3) and one card for
// each other obstacle and the moving tiles. The menu's copy opens on page 1; the game scene's
// copy shows the page of the level being played (levels 1, 7 and 14 of the first chapter) and
// then the card of every mechanic the level brings that the player has not been shown, chosen
// once per scene. A page list under the page reaches every card. A release of the pointer away
// from the list shows the next chosen card, or closes the dialog after the last; the board is
// paused while it shows.

#include <vector>

#include "dialogs/HelpCards.h"
#include "dialogs/PopDlgBase.h"

namespace eng {
class Button;
class Image;
}  // namespace eng

namespace game {

class HelpInGameDlg : public PopDlgBase {
 public:
  bool blInGame = false;
  eng::Ref<eng::GameObject> objLevel01, objLevel02, objLevel03;
  std::vector<eng::Ref<eng::GameObject>> objPages;  // one per help card, in the cards' order
  std::vector<eng::Ref<eng::Image>> imgPages;       // each card's picture
  std::vector<eng::Ref<eng::Button>> btPages;       // the page list, in the cards' order
  eng::Ref<eng::GameObject> objPageList;

  // The page for a level: 1, 2, 3, or 0 for none.
  static int PageFor(bool blInGame, int nBigLevel, int nLevel);

  // Shows one card (and no other) and marks it shown on the player record.
  void ShowPage(HelpCard card);
  // The card showing, or -1 when none.
  int ShownPage() const;
  // The cards still to show after the one showing.
  const std::vector<HelpCard>& Queue() const { return lsQueue; }

  void Start() override;
  void Update() override;
  void PopBegin() override;
  void PushEnd() override;

 private:
  void Choose();
  void ShowSkinPictures();
  bool PointerOnPageList() const;
  bool blChosen = false;
  bool blPausedBoard = false;
  int nOpenFrame = -1;
  std::vector<HelpCard> lsQueue;
};

HelpInGameDlg* BuildHelpInGameDlg(eng::GameObject* parent, bool blInGame);

}  // namespace game
