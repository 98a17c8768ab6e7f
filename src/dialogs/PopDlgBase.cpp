#include "dialogs/PopDlgBase.h"

#include "dialogs/DlgManage.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "platform/OrvanAdSDK.h"

namespace game {
namespace {

// The OutBack ease carries the panel slightly past x = 0 before it settles; a larger value carries
// it further.
constexpr float kOpenOvershoot = 1.03f;

bool UnderCanvas(const eng::GameObject* go) {
  for (; go; go = go->parent())
    if (go->GetComponent<eng::Canvas>()) return true;
  return false;
}

eng::GameObject* FindNamed(eng::GameObject* go, std::string_view name) {
  for (const auto& child : go->children()) {
    if (child->name == name) return child.get();
    if (eng::GameObject* deeper = FindNamed(child.get(), name)) return deeper;
  }
  return nullptr;
}

}  // namespace

bool PopDlgBase::OnBackKey() {
  eng::GameObject* close = FindNamed(gameObject(), "btClose");
  eng::Button* bt = close ? close->GetComponent<eng::Button>() : nullptr;
  if (!bt) return false;
  // A close button hidden or greyed right now is not the way out either: the key does nothing.
  if (close->activeInHierarchy() && bt->IsInteractable()) bt->onClick.Invoke();
  return true;
}

// Looked up on each call; a missing panel is logged once per dialog and callers must handle null.
eng::GameObject* PopDlgBase::Panel() {
  eng::GameObject* panel = gameObject()->Find("obj");
  if (!panel && !blWarnedNoPanel) {
    blWarnedNoPanel = true;
    eng::Log("PopDlgBase: dialog '" + name() + "' has no panel \"obj\"; its hooks run without a slide");
  }
  return panel;
}

float PopDlgBase::BackdropWidth() const {
  if (auto* rect = gameObject()->GetComponent<eng::RectTransform>()) return rect->rect().w;
  return eng::Canvas::kReferenceWidth;
}

// Kills by the panel's id and also through the handle, because without a panel the slide is a
// delayed call tied to the root's id.
void PopDlgBase::StopSlide(eng::GameObject* panel) {
  if (panel) eng::TweenManager::Instance().KillTarget(panel->Id());
  tweenSlide.Kill();
}

void PopDlgBase::ShowPop(bool bShow, float fDelay, bool bNow) {
  if (!bShow) {
    HidePop(false);
    return;
  }
  m_bMoving = true;
  eng::GameObject* panel = Panel();
  const float flWidth = BackdropWidth();
  const float y = panel ? panel->transform().localPosition().y : 0;
  const float z = panel ? panel->transform().localPosition().z : 0;
  StopSlide(panel);
  if (panel) panel->transform().SetLocalPosition({flWidth, y, z});

  gameObject()->SetActive(true);
  m_bShow = true;
  if (DlgManage* registry = DlgManage::Instance()) registry->OnDialogOpened(this);
  PopBegin();

  if (bNow) {
    PopEnd();
    m_bMoving = false;
    if (panel) panel->transform().SetLocalPosition({0, y, z});
  } else {
    const eng::Ref<PopDlgBase> self = this;
    auto done = [self] {
      if (!self) return;
      self->PopEnd();
      self->m_bMoving = false;
    };
    tweenSlide = panel ? eng::Tweens::LocalMove(*panel, {0, y, z}, m_fActionTm)
                             .SetEase(eng::Ease::OutBack, kOpenOvershoot)
                             .SetDelay(fDelay)
                             .OnComplete(done)
                       : eng::Tweens::DelayedCall(fDelay + m_fActionTm, done).SetTarget(gameObject()->Id());
  }
}

void PopDlgBase::HidePop(bool bNow) {
  m_bShow = false;
  if (DlgManage* registry = DlgManage::Instance()) registry->OnDialogClosed(this);
  PushBegin();
  eng::GameObject* panel = Panel();
  if (bNow) {
    // A slide still running would otherwise finish on the hidden dialog and run its hook late.
    if (tweenSlide.IsActive()) {
      StopSlide(panel);
      m_bMoving = false;
    }
    gameObject()->SetActive(false);
    PushEnd();
  } else {
    m_bMoving = true;
    const float flWidth = BackdropWidth();
    StopSlide(panel);
    const eng::Ref<PopDlgBase> self = this;
    auto done = [self] {
      if (!self) return;
      self->gameObject()->SetActive(false);
      self->PushEnd();
      self->m_bMoving = false;
    };
    if (panel) {
      const eng::Vec3 at = panel->transform().localPosition();
      tweenSlide = eng::Tweens::LocalMove(*panel, {-flWidth, at.y, at.z}, m_fActionTm)
                       .SetEase(eng::Ease::InBack, eng::kBackOvershoot)
                       .SetUpdate(true)
                       .OnComplete(done);
    } else {
      tweenSlide = eng::Tweens::DelayedCall(m_fActionTm, done).SetUpdate(true).SetTarget(gameObject()->Id());
    }
  }
  m_bShow = false;
}

// An anchor under a canvas is converted by the canvas, another one by the dialog's camera or else
// the main one. The result is 0 without an anchor or a camera.
float PopDlgBase::NativeAdScreenY() const {
  const eng::GameObject* top = transTop.Get();
  if (!top) return 0;
  eng::Vec2 screen;
  if (auto* rect = top->GetComponent<eng::RectTransform>(); rect && UnderCanvas(top)) {
    screen = eng::Canvas::CanvasToScreenPoint(rect->position());
  } else {
    const eng::Camera* camera = cameraPop.Get() ? cameraPop.Get() : eng::Camera::main();
    if (!camera) return 0;
    screen = camera->WorldToScreenPoint(top->transform().position());
  }
  // Turns a height measured from the top into one from the bottom: with a viewport 1920 high,
  // screen.y = 200 gives 1720.
  return static_cast<float>(eng::RenderSystem::Viewport().height) - screen.y;
}

void PopDlgBase::ShowNativeAd(int nAdType, const std::string& strPageName) {
  if (!transTop) {
    eng::Log("PopDlgBase: dialog '" + name() + "' has no native-ad anchor; the ad goes to the bottom edge");
  }
  OrvanAdSDK::ShowNativeAd(NativeAdScreenY(), nAdType, strPageName);
}

}  // namespace game
