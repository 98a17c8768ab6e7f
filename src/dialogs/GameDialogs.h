#pragma once
// The game scene's dialogs: the ones at a level's end and of spending (win, continue, game
// over, prop purchase, reward) and of the lives (lost-life question, lives dialog), each laid
// out by its own Build function, on a canvas of their own above the HUD. They are handed to
// the scene's registry when it starts. A menu screen builds the lives dialog with BuildLiveDlg
// (dialogs/LiveDlg.h) and puts it in its own registry.

#include "dialogs/DialogSet.h"

namespace game {

class GameUI;

// Its dialogs go to the game scene's registry when it starts (the registry is made after the HUD).
class GameDialogs final : public DialogSet {};

// The game scene's dialogs on a new canvas above the HUD.
GameDialogs* BuildGameDialogs(GameUI* ui);

}  // namespace game
