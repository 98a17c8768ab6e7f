#pragma once
// The dialog of a lost game. Opening it takes a life (not while unlimited lives run), so a
// continue never costs one. It says why the game ended and whether a life went: the "-1" on
// the heart and the life sentence follow what the record did, never what it might have done.
// Its buttons lead back to the level grid or to a new attempt.

#include <string>

#include "dialogs/LevelEndExit.h"
#include "dialogs/PopDlgBase.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

class GameOverDlg : public PopDlgBase {
 public:
  eng::Ref<eng::Button> btMenu, btRestart;
  eng::Ref<eng::Text> txtLost;  // "-1" on the heart, shown only when a life was taken
  eng::Ref<eng::Text> txtInfo;  // why the game ended and what it cost

  // What the info text says: the clock ran out (or no move was left), and whether a life was
  // taken or not (lives unlimited, or none left to take).
  static std::string InfoText(bool blClockOut, bool blLifeTaken, bool blUnlimited);

  void Start() override;
  void PopBegin() override;
  void PopEnd() override;
  void PushBegin() override;
  // The game's end is answered by the menu or retry button only.
  bool OnBackKey() override { return true; }

  void OnMenu();
  void OnRestart();

 private:
  bool blWired = false;
  LevelEndExit leaving;  // the leaving buttons work once an opening
};

// The dialog laid out for the 1080 x 1920 canvas under `parent`, hidden.
GameOverDlg* BuildGameOverDlg(eng::GameObject* parent);

}  // namespace game
