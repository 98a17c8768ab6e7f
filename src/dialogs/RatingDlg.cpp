/*
 * Runs the rating prompt and builds its layout. PopBegin wires the buttons, counts the showing in
 * the player record and schedules a wobble of the Rate button; PushEnd stops both tweens and
 * restores the button. Later and Close share one handler, and the handlers hide the dialog through
 * DlgManage.
 */
#include "dialogs/RatingDlg.h"

#include <string>

#include "dialogs/DialogKit.h"
#include "dialogs/DlgManage.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "platform/OrvanAdSDK.h"
#include "player/DataManage.h"

namespace game {

// Reached from PopBegin too, so the buttons work on the first opening whichever call comes first;
// the flag keeps them from being wired twice.
void RatingDlg::Start() {
  if (blWired) return;
  blWired = true;
  dlgkit::Wire(btLater, [this] { onLater(); });
  dlgkit::Wire(btClose, [this] { onLater(); });
  dlgkit::Wire(btRate, [this] { onRate(); });
}

void RatingDlg::onLater() {
  if (!IsActive()) return;
  if (DlgManage* dlg = DlgManage::Instance()) dlg->ShowDlg(DlgType::RATING, false, false, true);
}

void RatingDlg::onRate() {
  if (!IsActive()) return;
  OrvanAdSDK::onRate();  // marks the rating done and opens the store page through the plug-in
  if (DlgManage* dlg = DlgManage::Instance()) dlg->ShowDlg(DlgType::RATING, false, false, true);
}

void RatingDlg::PopBegin() {
  Start();
  if (DataManage* record = DataManage::Instance()) record->SetRateShowCount();
  tweenWait.Kill();
  seqRate.Kill();
  // The delayed call holds a Ref and looks up the dialog and its button again when it fires, since
  // either may be gone after the 0.8 s wait.
  const eng::Ref<RatingDlg> self = this;
  tweenWait = eng::Tweens::DelayedCall(0.8f, [self] {
    RatingDlg* dlg = self.Get();
    eng::Button* rate = dlg ? dlg->btRate.Get() : nullptr;
    if (!rate) return;
    eng::GameObject& go = *rate->gameObject();
    dlg->seqRate.Kill();
    go.transform().SetLocalScale({1, 1, 1});
    auto step = [&go](eng::Vec3 to) { return eng::Tweens::Scale(go, to, 0.2f).SetEase(eng::Ease::Linear); };
    // Width and height change in opposite directions around 1. Four steps of 0.2 s and a 1 s rest
    // make a 1.8 s pass; Yoyo plays each second pass backwards, so two rests meet.
    dlg->seqRate = eng::Tweens::NewSequence()
                       .Append(step({1.05f, 0.95f, 1}))
                       .Append(step({0.95f, 1.05f, 1}))
                       .Append(step({1.03f, 0.97f, 1}))
                       .Append(step({1, 1, 1}))
                       .AppendInterval(1)
                       .SetLoops(-1, eng::LoopType::Yoyo);
  });
}

void RatingDlg::PushEnd() {
  tweenWait.Kill();
  seqRate.Kill();
  // Stopping the endless loop can leave the button in mid-stretch, so its scale is put back by
  // hand.
  if (eng::Button* rate = btRate.Get()) rate->gameObject()->transform().SetLocalScale({1, 1, 1});
}

// ---------------------------------------------------------------- layout

using eng::GameObject;
using namespace dlgkit;

RatingDlg* BuildRatingDlg(GameObject* parent) {
  const DialogParts d = MakeDialog(parent, "RatingDlg", {880, 900});
  auto* dlg = d.root->AddComponent<RatingDlg>();
  MakeTitle(d.panel, "Enjoying the Game?");
  dlg->btClose = CloseButton(d.panel);
  // The stars are centred on the panel, at x -280, -140, 0, 140 and 280.
  for (int i = 0; i < 5; ++i)
    MakeImage(d.panel, "star" + std::to_string(i), UiArt("star_gold"),
              {-280.f + 140.f * static_cast<float>(i), 200}, {120, 120})
        ->raycastTarget = false;
  Ink(d.panel, "lbInfo1", "If you like it, please rate us.", {0, 40}, {800, 64}, 42);
  Ink(d.panel, "lbInfo2", "It only takes a moment.", {0, -30}, {800, 64}, 38);
  dlg->btRate = MakeButton(d.panel, "btRate", "button_green", "Rate", {0, -190}, {420, 160});
  dlg->btLater = MakeButton(d.panel, "btLater", "button_grey", "Later", {0, -350}, {320, 120});
  return dlg;
}

}  // namespace game
