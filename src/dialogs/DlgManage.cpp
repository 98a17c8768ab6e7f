#include "dialogs/DlgManage.h"

#include <string>

#include "dialogs/PopDlgBase.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "platform/PluginOverlay.h"

namespace game {

void DlgManage::Awake() {
  _instance = this;
  m_currentDlgType = DlgType::NONE;
  // One taker serves every scene's registry: it asks whichever is live.
  static const int nBackTaker = eng::Input::AddKeyTaker([](eng::Key key) { return key == eng::Key::Back && TakeBackKey(); });
  (void)nBackTaker;
}

// A dialog opened by another component's start-up, before this one's, is on top already.
void DlgManage::Start() { UpdateCurrent(); }

bool DlgManage::TakeBackKey() {
  DlgManage* live = _instance.Get();
  if (!live || !live->TopDialog()) return false;
  // The plug-in's screens (a video, a purchase, the exit prompt) lie above every dialog.
  if (const PluginOverlay* overlay = PluginOverlay::Instance(); overlay && overlay->AnyShown()) return false;
  // Answered in this frame's update, where the dialogs' own handlers run.
  live->blBackPending = true;
  return true;
}

void DlgManage::Update() {
  if (!blBackPending) return;
  blBackPending = false;
  PopDlgBase* top = TopDialog();
  if (!top || top->OnBackKey()) return;
  const DlgType kind = KindOf(top);
  if (kind != DlgType::NONE)
    ShowDlg(kind, false, true, true);
  else
    top->HidePop(false);
}

PopDlgBase* DlgManage::TopDialog() {
  // A dialog destroyed while open (its scene went) drops out here.
  std::erase_if(lsOpen, [](const eng::Ref<PopDlgBase>& d) { return !d || !d->IsActive(); });
  return lsOpen.empty() ? nullptr : lsOpen.back().Get();
}

DlgType DlgManage::KindOf(const PopDlgBase* dlg) {
  if (!dlg) return DlgType::NONE;
  for (int k = 1; k <= static_cast<int>(DlgType::EDITOR); ++k) {
    const auto kind = static_cast<DlgType>(k);
    const eng::Ref<eng::GameObject>* field = Field(kind);
    if (field && field->Get() == dlg->gameObject()) return kind;
  }
  return DlgType::NONE;
}

void DlgManage::OnDialogOpened(PopDlgBase* dlg) {
  std::erase_if(lsOpen, [dlg](const eng::Ref<PopDlgBase>& d) { return d.Get() == dlg; });
  lsOpen.emplace_back(dlg);
  UpdateCurrent();
}

void DlgManage::OnDialogClosed(PopDlgBase* dlg) {
  std::erase_if(lsOpen, [dlg](const eng::Ref<PopDlgBase>& d) { return d.Get() == dlg; });
  UpdateCurrent();
}

void DlgManage::UpdateCurrent() {
  TopDialog();
  m_currentDlgType = DlgType::NONE;
  for (auto it = lsOpen.rbegin(); it != lsOpen.rend(); ++it)
    if (const DlgType kind = KindOf(it->Get()); kind != DlgType::NONE) {
      m_currentDlgType = kind;
      return;
    }
}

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
  const eng::Ref<eng::GameObject>* field = Field(dlgType);
  eng::GameObject* dlg = field ? field->Get() : nullptr;
  if (!dlg) return nullptr;
  // The root object stays visible until a closing slide ends, so an open request meanwhile is
  // refused here too.
  if (dlg->activeSelf() == blShow) return nullptr;

  PopDlgBase* pop = dlg->GetComponent<PopDlgBase>();
  if (!pop) {
    eng::Log("DlgManage: dialog object '" + dlg->name + "' (kind " +
             std::to_string(static_cast<int>(dlgType)) + ") carries no PopDlgBase");
    return nullptr;
  }
  if (!blShowAction)
    pop->HidePop(true);
  else if (blShowAction2)
    pop->ShowPop(blShow, 0, false);
  else
    pop->ShowPop(true, 0, true);
  return pop;
}

}  // namespace game
