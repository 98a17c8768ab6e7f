#pragma once
// The dialog registry of a scene: opens and closes its dialogs by kind and remembers the kind
// asked for last. A scene fills only the fields of the dialogs it has; asking for any other
// kind gives nothing back. The newest scene's registry is the live one.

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
  // dialog, or nullptr when the scene lacks it or it already is in the state asked for.
  PopDlgBase* ShowDlg(DlgType dlgType, bool blShow, bool blShowAction, bool blShowAction2);
  DlgType GetCurrentDlgType() const { return m_currentDlgType; }

  // The registry field of a kind; nullptr for NONE and values outside the kinds.
  eng::Ref<eng::GameObject>* Field(DlgType dlgType);

  void Awake() override;
  void Start() override;

 private:
  static inline eng::Ref<DlgManage> _instance;
};

}  // namespace game
