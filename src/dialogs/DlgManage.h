#pragma once
// The dialog registry of a scene: opens and closes its dialogs by kind. A scene fills only the
// fields of the dialogs it has; asking for any other kind gives nothing back. The newest
// scene's registry is the live one.
//
// Dialogs stack: the shop opens over the lives dialog, help over the settings. The registry
// keeps the open ones in the order they opened (every dialog reports its opening and closing,
// also one that has no kind), so its current kind always names the dialog on top, or NONE
// when none is open, whatever order they close in. The back key belongs to the dialog on top:
// while one is open no screen beneath sees the key, and the dialog answers it as its own
// close would (PopDlgBase::OnBackKey).

#include <vector>

#include "dialogs/DlgType.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace game {

class PopDlgBase;

class DlgManage : public eng::Component {
 public:
  // Each a dialog's root object, carrying its PopDlgBase.
  eng::Ref<eng::GameObject> dlgTarget, dlgShop, dlgPause, dlgWin, dlgGameOver, dlgPlayVideo, dlgBuyProp,
      dlgSetting, dlgDailyBounds, dlgLostLife, dlgLive, dlgReward, dlgDiscountStore, dlgHelpInGame, dlgRating,
      dlgEditor;
  DlgType m_currentDlgType = DlgType::NONE;

  static DlgManage* Instance() { return _instance.Get(); }

  // The combinations in use: (true, true, true) opens with the slide, (false, true, true) closes
  // with it, (true, true, false) opens at once, (false, false, true) closes at once. Returns the
  // dialog, or nullptr when the scene lacks it or it already is in the state asked for (a
  // refused request leaves the current kind as it was).
  PopDlgBase* ShowDlg(DlgType dlgType, bool blShow, bool blShowAction, bool blShowAction2);
  // The kind of the topmost open dialog that has one; NONE when no dialog is open.
  DlgType GetCurrentDlgType() const { return m_currentDlgType; }
  // The topmost open dialog, with a kind or without; nullptr when none is open.
  PopDlgBase* TopDialog();

  // The registry field of a kind; nullptr for NONE and values outside the kinds.
  eng::Ref<eng::GameObject>* Field(DlgType dlgType);
  // The kind whose field holds `dlg`'s object; NONE for a dialog the registry has no field for.
  DlgType KindOf(const PopDlgBase* dlg);

  // Told by every dialog as it opens and as it starts to close.
  void OnDialogOpened(PopDlgBase* dlg);
  void OnDialogClosed(PopDlgBase* dlg);

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void UpdateCurrent();
  static bool TakeBackKey();

  std::vector<eng::Ref<PopDlgBase>> lsOpen;  // open dialogs, the top one last
  bool blBackPending = false;                // the back key was taken for the top dialog
  static inline eng::Ref<DlgManage> _instance;
};

}  // namespace game
