#pragma once
// One line of keyboard entry. A click on the field gives it focus (and asks the window for
// text input, see TextInput); typing appends at the end, Backspace removes the last character,
// Enter ends the edit and drops focus, as does a press anywhere else. The field shows its text
// through textComponent, and placeholder while the text is empty; a caret blinks after the text
// while it has focus.

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"

namespace eng {

class Image;

class InputField : public Component, public IPointerHandler {
 public:
  Ref<Text> textComponent;
  Ref<Graphic> placeholder;
  int characterLimit = 0;  // in characters; 0: no limit
  bool interactable = true;
  Color caretColor{0.1f, 0.1f, 0.1f, 1};
  float caretWidth = 3;

  UiEvent<const std::string&> onValueChanged;
  UiEvent<const std::string&> onEndEdit;

  const std::string& text() const { return text_; }
  // Sets the text (cut to characterLimit); calls onValueChanged when it changed.
  void SetText(std::string value);
  bool isFocused() const;
  void ActivateInputField();    // takes focus
  void DeactivateInputField();  // drops focus, calling onEndEdit

  void Awake() override;
  void OnDisable() override;
  void LateUpdate() override;
  void OnPointerClick(const PointerEventData& e) override;

  // From the event system while focused.
  void TypeText(const std::string& utf8);
  void Backspace();
  void Submit();
  // The event system tells the field it gained or lost focus.
  void FocusChanged(bool focused);

 private:
  void ShowState();

  std::string text_;
  Ref<Image> caret_;
  double focusTime_ = 0;
};

}  // namespace eng
