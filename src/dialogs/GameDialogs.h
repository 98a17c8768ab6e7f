#pragma once
// The game scene's dialogs: the ones at a level's end and of spending (win, continue, game
// over, prop purchase, reward) and of the lives (lost-life question, lives dialog), each laid
// out by its own Build function, on a canvas of their own above the HUD. They are handed to
// the scene's registry when it starts. A menu screen builds the lives dialog with BuildLiveDlg
// (dialogs/LiveDlg.h) and puts it in its own registry.

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace game {

class DlgManage;
class GameUI;

// Fills the live registry's fields of the dialogs it holds when it starts (the registry is
// made after the HUD in the game scene). Fields already set are left alone.
class GameDialogs : public eng::Component {
 public:
  eng::Ref<eng::GameObject> dlgWin, dlgGameOver, dlgPlayVideo, dlgBuyProp, dlgReward, dlgLostLife, dlgLive;

  void Start() override;
  // Puts the dialogs in `registry`'s empty fields.
  void FillRegistry(DlgManage& registry) const;
};

// The game scene's dialogs on a new canvas above the HUD.
GameDialogs* BuildGameDialogs(GameUI* ui);

}  // namespace game
