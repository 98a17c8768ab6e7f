#include "dialogs/PauseDlg.h"

#include "board/Board.h"
#include "dialogs/DialogKit.h"
#include "dialogs/DlgManage.h"
#include "dialogs/HelpInGameDlg.h"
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
  dlgkit::Wire(btHelp, [this] { OnHelp(); });
  dlgkit::Wire(btSetting, [this] { OnSetting(); });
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

void PauseDlg::OnHelp() {
  if (!IsActive() || IsMoving()) return;
  dlgkit::Play(eAudioType::SOUND_BUTTON);
  DlgManage* dlg = DlgManage::Instance();
  auto* help =
      dlg ? dynamic_cast<HelpInGameDlg*>(dlg->ShowDlg(DlgType::HELPINGAME, true, true, false)) : nullptr;
  if (!help) return;
  // The game's copy shows a page only on the levels that teach something; asked for from here
  // at any other level, it opens on how tiles link rather than on an empty panel.
  if (help->ShownPage() < 0) help->ShowPage(HelpCard::Link);
}

void PauseDlg::OnSetting() {
  if (!IsActive() || IsMoving()) return;
  dlgkit::Play(eAudioType::SOUND_BUTTON);
  if (DlgManage* dlg = DlgManage::Instance()) dlg->ShowDlg(DlgType::SETTING, true, true, true);
}

// ---------------------------------------------------------------- layout

using eng::GameObject;
using namespace dlgkit;

PauseDlg* BuildPauseDlg(GameObject* parent) {
  const DialogParts d = MakeDialog(parent, "PauseDlg", {860, 1100});
  auto* dlg = d.root->AddComponent<PauseDlg>();
  MakeTitle(d.panel, "Paused");
  GameObject* top = GameObject::Create("transTop", d.panel);
  Place(top, {0, 550}, {10, 10});
  dlg->transTop = top;
  // Buttons drawn at their pictures' proportions (440 wide is 179 tall), 32 apart, so the
  // resume button's pulse never reaches its neighbour.
  dlg->btResume = Pulsing(MakeButton(d.panel, "btResume", "button_green", "Resume", {0, 320}, {440, 179}));
  dlg->btRestart = MakeButton(d.panel, "btRestart", "button_blue", "Restart", {0, 110}, {440, 179});
  dlg->btMenu = MakeButton(d.panel, "btMenu", "button_orange", "Menu", {0, -100}, {440, 179});
  // One row of round buttons, 200 apart centre to centre (168 wide each): help, music, sound,
  // settings.
  constexpr float kRowY = -340, kRowScale = 1.5f;
  eng::Button* help = MakeRoundButton(d.panel, "btHelp", UiArt("button_round"), {-300, kRowY}, kRowScale);
  eng::Text* mark = MakeText(help->gameObject(), "Text", "?", {0, 6}, {120, 120}, 96);
  mark->fontStyle = eng::Text::FontStyle::Bold;
  mark->outlineColor = {0.07f, 0.24f, 0.47f, 1};
  mark->outlineWidth = 4;
  dlg->btHelp = help;
  AudioUI* audio = AudioUI::Create(d.panel, 200 / kRowScale);
  Place(audio->gameObject(), {0, kRowY}, {332, 117});
  audio->gameObject()->transform().SetLocalScale({kRowScale, kRowScale, 1});
  dlg->btSound = audio->btSound;
  dlg->btMusic = audio->btMusic;
  dlg->btSetting = MakeRoundButton(d.panel, "btSetting", UiArt("settings"), {300, kRowY}, kRowScale);
  return dlg;
}

}  // namespace game
