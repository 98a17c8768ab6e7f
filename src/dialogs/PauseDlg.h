#pragma once
// The game scene's pause dialog: resume, restart or leave for the menu (both of those through
// the lost-life question, which costs a life), the two sound switches, and the help pages and
// settings opened over it (the back key closes those first). Its openings ask the plug-in for
// the pause ads: the first when it begins to slide in, a native ad at its top when one is
// ready, otherwise the second when it is in place.

#include "dialogs/PopDlgBase.h"
#include "engine/ui/Button.h"

namespace game {

class PauseDlg : public PopDlgBase {
 public:
  eng::Ref<eng::Button> btResume, btRestart, btMenu, btSound, btMusic, btHelp, btSetting;

  void OnResume();
  void OnRestart();
  void OnMenu();
  // Open the help pages (at once, as the settings' help button does) or the settings over the
  // dialog, which stays open beneath with the board paused.
  void OnHelp();
  void OnSetting();
  // The back key resumes the game, as the resume button does.
  bool OnBackKey() override {
    OnResume();
    return true;
  }

  void Start() override;
  void PopBegin() override;
  void PopEnd() override;
  void PushBegin() override;

 private:
  void Leave(int type);
  bool blWired = false;
};

PauseDlg* BuildPauseDlg(eng::GameObject* parent);

}  // namespace game
