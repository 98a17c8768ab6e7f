#pragma once
// How the dialogs at a level's end (win, game over) are left for the board: the first press of
// a leaving button in an opening plays the button sound, brings the music back, hides the
// native ad and runs the board's action (the menu, the next level, a replay); later presses in
// that opening do nothing.

namespace game {

class Board;
class PopDlgBase;

class LevelEndExit {
 public:
  void Open() { blLeft = false; }  // a new opening of the dialog
  // Leaves `dlg` through the board's `action` (nothing while it is closed or already left).
  void Leave(const PopDlgBase& dlg, void (Board::*action)());

 private:
  bool blLeft = false;
};

}  // namespace game
