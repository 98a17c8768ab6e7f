/*
 * Runs a board action once per opening: Leave sets blLeft before anything else, so further presses
 * are ignored until Open clears it.
 */
#include "dialogs/LevelEndExit.h"

#include "board/Board.h"
#include "dialogs/DialogKit.h"
#include "dialogs/PopDlgBase.h"
#include "platform/OrvanAdSDK.h"

namespace game {

void LevelEndExit::Leave(const PopDlgBase& dlg, void (Board::*action)()) {
  if (!dlg.IsActive() || blLeft) return;
  blLeft = true;
  dlgkit::Play(eAudioType::SOUND_BUTTON);
  dlgkit::ResumeMusic();
  OrvanAdSDK::HideNativeAd();
  if (Board* board = Board::Instance()) (board->*action)();
}

}  // namespace game
