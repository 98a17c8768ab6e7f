#pragma once
// Asks before a level is left through the pause dialog, which costs a life. The pause dialog
// opens it and says what confirming does: back to the menu, or a restart.

#include "dialogs/PopDlgBase.h"
#include "engine/ui/Button.h"

namespace game {

enum class LostOkType { MENU = 0, RESTART = 1 };

class LostLifeDlg : public PopDlgBase {
 public:
  eng::Ref<eng::Button> btClose, btOk;
  LostOkType _lostOkType = LostOkType::MENU;

  // Also words the question for it: a restart is asked as a restart, not as leaving.
  void SetLostOkType(LostOkType _type);

  void Start() override;
  // Says whether leaving costs a life now: not while lives are unlimited, nor with none left.
  void PopBegin() override;

  void OnClose();
  void OnOk();

 private:
  void Word();
  bool blWired = false;
  bool blDone = false;
};

// The dialog laid out for the 1080 x 1920 canvas under `parent`, hidden.
LostLifeDlg* BuildLostLifeDlg(eng::GameObject* parent);

}  // namespace game
