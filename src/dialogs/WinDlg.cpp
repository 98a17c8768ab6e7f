#include "dialogs/WinDlg.h"

#include <cmath>
#include <string>

#include "board/Board.h"
#include "dialogs/DialogKit.h"
#include "dialogs/DlgManage.h"
#include "dialogs/GiftBoxView.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "hud/GameUI.h"
#include "platform/AdjustTokens.h"
#include "platform/EventManage.h"
#include "platform/OrvanAdSDK.h"
#include "player/DataManage.h"

namespace game {
namespace {

using eng::Ease;
using eng::Tweens::LocalMove;
using eng::Tweens::Scale;

constexpr std::array<eAudioType, 3> kStarSound = {eAudioType::SOUND_STAR1, eAudioType::SOUND_STAR2,
                                                  eAudioType::SOUND_STAR3};

// Keeps the words "Gift: (coin) ×20 coins" centred on the panel as one line: the coin stands
// between the two texts, so the line shifts by half the difference of their widths. The coin
// itself rises and settles in the line's own units, so its rise is untouched.
class GiftLine : public eng::Component {
 public:
  eng::Ref<eng::Text> said, count;
  eng::Ref<TimesFace> face;
  void LateUpdate() override {
    eng::Text* left = said.Get();
    eng::Text* right = face ? face->face.Get() : count.Get();
    if (!left || !right) return;
    // The count's words as they will be drawn this frame, whichever of the two updates first.
    if (const TimesFace* f = face.Get()) {
      std::string shown = f->Shown();
      if (right->text != shown) right->text = std::move(shown);
    }
    const eng::RectTransform* l = left->rectTransform();
    const eng::RectTransform* r = count ? count->rectTransform() : nullptr;
    if (!l || !r) return;
    // "Gift:" ends at its box's right edge, the count starts at its box's left edge.
    const float from = l->anchoredPosition.x + l->sizeDelta.x / 2 - left->preferredWidth();
    const float to = r->anchoredPosition.x - r->sizeDelta.x / 2 + (right->text.empty() ? 0 : right->preferredWidth());
    eng::Transform& t = transform();
    const eng::Vec3 at = t.localPosition();
    const float x = -(from + to) / 2;
    if (std::abs(at.x - x) > 0.01f) t.SetLocalPosition({x, at.y, at.z});
  }
};

void SetIdle(const eng::Ref<eng::Button>& bt, bool on) {
  if (eng::Button* b = bt.Get())
    if (auto* idle = b->GetComponent<IdlePulse>()) idle->SetOn(on);
}

void SetScale(const eng::Ref<eng::Button>& bt, float s) {
  if (eng::Button* b = bt.Get()) b->gameObject()->transform().SetLocalScale({s, s, 1});
}

void SetSprite(const eng::Ref<eng::Button>& bt, const eng::Sprite& s) {
  if (eng::Button* b = bt.Get())
    if (auto* img = b->GetComponent<eng::Image>()) img->sprite = s;
}

}  // namespace

void WinDlg::Start() {
  if (blWired) return;
  blWired = true;
  dlgkit::Wire(btMenu, [this] { OnMenu(); });
  dlgkit::Wire(btNext, [this] { OnNext(); });
  dlgkit::Wire(btRestart, [this] { OnRestart(); });
  dlgkit::Wire(btDouble, [this] { OnDouble(); });
  if (eng::SkeletonAnimation* box = objGifSpin.Get()) {
    const eng::Ref<WinDlg> self = this;
    box->state().Complete.Add([self](eng::TrackEntry& e) {
      if (self) self->OnGifComplete(e.trackIndex, e.animationName);
    });
  }
}

void WinDlg::PopBegin() {
  Start();  // wired before the first opening's steps, whatever the frame order
  leaving.Open();
  blOpenGifBox = false;
  blGifOpening = false;
  blDoubled = false;
  nPaidCoins = 0;
  ++nVideoRequest;
  // A reopening starts from the laid-out places.
  if (eng::Button* next = btNext.Get()) {
    if (!spNextBeside) {
      vecNextPos = next->gameObject()->transform().localPosition();
      if (auto* img = next->GetComponent<eng::Image>()) spNextBeside = img->sprite;
    }
    next->gameObject()->transform().SetLocalPosition(vecNextPos);
    SetSprite(btNext, spNextBeside);
  }
  dlgkit::SetShown(btDouble, true);
  dlgkit::SetShown(objIcon.Get(), false);
  dlgkit::SetText(txtRewardCoinCount, "");

  // 1. The three leaving buttons pop in later; restart shows at once.
  for (const eng::Ref<eng::Button>* bt : {&btMenu, &btNext, &btDouble}) {
    SetIdle(*bt, false);
    SetScale(*bt, 0);
  }
  dlgkit::SetShown(btRestart, true);
  SetScale(btRestart, 1);

  DataManage* record = DataManage::Instance();
  const Board* board = Board::Instance();
  // The result, the next level and the gift's coins reach the disk together, in one write.
  eng::PlayerPrefs::Batch batch;
  // 2. Lives regenerated meanwhile are credited.
  if (record) record->GetTimeDaoJiShi();

  // 3. The score, and the best as it stood before this game.
  const int score = board ? board->GetScore() : 0;
  dlgkit::SetText(txtScore, std::to_string(score));
  if (record) {
    const int best = record->GetBestScore();
    dlgkit::SetText(txtBestScore, std::to_string(best));
    record->SetBestScore(score);
    // A first score beats the empty best too; "Best 0" would tell the player nothing.
    const bool blNewBest = score > best;
    dlgkit::SetShown(txtNewBest ? txtNewBest->gameObject() : nullptr, blNewBest);
    dlgkit::SetShown(objBest.Get(), !blNewBest);
  }

  // 4. The stars (the record keeps the better) and the next level.
  const GameUI* ui = GameUI::Instance();
  const int stars = ui ? ui->GetStartCount() : 1;
  const int L = record ? record->GetQuanLevel() : 0;
  if (record) {
    record->SetLevelState(L, stars);
    record->SetLevelState(L + 1, 0);
  }

  // 5. The bridge.
  OrvanAdSDK::SetUmeng(L, 1);
  OrvanAdSDK::SetRankValue(L, 0);

  // 6. The gift box. A first win's coins are drawn and stored now, with the result; the box
  // shows them when it opens.
  const int g = record ? record->GetPassLevelGifCoins() : 0;
  nGiftCoins = CoinsArray[static_cast<size_t>(eng::Random::Global().Range(0, 10))];
  if (g <= 0 && record) {
    record->SetPassLevelGifCoins(nGiftCoins);
    record->SetCoinCount(nGiftCoins);
  }
  eng::SkeletonAnimation* box = objGifSpin.Get();
  if (box) {
    box->state().ClearTracks();
    box->state().SetAnimation(0, "idle", true);
  }
  EventManage* events = EventManage::Instance();
  const bool blVideo = events && events->HasVideo();
  eng::GameObject* icon = objIcon.Get();
  if (g > 0) {
    blOpenGifBox = true;
    if (box) {
      box->state().ClearTrack(0);
      box->state().SetAnimation(1, "open_idle", true);
    }
    dlgkit::SetShown(icon, true);
    if (icon) icon->transform().SetLocalScale({1, 1, 1});
    dlgkit::SetText(txtRewardCoinCount, dlgkit::Count(g));
  }
  if (g > 0 || !blVideo) {
    if (icon) {
      const eng::Vec3 at = icon->transform().localPosition();
      icon->transform().SetLocalPosition({at.x, kIconRestY, at.z});
    }
    SetBtnNextPos();
  }

  // 7. The stars fly in.
  RunStarAction(stars);

  // 8. A perfect game past the first levels asks once for a rating.
  if (stars == 3 && L > 25 && record && record->IsRate()) {
    OrvanAdSDK::HideNativeAd();
    record->GoRate();
    if (DlgManage* dlg = DlgManage::Instance()) dlg->ShowDlg(DlgType::RATING, true, true, true);
  } else {
    OrvanAdSDK::ShowWinDlgAd0();
  }
}

bool WinDlg::ShowsNewBest() const {
  const eng::Text* t = txtNewBest.Get();
  return t && t->gameObject()->activeSelf();
}

void WinDlg::PopEnd() { OrvanAdSDK::ShowWinDlgAd1(); }

void WinDlg::PushBegin() { OrvanAdSDK::HideNativeAd(); }

// Hides the double button and centres next, keeping its y and z. PopBegin undoes this at the next
// opening.
void WinDlg::SetBtnNextPos() {
  dlgkit::SetShown(btDouble, false);
  if (eng::Button* next = btNext.Get()) {
    eng::Transform& t = next->gameObject()->transform();
    const eng::Vec3 at = t.localPosition();
    t.SetLocalPosition({0, at.y, at.z});
    if (spNext) SetSprite(btNext, spNext);
  }
}

void WinDlg::RunStarAction(int nCount) {
  for (const eng::Ref<eng::GameObject>& star : imgStar) dlgkit::SetShown(star.Get(), false);
  // An unfinished flight from an earlier opening would go on moving the same stars and run its own
  // completion.
  seqStars.Kill();
  seqStars = eng::Tweens::NewSequence().SetTarget(gameObject()->Id());
  seqStars.AppendInterval(0.1f);
  eng::GameObject* panel = gameObject()->Find("obj");
  for (int i = 0; i < nCount && i < 3; ++i) {
    eng::GameObject* star = imgStar[static_cast<size_t>(i)].Get();
    if (!star) continue;
    const eng::Vec3 land = kStarLand[static_cast<size_t>(i)];
    star->transform().SetLocalScale({6, 6, 1});
    star->transform().SetLocalPosition(kStarStart[static_cast<size_t>(i)]);
    const float at = 0.4f + 0.3f * static_cast<float>(i);
    const eng::Ref<eng::GameObject> ref = star;
    const eAudioType sound = kStarSound[static_cast<size_t>(i)];
    seqStars.InsertCallback(at, [ref] { dlgkit::SetShown(ref.Get(), true); });
    seqStars.Insert(at, Scale(*star, eng::Vec3{0.9f, 0.9f, 1}, 0.3f).SetEase(Ease::InCubic));
    seqStars.Insert(at, LocalMove(*star, land, 0.3f).SetEase(Ease::InCubic));
    seqStars.InsertCallback(at + 0.3f, [sound] { dlgkit::Play(sound); });
    seqStars.Insert(at + 0.3f, Scale(*star, eng::Vec3{1.05f, 1.05f, 1}, 0.08f).SetEase(Ease::Linear));
    seqStars.Insert(at + 0.3f, LocalMove(*star, land, 0.08f).SetEase(Ease::Linear));
    seqStars.Insert(at + 0.38f, Scale(*star, eng::Vec3{1, 1, 1}, 0.08f).SetEase(Ease::Linear));
    const eng::Ref<eng::GameObject> panelRef = panel;
    seqStars.InsertCallback(at + 0.46f, [panelRef] {
      if (eng::GameObject* p = panelRef.Get())
        eng::Tweens::ShakePosition(*p, 0.06f, 40, 100, 180, true, true);
    });
  }
  const eng::Ref<WinDlg> self = this;
  seqStars.OnComplete([self] {
    if (!self) return;
    if (self->blOpenGifBox) {
      if (eng::Button* next = self->btNext.Get()) self->RunBtnAction(next->gameObject(), 0);
      if (eng::Button* menu = self->btMenu.Get()) self->RunBtnAction(menu->gameObject(), 0.1f);
    } else {
      self->RunGifBox();
    }
  });
}

void WinDlg::RunGifBox() {
  blGifOpening = true;
  if (eng::SkeletonAnimation* box = objGifSpin.Get()) {
    if (const auto open = box->state().SetAnimation(0, "open", false)) open->timeScale = kGiftOpenPace;
  } else {
    OnGifComplete(0, "open");  // no box to watch: pay at once
  }
}

void WinDlg::OnGifComplete(int nTrack, const std::string& strName) {
  if (nTrack != 0 || strName != "open" || !blGifOpening) return;
  blGifOpening = false;
  if (eng::SkeletonAnimation* box = objGifSpin.Get()) box->state().SetAnimation(1, "open_idle", true);
  const int coins = nGiftCoins;
  dlgkit::SetText(txtRewardCoinCount, dlgkit::Count(coins));

  eng::GameObject* icon = objIcon.Get();
  if (!icon) {
    PayGift(coins);
    return;
  }
  const eng::Vec3 at = icon->transform().localPosition();
  const eng::Vec3 rest{at.x, kIconRestY, at.z};
  const eng::Vec3 lift{at.x, kIconLiftY, 0};
  icon->transform().SetLocalScale({0.2f, 0.2f, 1});
  const eng::Ref<eng::GameObject> ref = icon;
  const eng::Ref<WinDlg> self = this;
  eng::Tweens::NewSequence()
      .SetTarget(gameObject()->Id())
      .AppendInterval(0.001f)
      .AppendCallback([ref] { dlgkit::SetShown(ref.Get(), true); })
      .Append(Scale(*icon, eng::Vec3{1.1f, 1.1f, 1}, 0.06f).SetEase(Ease::InSine))
      .Join(LocalMove(*icon, lift, 0.06f).SetEase(Ease::OutSine))
      .Append(Scale(*icon, eng::Vec3{1, 1, 1}, 0.0975f).SetEase(Ease::InSine))
      .Join(LocalMove(*icon, rest, 0.0975f).SetEase(Ease::OutSine))
      .OnComplete([self, coins] {
        if (self) self->PayGift(coins);
      });
}

void WinDlg::PayGift(int nCoins) {
  nPaidCoins = nCoins;  // stored with the result when the dialog opened
  if (eng::Button* next = btNext.Get()) RunBtnAction(next->gameObject(), 0);
  if (eng::Button* dbl = btDouble.Get(); dbl && dbl->gameObject()->activeSelf())
    RunBtnAction(dbl->gameObject(), 0.1f);
  if (eng::Button* menu = btMenu.Get()) RunBtnAction(menu->gameObject(), 0.2f);
}

// Pops a button in through wide and tall shapes to full size, 0.6 s after the wait: three steps of
// 0.1, four of 1/15 and one of 1/30. The idle pulse is turned on once these steps are done with
// the scale.
void WinDlg::RunBtnAction(eng::GameObject* trans, float flWait) {
  if (!trans) return;
  const eng::Ref<eng::GameObject> ref = trans;
  const float f = 1.f / 15;
  eng::Tweens::NewSequence()
      .SetTarget(trans->Id())
      .AppendInterval(flWait)
      .Append(Scale(*trans, eng::Vec3{0.5f, 0.5f, 1}, 0.1f).SetEase(Ease::InOutSine))
      .Append(Scale(*trans, eng::Vec3{1.15f, 0.85f, 1}, 0.1f).SetEase(Ease::Linear))
      .Append(Scale(*trans, eng::Vec3{0.85f, 1.15f, 1}, 0.1f).SetEase(Ease::Linear))
      .Append(Scale(*trans, eng::Vec3{1.03f, 0.97f, 1}, f).SetEase(Ease::Linear))
      .Append(Scale(*trans, eng::Vec3{0.97f, 1.03f, 1}, f).SetEase(Ease::Linear))
      .Append(Scale(*trans, eng::Vec3{1.03f, 0.97f, 1}, f).SetEase(Ease::Linear))
      .Append(Scale(*trans, eng::Vec3{0.97f, 1.03f, 1}, f).SetEase(Ease::Linear))
      .Append(Scale(*trans, eng::Vec3{1, 1, 1}, 1.f / 30).SetEase(Ease::OutElastic))
      .OnComplete([ref] {
        if (eng::GameObject* go = ref.Get())
          if (auto* idle = go->GetComponent<IdlePulse>()) idle->SetOn(true);
      });
}

void WinDlg::OnMenu() { leaving.Leave(*this, &Board::OnMenu); }
void WinDlg::OnNext() { leaving.Leave(*this, &Board::OnNext); }
void WinDlg::OnRestart() { leaving.Leave(*this, &Board::OnRestart); }

void WinDlg::OnDouble() {
  if (!IsActive() || blDoubled || nPaidCoins <= 0) return;
  dlgkit::Play(eAudioType::SOUND_BUTTON);
  OrvanAdSDK::AdjustTrackEvent(std::string(AdjustToken::kWinDoubleGift));
  EventManage* events = EventManage::Instance();
  if (!events) return;
  const int request = ++nVideoRequest;
  const eng::Ref<WinDlg> self = this;
  events->PlayVideo([self, request] {
    // Only the answer to the latest request, once, while this opening is still up.
    if (!self || request != self->nVideoRequest || self->blDoubled || !self->IsActive()) return;
    self->blDoubled = true;
    DataManage* record = DataManage::Instance();
    if (!record) return;
    const int g = record->GetPassLevelGifCoins();
    dlgkit::SetText(self->txtRewardCoinCount, dlgkit::Count(2 * g));
    eng::PlayerPrefs::Batch batch;  // the doubled gift and its coins together
    record->SetPassLevelGifCoins(2 * g);
    record->SetCoinCount(g);
    self->SetBtnNextPos();
  });
}

// ---------------------------------------------------------------- layout

using eng::GameObject;
using eng::Vec2;
using namespace dlgkit;

WinDlg* BuildWinDlg(GameObject* parent) {
  const dlgkit::DialogParts d = dlgkit::MakeDialog(parent, "WinDlg", {920, 1160});
  auto* dlg = d.root->AddComponent<WinDlg>();
  MakeTitle(d.panel, "Level Complete!");
  // The empty star slots the stars land on.
  for (int i = 0; i < 3; ++i) {
    const eng::Vec3 at = WinDlg::kStarLand[static_cast<size_t>(i)];
    eng::Image* slot = MakeImage(d.panel, "slot" + std::to_string(i + 1), UiArt("star_grey"), {at.x, at.y},
                                 i == 1 ? Vec2{190, 190} : Vec2{160, 160});
    slot->color = {1, 1, 1, 0.55f};
  }
  for (int i = 0; i < 3; ++i) {
    const eng::Vec3 at = WinDlg::kStarLand[static_cast<size_t>(i)];
    eng::Image* star = MakeImage(d.panel, "imgStar" + std::to_string(i + 1), UiArt("star_gold"), {at.x, at.y},
                                 i == 1 ? Vec2{190, 190} : Vec2{160, 160});
    star->gameObject()->SetActive(false);
    dlg->imgStar[static_cast<size_t>(i)] = star->gameObject();
  }
  Ink(d.panel, "lbScore", "Score", {0, 150}, {400, 50}, 40);
  eng::Text* score = MakeText(d.panel, "txtScore", "0", {0, 85}, {500, 80}, 76, kGold);
  score->outlineWidth = 4;
  dlg->txtScore = score;
  GameObject* best = GameObject::Create("objBest", d.panel);
  Place(best, {0, 10}, {0, 0});
  Ink(best, "lbBest", "Best", {-70, 0}, {160, 50}, 38);
  dlg->txtBestScore = Ink(best, "txtBestScore", "0", {70, 0}, {220, 50}, 38);
  dlg->objBest = best;
  eng::Text* newBest = MakeText(d.panel, "txtNewBest", "New best!", {0, 10}, {500, 60}, 46, kGold);
  newBest->gameObject()->SetActive(false);
  dlg->txtNewBest = newBest;

  GameObject* gift = GameObject::Create("gift", d.panel);
  Place(gift, {0, -190}, {0, 0});
  eng::SkeletonAnimation* box = MakeGiftBox(gift, "objGifSpin", {0, 0}, 190);
  dlg->objGifSpin = box;
  GameObject* line = GameObject::Create("objGiftLine", gift);
  Place(line, {0, 0}, {0, 0});
  GameObject* icon = GameObject::Create("objIcon", line);
  Place(icon, {0, WinDlg::kIconRestY}, {96, 96});
  icon->AddComponent<eng::Image>(UiArt("coin"))->raycastTarget = false;
  // Read as "Gift: (coin) ×20 coins" once the box has opened.
  eng::Text* said = Ink(icon, "lbGift", "Gift:", {-130, 0}, {160, 70}, 44);
  said->alignment = eng::Text::Anchor::MiddleRight;
  eng::Text* coins = MakeText(icon, "txtRewardCoinCount", "", {232, 0}, {340, 70}, 52, kGold);
  coins->alignment = eng::Text::Anchor::MiddleLeft;
  coins->horizontalOverflow = eng::Text::HorizontalOverflow::Overflow;
  ShowTimes(coins, " coins");
  dlg->txtRewardCoinCount = coins;
  auto* centred = line->AddComponent<GiftLine>();
  centred->said = said;
  centred->count = coins;
  centred->face = coins->gameObject()->GetComponent<TimesFace>();
  icon->SetActive(false);
  dlg->objIcon = icon;

  dlg->btDouble = Pulsing(MarkedButton(d.panel, "btDouble", "button_orange", "\u00D72", GameArt("video_mark"), {72, 54},
                                       {-200, -375}, {340, 140}));
  dlg->btNext = Pulsing(MakeButton(d.panel, "btNext", "button_green", "Next", {200, -375}, {340, 140}));
  dlg->spNext = UiArt("button_green");
  dlg->btMenu = Pulsing(MakeRoundButton(d.panel, "btMenu", GameArt("button_menu"), {-110, -505}, 0.9f));
  dlg->btRestart = MakeRoundButton(d.panel, "btRestart", GameArt("button_restart"), {110, -505}, 0.9f);
  return dlg;
}

}  // namespace game
