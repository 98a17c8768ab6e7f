#include "dialogs/ShopDialogs.h"

#include "dialogs/BuyFailDlg.h"
#include "dialogs/DiscountStoreDlg.h"
#include "dialogs/EditorDlg.h"
#include "dialogs/HelpInGameDlg.h"
#include "dialogs/PauseDlg.h"
#include "dialogs/RatingDlg.h"
#include "dialogs/SettingDlg.h"
#include "dialogs/ShopDlg.h"
#include "dialogs/TargetDlg.h"
#include "game/DevOptions.h"

namespace game {

ShopDialogs* BuildShopDialogs(eng::GameObject* canvas, bool blInGame) {
  eng::GameObject* holder = eng::GameObject::Create("ShopDialogs", canvas);
  auto* set = holder->AddComponent<ShopDialogs>();
  if (blInGame) set->Add(DlgType::PAUSE, BuildPauseDlg(canvas)->gameObject());
  if (!blInGame) set->Add(DlgType::TARGET, BuildTargetDlg(canvas)->gameObject());
  if (blInGame && Dev().blEditor) set->Add(DlgType::EDITOR, BuildEditorDlg(canvas)->gameObject());
  set->Add(DlgType::SETTING, BuildSettingDlg(canvas)->gameObject());
  set->Add(DlgType::HELPINGAME, BuildHelpInGameDlg(canvas, blInGame)->gameObject());
  set->Add(DlgType::RATING, BuildRatingDlg(canvas)->gameObject());
  DiscountStoreDlg* offer = BuildDiscountStoreDlg(canvas);
  set->Add(DlgType::DISCOUNTSTORE, offer->gameObject());
  ShopDlg* shop = BuildShopDlg(canvas);
  set->Add(DlgType::SHOP, shop->gameObject());
  // The offer shows the shop's failure dialogs (made last, so they draw above both).
  offer->buyFailedByCancelDlg = shop->buyFailedByCancelDlg;
  offer->buyFailedByNoConnectDlg = shop->buyFailedByNoConnectDlg;
  BuildPurchaseNotice(canvas);  // made last, so it draws above every dialog
  return set;
}

}  // namespace game
