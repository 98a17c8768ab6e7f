#pragma once
// A pressable widget. A click is a press and a release over the same button that did not turn
// into a drag; it calls onClick's listeners. While held the button looks pressed (its target
// graphic tinted by pressedColor and its object drawn at pressedScale); a button that is not
// interactable, or lies under a CanvasGroup that is not, ignores presses and shows
// disabledColor. The target graphic defaults to a Graphic on the button's own object.

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiEvent.h"

namespace eng {

class Button : public Component, public IPointerHandler {
 public:
  UiEvent<> onClick;
  Ref<Graphic> targetGraphic;
  Color normalColor = Color::White();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.55f, 0.55f, 0.55f, 1};
  float pressedScale = 0.95f;
  // While the keyboard focus is on the button (EventSystem::focusedButton): a warm tint, a
  // little larger, and a glowing ring around the visible edge of its picture (FocusRing.h)
  // that breathes in real time (so it lives on while the game's clock is stopped).
  Color focusedColor{1, 0.93f, 0.62f, 1};
  float focusedScale = 1.06f;
  bool focusRing = true;

  bool interactable() const { return interactable_; }
  void SetInteractable(bool on);
  // Interactable itself and not switched off by a CanvasGroup above it.
  bool IsInteractable() const;
  bool pressed() const { return pressed_; }
  bool focused() const;

  void Awake() override;
  void OnDisable() override;
  void LateUpdate() override { Refresh(); }

  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnPointerClick(const PointerEventData& e) override;

  // Puts the look for the current state on the target graphic (done every frame too).
  void Refresh();

 private:
  void ShowFocusRing(bool on);

  bool interactable_ = true;
  bool pressed_ = false;
  Ref<GameObject> ring_;  // made the first time the button takes the focus
};

}  // namespace eng
