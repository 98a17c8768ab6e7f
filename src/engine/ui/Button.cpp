#include "engine/ui/Button.h"

#include "engine/ui/EventSystem.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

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
  for (const GameObject* g = gameObject(); g; g = g->parent()) {
    for (const auto& c : g->components())
      if (const auto* group = dynamic_cast<const CanvasGroup*>(c.get()); group && group->enabled()) {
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
  if (auto* rt = GetComponent<RectTransform>())
    rt->SetVisualScale(pressed_ ? pressedScale : focus ? focusedScale : 1.f);
}

bool Button::focused() const { return EventSystem::focusedButton() == this; }

}  // namespace eng
