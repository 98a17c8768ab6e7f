/*
 * Runs the pause menu and the ads around it. PopBegin records in m_bShowNativeAd whether a native
 * ad was placed, and PopEnd reads that to decide on the second pause ad. Resume closes the dialog
 * and starts the board again, while Restart and Menu share Leave, which hands the still paused
 * board to the lost-life question.
 */
#include "dialogs/PauseDlg.h"

#include "board/Board.h"
#include "dialogs/DialogKit.h"
#include "dialogs/DlgManage.h"
#include "dialogs/LostLifeDlg.h"
#include "hud/AudioUI.h"
#include "platform/OrvanAdSDK.h"

namespace game {

void PauseDlg::Start() {
  if (blWired) return;
  blWired = true;
  dlgkit::Wire(btResume, [this] { OnResume(); });
  dlgkit::Wire(btRestart, [this] { OnRestart(); });
  dlgkit::Wire(btMenu, [this] { OnMenu(); });
  // btSound and btMusic are the sound switches' own buttons (AudioUI), which click and flip.
}

void PauseDlg::PopBegin() {
  Start();
  OrvanAdSDK::ShowPauseDlgAd0();
  // The flag survives from the previous opening, so it is cleared before the new check; otherwise
  // PopEnd could skip its ad wrongly.
  m_bShowNativeAd = false;
  if (OrvanAdSDK::HasNative(2)) {
    m_bShowNativeAd = true;
    ShowNativeAd(2, "pause");
  }
}

void PauseDlg::PopEnd() {
  if (!m_bShowNativeAd) OrvanAdSDK::ShowPauseDlgAd1();
}

// Runs before the closing slide, so the ad does not stay behind while the panel moves away.
void PauseDlg::PushBegin() { OrvanAdSDK::HideNativeAd(); }

void PauseDlg::OnResume() {
  if (!IsActive() || IsMoving()) return;
  dlgkit::Play(eAudioType::SOUND_BUTTON);
  if (DlgManage* dlg = DlgManage::Instance()) dlg->ShowDlg(DlgType::PAUSE, false, true, true);
  if (Board* board = Board::Instance()) board->OnResume();
}

// `type` is a LostOkType as a number: 0 for the menu, 1 for a restart. Resuming the board is left
// to the question's own buttons, except when the question cannot be opened.
void PauseDlg::Leave(int type) {
  if (!IsActive() || IsMoving()) return;
  dlgkit::Play(eAudioType::SOUND_BUTTON);
  DlgManage* dlg = DlgManage::Instance();
  if (!dlg) return;
  // Closed first, so the registry names the question as the dialog open.
  dlg->ShowDlg(DlgType::PAUSE, false, false, true);
  PopDlgBase* lost = dlg->ShowDlg(DlgType::LOSTLIFE, true, true, true);
  // The cast gives null both for a missing dialog and for one of another type. Setting the type
  // after the opening works because LostLifeDlg's PopBegin does not touch it and OnOk ignores
  // presses while the slide runs.
  if (auto* q = dynamic_cast<LostLifeDlg*>(lost)) {
    q->SetLostOkType(static_cast<LostOkType>(type));
  } else {
    // No question to ask: the board would stay paused with nothing on screen to resume it.
    if (Board* board = Board::Instance()) board->OnResume();
  }
}

void PauseDlg::OnRestart() { Leave(static_cast<int>(LostOkType::RESTART)); }
void PauseDlg::OnMenu() { Leave(static_cast<int>(LostOkType::MENU)); }

// ---------------------------------------------------------------- layout

using eng::GameObject;
using namespace dlgkit;

PauseDlg* BuildPauseDlg(GameObject* parent) {
  const DialogParts d = MakeDialog(parent, "PauseDlg", {860, 1100});
  auto* dlg = d.root->AddComponent<PauseDlg>();
  MakeTitle(d.panel, "Paused");
  GameObject* top = GameObject::Create("transTop", d.panel);
  // The panel is 1100 high and centred, so its top edge is at 1100 / 2 = 550. NativeAdScreenY
  // measures the ad's height from here.
  Place(top, {0, 550}, {10, 10});
  dlg->transTop = top;
  dlg->btResume = Pulsing(MakeButton(d.panel, "btResume", "button_green", "Resume", {0, 320}, {520, 170}));
  dlg->btRestart = MakeButton(d.panel, "btRestart", "button_blue", "Restart", {0, 110}, {520, 160});
  dlg->btMenu = MakeButton(d.panel, "btMenu", "button_orange", "Menu", {0, -100}, {520, 160});
  AudioUI* audio = AudioUI::Create(d.panel, 220);
  Place(audio->gameObject(), {0, -350}, {332, 117});
  // Scaled by 1.5, the 332 x 117 area covers 498 x 175.5, close to the 520 width of the buttons
  // above.
  audio->gameObject()->transform().SetLocalScale({1.5f, 1.5f, 1});
  dlg->btSound = audio->btSound;
  dlg->btMusic = audio->btMusic;
  return dlg;
}

}  // namespace game
