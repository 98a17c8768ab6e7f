/*
 * Turns a request for a kind of dialog into a call on that dialog's PopDlgBase. Field maps the
 * kind to the member holding the root object; ShowDlg looks the object up there, refuses a request
 * that would change nothing, and picks ShowPop or HidePop from the flags. The registry whose Awake
 * ran last is the one Instance returns.
 */
#include "dialogs/DlgManage.h"

#include <string>

#include "dialogs/PopDlgBase.h"
#include "engine/core/Log.h"

namespace game {

void DlgManage::Awake() {
  _instance = this;
  m_currentDlgType = DlgType::NONE;
}

void DlgManage::Start() { m_currentDlgType = DlgType::NONE; }

eng::Ref<eng::GameObject>* DlgManage::Field(DlgType dlgType) {
  switch (dlgType) {
    case DlgType::TARGET:
      return &dlgTarget;
    case DlgType::PAUSE:
      return &dlgPause;
    case DlgType::WIN:
      return &dlgWin;
    case DlgType::GAMEOVER:
      return &dlgGameOver;
    case DlgType::SHOP:
      return &dlgShop;
    case DlgType::PLAYVIDEO:
      return &dlgPlayVideo;
    case DlgType::BUYPROP:
      return &dlgBuyProp;
    case DlgType::SETTING:
      return &dlgSetting;
    case DlgType::DAILYBOUNDS:
      return &dlgDailyBounds;
    case DlgType::LOSTLIFE:
      return &dlgLostLife;
    case DlgType::LIVE:
      return &dlgLive;
    case DlgType::REWARD:
      return &dlgReward;
    case DlgType::DISCOUNTSTORE:
      return &dlgDiscountStore;
    case DlgType::HELPINGAME:
      return &dlgHelpInGame;
    case DlgType::RATING:
      return &dlgRating;
    case DlgType::EDITOR:
      return &dlgEditor;
    case DlgType::NONE:
      break;
  }
  // Reached for NONE and for values outside the enum; both ShowDlg and DialogSet::FillRegistry
  // test for it.
  return nullptr;
}

PopDlgBase* DlgManage::ShowDlg(DlgType dlgType, bool blShow, bool blShowAction, bool blShowAction2) {
  // Set before the lookup, so the kind is remembered even when the scene lacks that dialog.
  m_currentDlgType = dlgType;
  const eng::Ref<eng::GameObject>* field = Field(dlgType);
  eng::GameObject* dlg = field ? field->Get() : nullptr;
  if (!dlg) return nullptr;
  // The root object stays visible until a closing slide ends, so an open request meanwhile is
  // refused here too.
  if (dlg->activeSelf() == blShow) return nullptr;
  if (!blShow) m_currentDlgType = DlgType::NONE;

  PopDlgBase* pop = dlg->GetComponent<PopDlgBase>();
  if (!pop) {
    eng::Log("DlgManage: dialog object '" + dlg->name + "' (kind " +
             std::to_string(static_cast<int>(dlgType)) + ") carries no PopDlgBase");
    return nullptr;
  }
  // The last argument of ShowPop is true for a change at once: (true, true, true) becomes
  // ShowPop(true, 0, false), which slides, and (true, true, false) becomes ShowPop(true, 0, true).
  if (!blShowAction)
    pop->HidePop(true);
  else if (blShowAction2)
    pop->ShowPop(blShow, 0, false);
  else
    pop->ShowPop(true, 0, true);
  return pop;
}

}  // namespace game
