#include "dialogs/DailyGiftDlg.h"

#include "dialogs/DlgManage.h"
#include "dialogs/GiftBoxView.h"
#include "engine/core/KillPoint.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/render/Sprites.h"
#include "engine/tasks/Scheduler.h"
#include "engine/tween/RenderTweens.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/AdjustTokens.h"
#include "platform/EventManage.h"
#include "platform/OrvanAdSDK.h"
#include "player/DataManage.h"
#include "screens/MenuKit.h"
#include "screens/MenuSceneUI.h"

namespace game {
namespace {

using menukit::SetShown;

eng::SkeletonAnimation* AnimOf(eng::GameObject* go) {
  return go ? go->GetComponentInChildren<eng::SkeletonAnimation>(true) : nullptr;
}

// A widget's place in its parent. Under a canvas the layout owns the transform, so the place is
// the anchored position (a hidden widget's transform has not been laid out yet).
eng::Vec3 PlaceOf(eng::Component* c) {
  if (auto* rt = c->GetComponent<eng::RectTransform>())
    return {rt->anchoredPosition.x, rt->anchoredPosition.y, c->transform().localPosition().z};
  return c->transform().localPosition();
}
void SetPlace(eng::Component* c, eng::Vec3 at) {
  if (auto* rt = c->GetComponent<eng::RectTransform>())
    rt->anchoredPosition = {at.x, at.y};
  else
    c->transform().SetLocalPosition(at);
}

void SetText(eng::GameObject* go, const std::string& text) {
  if (!go) return;
  if (auto* t = go->GetComponent<eng::Text>()) t->text = text;
}

}  // namespace

void GifDlg::Awake() {
  menukit::Wire(btClose.Get(), [this] { onClose(); });
  menukit::Wire(btGetGif.Get(), [this] { onGetGif(); });
  menukit::Wire(btClaim.Get(), [this] { onClaim(); });
  menukit::Wire(btVideo.Get(), [this] { onVideo(); });
  // The standard tokens fill in only when no list was set before.
  if (strUserLoginArray.empty())
    for (std::string_view token : AdjustToken::kLoginGiftDay) strUserLoginArray.emplace_back(token);
}

void GifDlg::PopBegin() {
  OrvanAdSDK::HideIcon();
  Init();
  eng::KillPoint("gift-dialog");
}

void GifDlg::PushEnd() {
  if (MenuSceneUI* menu = menuSceneUI.Get()) menu->ShowIcon();
}

eng::GameObject* GifDlg::Obj2Icon() const { return gameObject()->Find("obj2/icon"); }

void GifDlg::Init() {
  const DataManage* record = DataManage::Instance();
  nCurrentDay = record ? record->GetLoginCount0() : 1;
  blDoubled = false;
  StopAllCoroutines();
  // A dialog opened again in the same run starts from its first look.
  SetShown(gameObject()->Find("obj"), true);
  SetShown(gameObject()->Find("obj2"), false);
  SetShown(objGifBox.Get(), false);
  if (btVideo) SetShown(btVideo->gameObject(), true);
  if (btClaim) {
    if (!blClaimKnown) {
      vecClaim = PlaceOf(btClaim.Get());
      blClaimKnown = true;
    }
    SetPlace(btClaim.Get(), vecClaim);
  }
  if (objDayBox) eng::Destroy(objDayBox.Get());
  objDayBox = nullptr;

  for (size_t i = 0; i < lsDayTransform.size() && i < CountArray.size(); ++i) {
    eng::GameObject* slot = lsDayTransform[i].Get();
    if (!slot) continue;
    const int d = static_cast<int>(i) + 1;
    eng::GameObject* gift = slot->Find("gift");
    eng::GameObject* icon = slot->Find("icon");
    eng::GameObject* count = slot->Find("txtCount");
    SetText(count, menukit::Count(CountArray[i]));
    if (eng::GameObject* title = slot->Find("spTitle"))
      if (auto* img = title->GetComponent<eng::Image>()) img->sprite = d == nCurrentDay ? spCurrentDay : spOtherDay;
    const GiftBoxStyle style = GiftBoxStyleOfDay(d);
    const float grow = GiftBoxScaleOfDay(d);
    if (auto* img = gift ? gift->GetComponent<eng::Image>() : nullptr) {
      if (const eng::Sprite s = eng::Sprites::Load(GiftBoxPicture(style))) img->sprite = s;
      gift->transform().SetLocalScale({grow, grow, 1});
    }
    if (d < nCurrentDay) {
      SetShown(gift, false);
      SetShown(icon, true);
      SetShown(count, true);
    } else if (d == nCurrentDay) {
      if (i < strUserLoginArray.size()) OrvanAdSDK::AdjustTrackEvent(strUserLoginArray[i]);
      SetShown(gift, false);
      SetShown(icon, false);
      SetShown(count, false);
      if (eng::GameObject* big = Obj2Icon()) {
        if (auto* img = big->GetComponent<eng::Image>()) img->sprite = lsPropIcon[i];
        SetText(big->Find("txtCount"), menukit::Count(CountArray[i]));
      }
      if (tmplGifBox && gift) {
        eng::GameObject* box = tmplGifBox(gift->parent());
        box->name = "objGifBox";
        if (auto* rt = box->GetComponent<eng::RectTransform>()) {
          const eng::RectTransform* at = eng::RectTransform::Of(gift);
          rt->anchoredPosition = {at->anchoredPosition.x, at->anchoredPosition.y - 0.01f};
        }
        box->SetActive(true);
        const eng::Vec3 boxScale = box->transform().localScale();
        box->transform().SetLocalScale({boxScale.x * grow, boxScale.y * grow, 1});
        if (eng::SkeletonAnimation* anim = AnimOf(box)) {
          DressGiftBox(anim, style);
          anim->state().SetAnimation(0, "idle", true);
        }
        DressGiftBox(AnimOf(objGifBox.Get()), style);
        objDayBox = box;
      }
    } else {
      SetShown(gift, true);
      SetShown(icon, false);
      SetShown(count, false);
    }
  }
}

void GifDlg::onGetGif() {
  menukit::ButtonSound();
  SetShown(gameObject()->Find("obj"), false);
  SetShown(gameObject()->Find("obj2"), true);
  SetShown(objGifBox.Get(), true);
  if (eng::GameObject* icon = Obj2Icon()) SetShown(icon, false);
  if (eng::SkeletonAnimation* anim = AnimOf(objGifBox.Get())) {
    auto entry = anim->state().SetAnimation(0, "open", false);
    const eng::Ref<GifDlg> self = this;
    if (entry)
      entry->onComplete = [self](eng::TrackEntry&) {
        if (!self) return;
        for (int k = 0; k < 2; ++k)
          if (self->objOpenGif) {
            eng::GameObject* fx = eng::Instantiate(self->objOpenGif, self->gameObject());
            eng::Destroy(fx, 1);
          }
        if (eng::SkeletonAnimation* a = AnimOf(self->objGifBox.Get())) a->state().SetAnimation(1, "open_idle", true);
      };
  }
  StartCoroutine(Reveal());
  eng::KillPoint("gift-opened");
  if (!OrvanAdSDK::HasVideo()) {
    if (btVideo) SetShown(btVideo->gameObject(), false);
    if (btClaim) {
      const eng::Vec3 at = PlaceOf(btClaim.Get());
      SetPlace(btClaim.Get(), {0, at.y, at.z});
    }
  }
}

eng::Task GifDlg::Reveal() {
  co_await eng::Wait(0.8f);
  eng::GameObject* icon = Obj2Icon();
  if (!icon) co_return;
  menukit::GiftSound();
  auto* img = icon->GetComponent<eng::Image>();
  eng::Text* txt = nullptr;
  if (eng::GameObject* t = icon->Find("txtCount")) txt = t->GetComponent<eng::Text>();
  // Both are made transparent before the icon is shown, so it does not flash up ahead of the fade.
  if (img) img->color = {1, 1, 1, 0};
  if (txt) txt->color = {1, 1, 1, 0};
  SetShown(icon, true);
  struct Step {
    float y, sx, sy, seconds;
  };
  // Each step is a height, a scale and a time. Width and height trade off, as in 1.05 by 0.95, for
  // a squash and stretch that settles at height 200 and scale 1 after 0.52 seconds.
  static constexpr Step kSteps[] = {{230, 0.88795f, 1.1f, 0.08f}, {230, 1.05f, 0.95f, 0.08f},
                                    {202.619f, 0.95f, 1.05f, 0.1f}, {185, 0.97816f, 1.02184f, 0.08f},
                                    {210, 1.02405f, 0.97594f, 0.08f}, {200, 1, 1, 0.1f}};
  eng::Sequence seq = eng::Tweens::NewSequence().AppendInterval(0.09f);
  bool first = true;
  for (const Step& s : kSteps) {
    // Append starts a step when the last one ends, and Join runs the scale beside the move. The
    // fades join the first step and finish halfway through its 0.08 seconds.
    seq.Append(eng::Tweens::LocalMoveY(*icon, s.y, s.seconds).SetEase(eng::Ease::Linear))
        .Join(eng::Tweens::Scale(*icon, {s.sx, s.sy, 1}, s.seconds).SetEase(eng::Ease::Linear));
    if (first) {
      if (img) seq.Join(eng::Tweens::Fade(*img, 1, 0.04f).SetEase(eng::Ease::Linear));
      if (txt) seq.Join(eng::Tweens::Fade(*txt, 1, 0.04f).SetEase(eng::Ease::Linear));
      first = false;
    }
  }
  seq.SetTarget(icon->Id());
}

void GifDlg::onVideo() {
  menukit::ButtonSound();
  if (btClaim) vecClaim = PlaceOf(btClaim.Get());
  OrvanAdSDK::AdjustTrackEvent(std::string(AdjustToken::kLoginGiftVideo));
  EventManage* events = EventManage::Instance();
  if (!events) return;
  const eng::Ref<GifDlg> self = this;
  // The doubling happens inside the callback, so a video that does not reach it leaves the gift
  // single.
  events->PlayVideo([self] {
    if (!self) return;
    if (self->btVideo) SetShown(self->btVideo->gameObject(), false);
    if (self->btClaim) SetPlace(self->btClaim.Get(), {0, self->vecClaim.y, self->vecClaim.z});
    const int day = self->nCurrentDay;
    if (day >= 1 && day <= 7)
      if (eng::GameObject* icon = self->Obj2Icon())
        SetText(icon->Find("txtCount"), menukit::Count(2 * CountArray[static_cast<size_t>(day - 1)]));
    self->blDoubled = true;
  });
}

void GifDlg::onClaim() {
  menukit::ButtonSound();
  DataManage* record = DataManage::Instance();
  const int day = nCurrentDay;
  if (record && day >= 1 && day <= 7)
    record->ClaimLoginGift(day, CountArray[static_cast<size_t>(day - 1)] * (blDoubled ? 2 : 1));
  if (DlgManage* dlg = DlgManage::Instance()) dlg->ShowDlg(DlgType::DAILYBOUNDS, false, false, true);
}

void GifDlg::onClose() {
  menukit::ButtonSound();
  if (DataManage* record = DataManage::Instance()) record->GiveUpLoginGift();
  if (DlgManage* dlg = DlgManage::Instance()) dlg->ShowDlg(DlgType::DAILYBOUNDS, false, true, true);
}

}  // namespace game
