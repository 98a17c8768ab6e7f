#include "dialogs/ShopDialogs.h"

#include "dialogs/BuyFailDlg.h"
#include "dialogs/DiscountStoreDlg.h"
#include "dialogs/DlgManage.h"
#include "dialogs/EditorDlg.h"
#include "dialogs/HelpInGameDlg.h"
#include "dialogs/PauseDlg.h"
#include "dialogs/RatingDlg.h"
#include "dialogs/SettingDlg.h"
#include "dialogs/ShopDlg.h"
#include "dialogs/TargetDlg.h"
#include "hud/GameUI.h"

namespace game {

void ShopDialogs::Start() {
  if (DlgManage* registry = DlgManage::Instance()) FillRegistry(*registry);
}

void ShopDialogs::FillRegistry(DlgManage& registry) const {
  auto fill = [](eng::Ref<eng::GameObject>& field, const eng::Ref<eng::GameObject>& dlg) {
    if (!field && dlg) field = dlg;
  };
  fill(registry.dlgShop, dlgShop);
  fill(registry.dlgDiscountStore, dlgDiscountStore);
  fill(registry.dlgPause, dlgPause);
  fill(registry.dlgSetting, dlgSetting);
  fill(registry.dlgHelpInGame, dlgHelpInGame);
  fill(registry.dlgRating, dlgRating);
  fill(registry.dlgTarget, dlgTarget);
  fill(registry.dlgEditor, dlgEditor);
}

ShopDialogs* BuildShopDialogs(eng::GameObject* canvas, bool blInGame) {
  eng::GameObject* holder = eng::GameObject::Create("ShopDialogs", canvas);
  auto* set = holder->AddComponent<ShopDialogs>();
  if (blInGame) set->dlgPause = BuildPauseDlg(canvas)->gameObject();
  if (!blInGame) set->dlgTarget = BuildTargetDlg(canvas)->gameObject();
  if (blInGame && GameUI::blEditorEnabled) set->dlgEditor = BuildEditorDlg(canvas)->gameObject();
  set->dlgSetting = BuildSettingDlg(canvas)->gameObject();
  set->dlgHelpInGame = BuildHelpInGameDlg(canvas, blInGame)->gameObject();
  set->dlgRating = BuildRatingDlg(canvas)->gameObject();
  set->dlgDiscountStore = BuildDiscountStoreDlg(canvas)->gameObject();
  ShopDlg* shop = BuildShopDlg(canvas);
  set->dlgShop = shop->gameObject();
  // The offer shows the shop's failure dialogs (made last, so they draw above both).
  auto* offer = set->dlgDiscountStore->GetComponent<DiscountStoreDlg>();
  offer->buyFailedByCancelDlg = shop->buyFailedByCancelDlg;
  offer->buyFailedByNoConnectDlg = shop->buyFailedByNoConnectDlg;
  return set;
}

}  // namespace game
