#pragma once
// The game scene's pause dialog: resume, restart or leave for the menu (both of those through
// the lost-life question, which costs a life), and the two sound switches. Its openings ask the
// plug-in for the pause ads: the first when it begins to slide in, a native ad at its top when
// one is ready, otherwise the second when it is in place.

#include "dialogs/PopDlgBase.h"
#include "engine/ui/Button.h"

namespace game {

class PauseDlg : public PopDlgBase {
 public:
  eng::Ref<eng::Button> btResume, btRestart, btMenu, btSound, btMusic;

  void OnResume();
  void OnRestart();
  void OnMenu();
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
