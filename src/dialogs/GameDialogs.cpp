/*
 * Builds the game scene's dialogs under one new canvas and collects their root objects in a
 * GameDialogs component on that canvas. Nothing is registered here: the set's Start does that
 * later, so this can run before the registry exists. A new dialog needs its Add call, since
 * DlgManage::ShowDlg finds only what is in a registry field.
 */
#include "dialogs/GameDialogs.h"

#include <string>

#include "dialogs/BuyPropDlg.h"
#include "dialogs/DialogKit.h"
#include "dialogs/GameOverDlg.h"
#include "dialogs/LiveDlg.h"
#include "dialogs/LostLifeDlg.h"
#include "dialogs/RewardDlg.h"
#include "dialogs/ShopDialogs.h"
#include "dialogs/VideoDlg.h"
#include "dialogs/WinDlg.h"
#include "engine/ui/Widgets.h"
#include "hud/GameUI.h"

namespace game {

GameDialogs* BuildGameDialogs(GameUI* ui) {
  eng::GameObject* canvasGo = eng::ui::CreateCanvas("DlgCanvas", dlgkit::kDialogCanvasOrder)->gameObject();
  auto* set = canvasGo->AddComponent<GameDialogs>();
  set->Add(DlgType::WIN, BuildWinDlg(canvasGo)->gameObject());
  set->Add(DlgType::PLAYVIDEO, BuildVideoDlg(canvasGo)->gameObject());
  set->Add(DlgType::GAMEOVER, BuildGameOverDlg(canvasGo)->gameObject());
  set->Add(DlgType::BUYPROP, BuildBuyPropDlg(canvasGo, ui)->gameObject());
  set->Add(DlgType::REWARD, BuildRewardDlg(canvasGo)->gameObject());
  set->Add(DlgType::LOSTLIFE, BuildLostLifeDlg(canvasGo)->gameObject());
  set->Add(DlgType::LIVE, BuildLiveDlg(canvasGo)->gameObject());
  BuildShopDialogs(canvasGo, true);
  return set;
}

}  // namespace game
