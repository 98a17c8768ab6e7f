#include "game/WindowPause.h"

#include "dialogs/DlgManage.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"

namespace game {

void WindowPause::Awake() {
  const eng::Ref<WindowPause> self = this;
  nListener = eng::Input::AddFocusListener([self](bool focused) {
    if (self) self->OnFocus(focused);
  });
}

void WindowPause::OnDestroy() {
  eng::Input::RemoveFocusListener(nListener);
  nListener = 0;
  // A clock held here stays held across a change of scene; the next scene's pause releases it.
}

void WindowPause::OnFocus(bool focused) {
  if (focused) {
    ReleaseClock();
    if (Board* board = pausedBoard.Get(); board && board->_GameType == GameType::Pause) board->OnResume();
    pausedBoard = nullptr;
    return;
  }
  Board* board = Board::Instance();
  if (board && board->_GameType == GameType::Start && board->OnPause()) {
    DlgManage* dlg = DlgManage::Instance();
    const eng::Ref<eng::GameObject>* field = dlg ? dlg->Field(DlgType::PAUSE) : nullptr;
    if (field && field->Get()) {
      eng::Log("WindowPause: the window lost the focus; the game is paused");
      dlg->ShowDlg(DlgType::PAUSE, true, true, true);
    } else {
      pausedBoard = board;
    }
    return;
  }
  HoldClock();
}

void WindowPause::HoldClock() {
  // A clock found at 0 while marked held was left by a world that is gone: hold it afresh.
  if (blHeld && eng::Time::timeScale() == 0) return;
  flHeldScale = eng::Time::timeScale();
  eng::Time::SetTimeScale(0);
  blHeld = true;
}

void WindowPause::ReleaseClock() {
  if (!blHeld) return;
  eng::Time::SetTimeScale(flHeldScale);
  blHeld = false;
}

void BuildWindowPause() { eng::GameObject::Create("WindowPause")->AddComponent<WindowPause>(); }

}  // namespace game
