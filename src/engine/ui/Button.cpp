#include "engine/ui/Button.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FocusRing.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"

namespace eng {

void Button::Awake() {
  RectTransform::Of(gameObject());
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
  Refresh();
}

void Button::SetInteractable(bool on) {
  interactable_ = on;
  if (!on) pressed_ = false;
  Refresh();
}

bool Button::IsInteractable() const {
  if (!interactable_) return false;
  // Every frame for every button: an interface object's group comes from its cached parts;
  // only an object without a RectTransform has its components searched.
  for (GameObject* g = gameObject(); g; g = g->parent()) {
    const CanvasGroup* group = nullptr;
    if (RectTransform* rt = uidetail::RectOf(g)) {
      group = rt->parts().group;
    } else {
      for (const auto& c : g->components())
        if ((group = dynamic_cast<const CanvasGroup*>(c.get()))) break;
    }
    if (group && group->enabled()) {
      if (!group->interactable) return false;
      if (group->ignoreParentGroups) return true;
    }
  }
  return true;
}

void Button::OnDisable() {
  pressed_ = false;
  Refresh();
}

void Button::OnPointerDown(const PointerEventData&) {
  if (!IsInteractable()) return;
  pressed_ = true;
  Refresh();
}

void Button::OnPointerUp(const PointerEventData&) {
  pressed_ = false;
  Refresh();
}

void Button::OnPointerClick(const PointerEventData&) {
  if (!IsInteractable()) return;
  onClick.Invoke();
}

void Button::Refresh() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();  // the image may come after the button
  const bool live = IsInteractable();
  if (!live) pressed_ = false;
  const bool focus = live && focused();
  if (Graphic* g = targetGraphic.Get())
    g->SetStateTint(!live ? disabledColor : pressed_ ? pressedColor : focus ? focusedColor : normalColor);
  if (RectTransform* rt = uidetail::RectOf(gameObject()))
    rt->SetVisualScale(pressed_ ? pressedScale : focus ? focusedScale : 1.f);
  ShowFocusRing(focus && focusRing);
}

void Button::ShowFocusRing(bool on) {
  GameObject* ring = ring_.Get();
  if (!on) {
    if (ring && ring->activeSelf()) ring->SetActive(false);
    return;
  }
  Graphic* g = targetGraphic.Get();
  GameObject* host = g ? g->gameObject() : gameObject();
  // The ring is a child of the graphic's object, so moving to a target graphic on another object
  // makes a new ring there.
  if (!ring || ring->parent() != host) {
    if (ring) Destroy(ring);
    ring = GameObject::Create("FocusRing", host);
    auto* img = ring->AddComponent<Image>();
    img->type = Image::Type::Sliced;
    img->fillCenter = false;
    img->raycastTarget = false;
    ring_ = ring;
  }
  auto* img = ring->GetComponent<Image>();
  RectTransform* hostRect = RectTransform::Of(host);
  if (img && hostRect) {
    // Around the picture's visible edge, which a layout may have resized since the last time.
    const ShapeEdge e = MeasureEdge(g, hostRect->rect());
    float border = 0;
    const Sprite sprite = FocusRingSprite(e.radius, border);
    if (!(img->sprite == sprite)) img->sprite = sprite;
    img->border = {border, border, border, border};
    RectTransform::Of(ring)->Stretch(e.left - kRingReach, e.bottom - kRingReach, e.right - kRingReach,
                                     e.top - kRingReach);
    // The sine runs at 0.9 cycles a second and is mapped from -1..1 to 0..1, so the alpha below
    // swings between 0.82 and 1.
    const float breath =
        0.5f + 0.5f * static_cast<float>(std::sin(Time::unscaledTime() * 2 * 3.14159265 * 0.9));
    img->color = {1, 1, 1, 0.82f + 0.18f * breath};
  }
  if (!ring->activeSelf()) ring->SetActive(true);
}

bool Button::focused() const { return EventSystem::focusedButton() == this; }

}  // namespace eng
