#include "dialogs/GameDialogs.h"

#include <string>

#include "dialogs/BuyPropDlg.h"
#include "dialogs/DialogKit.h"
#include "dialogs/DlgManage.h"
#include "dialogs/GameOverDlg.h"
#include "dialogs/LiveDlg.h"
#include "dialogs/LostLifeDlg.h"
#include "dialogs/RewardDlg.h"
#include "dialogs/ShopDialogs.h"
#include "dialogs/VideoDlg.h"
#include "dialogs/WinDlg.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "hud/GameUI.h"

namespace game {

// ---------------------------------------------------------------- the game scene's set

void GameDialogs::Start() {
  if (DlgManage* registry = DlgManage::Instance()) FillRegistry(*registry);
}

void GameDialogs::FillRegistry(DlgManage& registry) const {
  auto fill = [](eng::Ref<eng::GameObject>& field, const eng::Ref<eng::GameObject>& dlg) {
    if (!field && dlg) field = dlg;
  };
  fill(registry.dlgWin, dlgWin);
  fill(registry.dlgGameOver, dlgGameOver);
  fill(registry.dlgPlayVideo, dlgPlayVideo);
  fill(registry.dlgBuyProp, dlgBuyProp);
  fill(registry.dlgReward, dlgReward);
  fill(registry.dlgLostLife, dlgLostLife);
  fill(registry.dlgLive, dlgLive);
}

GameDialogs* BuildGameDialogs(GameUI* ui) {
  eng::GameObject* canvasGo = eng::GameObject::Create("DlgCanvas");
  eng::RectTransform::Of(canvasGo);
  canvasGo->AddComponent<eng::Canvas>()->sortingOrder = dlgkit::kDialogCanvasOrder;
  auto* set = canvasGo->AddComponent<GameDialogs>();
  set->dlgWin = BuildWinDlg(canvasGo)->gameObject();
  set->dlgPlayVideo = BuildVideoDlg(canvasGo)->gameObject();
  set->dlgGameOver = BuildGameOverDlg(canvasGo)->gameObject();
  set->dlgBuyProp = BuildBuyPropDlg(canvasGo, ui)->gameObject();
  set->dlgReward = BuildRewardDlg(canvasGo)->gameObject();
  set->dlgLostLife = BuildLostLifeDlg(canvasGo)->gameObject();
  set->dlgLive = BuildLiveDlg(canvasGo)->gameObject();
  BuildShopDialogs(canvasGo, true);
  return set;
}

}  // namespace game
