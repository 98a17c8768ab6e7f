#include "dialogs/RewardDlg.h"

#include <string>

#include "board/Board.h"
#include "dialogs/DialogKit.h"
#include "dialogs/GiftBoxView.h"
#include "dialogs/DlgManage.h"
#include "engine/core/Random.h"
#include "engine/time/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "player/DataManage.h"

namespace game {
namespace {

using eng::Ease;
using eng::Vec3;

}  // namespace

// The listener on the box is added once, for the dialog's whole life, and goes through a Ref so
// that an animation ending after the dialog is gone does nothing.
void RewardDlg::Start() {
  if (blWired) return;
  blWired = true;
  dlgkit::Wire(btClaim, [this] { OnClaim(); });
  dlgkit::Wire(balance.button, [this] { OnBuyCoins(); });
  if (eng::SkeletonAnimation* box = objGifBox.Get()) {
    const eng::Ref<RewardDlg> self = this;
    box->state().Complete.Add([self](eng::TrackEntry& e) {
      if (self) self->OnGifComplete(e.trackIndex, e.animationName);
    });
  }
}

void RewardDlg::PopBegin() {
  Start();
  // Paused only while a game runs (not during the ready countdown); only then resumed.
  Board* board = Board::Instance();
  blPausedBoard = board && board->OnPause();
  balance.Follow(true);
  nPaidCoins = 0;
  dlgkit::SetShown(objIcon.Get(), false);
  dlgkit::SetShown(txtThanks ? txtThanks->gameObject() : nullptr, false);
  blOpening = true;
  if (eng::SkeletonAnimation* box = objGifBox.Get()) {
    box->state().ClearTracks();
    box->state().SetAnimation(0, "open", false);
  } else {
    OnGifComplete(0, "open");
  }
}

void RewardDlg::OnGifComplete(int nTrack, const std::string& strName) {
  if (nTrack != 0 || strName != "open" || !blOpening) return;
  blOpening = false;
  if (eng::SkeletonAnimation* box = objGifBox.Get()) box->state().SetAnimation(1, "open_idle", true);
  dlgkit::Play(eAudioType::SOUND_GIFT);
  const int coins = CoinsCountArray[static_cast<size_t>(eng::Random::Global().Range(0, 10))];
  nPaidCoins = coins;
  eng::GameObject* icon = objIcon.Get();
  eng::Text* count = dlgkit::FindText(icon, "txtCount");
  if (count) count->text = dlgkit::Count(coins);
  if (DataManage* record = DataManage::Instance()) record->SetCoinCount(coins);
  balance.Show();
  dlgkit::SetText(txtThanks, Thanks(coins));
  dlgkit::SetShown(txtThanks ? txtThanks->gameObject() : nullptr, true);
  if (!icon) return;

  auto* img = icon->GetComponent<eng::Image>();
  const eng::Color clear{1, 1, 1, 0};
  if (img) img->color = clear;
  if (count) count->color = clear;
  icon->SetActive(true);
  const Vec3 at = icon->transform().localPosition();
  auto moveTo = [icon, at](float y, float t) {
    return eng::Tweens::LocalMove(*icon, Vec3{at.x, y, at.z}, t).SetEase(Ease::Linear);
  };
  auto scaleTo = [icon](Vec3 s, float t) { return eng::Tweens::Scale(*icon, s, t).SetEase(Ease::Linear); };
  eng::Sequence seq = eng::Tweens::NewSequence().SetTarget(gameObject()->Id()).SetUpdate(true);
  seq.AppendInterval(0.09f);
  seq.Append(moveTo(330, 0.08f)).Join(scaleTo({0.88795f, 1.1f, 1}, 0.08f));
  // The fade's target is 255 on a 0..1 scale: opaque at once, in the first frame of its 0.04 s.
  for (eng::Graphic* g : {static_cast<eng::Graphic*>(img), static_cast<eng::Graphic*>(count)}) {
    if (!g) continue;
    const eng::Ref<eng::Graphic> ref = g;
    seq.Join(eng::Tweens::Fade([ref] { return ref ? ref->color : eng::Color{}; },
                               [ref](eng::Color c) {
                                 c.a = c.a > 1 ? 1 : c.a;  // held within 0..1
                                 if (ref) ref->color = c;
                               },
                               255, 0.04f)
                 .SetEase(Ease::Linear)
                 .SetTarget(icon->Id()));
  }
  seq.Append(moveTo(330, 0.08f)).Join(scaleTo({1.05f, 0.95f, 1}, 0.08f));
  seq.Append(moveTo(302.619f, 0.1f)).Join(scaleTo({0.95f, 1.05f, 1}, 0.1f));
  seq.Append(moveTo(285, 0.08f)).Join(scaleTo({0.97816f, 1.02184f, 1}, 0.08f));
  seq.Append(moveTo(310, 0.08f)).Join(scaleTo({1.02405f, 0.97594f, 1}, 0.08f));
  seq.Append(moveTo(300, 0.1f)).Join(scaleTo({1, 1, 1}, 0.1f));
}

std::string RewardDlg::Thanks(int nCoins) { return "You got +" + std::to_string(nCoins) + " coins!"; }

void RewardDlg::Update() {
  balance.Tick();
}

void RewardDlg::PushEnd() {
  balance.Follow(false);
  if (Board* board = Board::Instance(); board && blPausedBoard) board->OnResume();
  // Cleared so that the pause of this opening is not resumed a second time.
  blPausedBoard = false;
}

// Claiming only closes the dialog; the coins are paid in OnGifComplete, not here.
void RewardDlg::OnClaim() {
  if (!IsActive() || IsMoving()) return;
  dlgkit::Play(eAudioType::SOUND_BUTTON);
  if (DlgManage* dlg = DlgManage::Instance()) dlg->ShowDlg(DlgType::REWARD, false, false, true);
}

void RewardDlg::OnBuyCoins() { balance.OpenShop(*this); }

// ---------------------------------------------------------------- layout

using eng::GameObject;
using eng::Vec2;
using namespace dlgkit;

RewardDlg* BuildRewardDlg(GameObject* parent) {
  const dlgkit::DialogParts d = dlgkit::MakeDialog(parent, "RewardDlg", {900, 1040});
  auto* dlg = d.root->AddComponent<RewardDlg>();
  MakeTitle(d.panel, "Video Gift");
  GameObject* gift = GameObject::Create("gift", d.panel);
  Place(gift, {0, -60}, {0, 0});
  dlg->objGifBox = MakeGiftBox(gift, "objGifBox", {0, 0}, 250);
  GameObject* icon = GameObject::Create("objIcon", gift);
  Place(icon, {0, 300}, {120, 120});
  icon->AddComponent<eng::Image>(UiArt("coin"))->raycastTarget = false;
  eng::Text* count = MakeText(icon, "txtCount", "", {150, 0}, {200, 90}, 70, kGold);
  count->outlineWidth = 4;
  count->alignment = eng::Text::Anchor::MiddleLeft;
  ShowTimes(count);
  icon->SetActive(false);
  eng::Text* thanks = MakeText(d.panel, "txtThanks", "", {0, 140}, {800, 70}, 50, kGold);
  thanks->gameObject()->SetActive(false);
  dlg->txtThanks = thanks;
  dlg->objIcon = icon;
  dlg->balance.button = MakeCoinButton(d.panel, "btBuyCoins", {0, -262});
  dlg->btClaim = MakeButton(d.panel, "btClaim", "button_green", "Claim", {0, -418}, {380, 150});
  return dlg;
}

}  // namespace game
