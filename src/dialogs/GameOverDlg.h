#pragma once
// The dialog of a lost game. Opening it takes a life (not while unlimited lives run), so a
// continue never costs one. Its buttons lead back to the level grid or to a new attempt.

#include "dialogs/LevelEndExit.h"
#include "dialogs/PopDlgBase.h"
#include "engine/ui/Button.h"

namespace game {

class GameOverDlg : public PopDlgBase {
 public:
  eng::Ref<eng::Button> btMenu, btRestart;

  void Start() override;
  void PopBegin() override;
  void PopEnd() override;
  void PushBegin() override;

  void OnMenu();
  void OnRestart();

 private:
  bool blWired = false;
  LevelEndExit leaving;  // the leaving buttons work once an opening
};

// The dialog laid out for the 1080 x 1920 canvas under `parent`, hidden.
GameOverDlg* BuildGameOverDlg(eng::GameObject* parent);

}  // namespace game
