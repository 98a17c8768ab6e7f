/*
 * Holds the entered string in text_ and mirrors it into a Text and a placeholder, while
 * EventSystem holds the focus. Typing and deleting both end in SetText, which applies the limit
 * and reports changes. LateUpdate repeats the mirroring and creates, blinks and places the caret.
 */
#include "engine/ui/InputField.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace eng {
namespace {

// Byte length of the first `chars` UTF-8 characters of s (continuation bytes do not count).
size_t PrefixBytes(const std::string& s, size_t chars) {
  size_t n = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    // Counts at lead bytes only, so the returned index never splits a character. For "é!", three
    // bytes long, chars = 1 gives 2.
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      if (n == chars) return i;
      ++n;
    }
  }
  return s.size();
}

size_t CountChars(const std::string& s) {
  size_t n = 0;
  for (char c : s)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace

void InputField::Awake() {
  RectTransform::Of(gameObject());
  if (!textComponent) textComponent = gameObject()->GetComponentInChildren<Text>(true);
  ShowState();
}

bool InputField::isFocused() const { return EventSystem::focused() == this; }

void InputField::SetText(std::string value) {
  if (characterLimit > 0) value.resize(PrefixBytes(value, static_cast<size_t>(characterLimit)));
  // Compared after the cut, so a value that differs only beyond the limit raises no event.
  if (value == text_) return;
  text_ = std::move(value);
  ShowState();
  onValueChanged.Invoke(text_);
}

void InputField::ActivateInputField() {
  if (interactable && isActiveAndEnabled()) EventSystem::SetFocus(this);
}

void InputField::DeactivateInputField() {
  // The check keeps a field that is being disabled from clearing another field's focus.
  if (isFocused()) EventSystem::SetFocus(nullptr);
}

void InputField::FocusChanged(bool focused) {
  focusTime_ = Time::unscaledTime();
  ShowState();
  if (!focused) onEndEdit.Invoke(text_);
}

void InputField::OnDisable() { DeactivateInputField(); }

void InputField::OnPointerClick(const PointerEventData&) { ActivateInputField(); }

void InputField::TypeText(const std::string& utf8) {
  std::string add;
  add.reserve(utf8.size());
  for (char c : utf8)
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F)
      add.push_back(c);  // one line: no control characters
  if (add.empty()) return;
  if (characterLimit > 0) {
    const size_t have = CountChars(text_);
    if (have >= static_cast<size_t>(characterLimit)) return;
    // Only the new text is cut: with a limit of 10 and 8 characters present, the first 2 are
    // added.
    add.resize(PrefixBytes(add, static_cast<size_t>(characterLimit) - have));
  }
  SetText(text_ + add);
}

void InputField::Backspace() {
  if (text_.empty()) return;
  size_t i = text_.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(text_[i]) & 0xC0) == 0x80) --i;
  SetText(text_.substr(0, i));
}

void InputField::Submit() { DeactivateInputField(); }

void InputField::ShowState() {
  if (Text* t = textComponent.Get()) t->text = text_;
  if (Graphic* p = placeholder.Get()) p->gameObject()->SetActive(text_.empty());
}

void InputField::LateUpdate() {
  Text* t = textComponent.Get();
  // Puts the field's string back if other code has written to the Text directly.
  if (t && t->text != text_) t->text = text_;
  if (Graphic* p = placeholder.Get()) p->gameObject()->SetActive(text_.empty());
  const bool focused = isFocused();
  Image* caret = caret_.Get();
  // The caret is made on first focus, as a child of the Text, so its position is measured from
  // that rect's left edge, at mid-height.
  if (!caret && focused && t) {
    GameObject* go = GameObject::Create("Caret", t->gameObject());
    RectTransform* rt = RectTransform::Of(go);
    rt->anchorMin = rt->anchorMax = {0, 0.5f};
    caret = go->AddComponent<Image>();
    caret->raycastTarget = false;
    caret_ = caret;
  }
  if (!caret) return;
  // Half a second on, half off, starting on when focus arrives.
  const bool on = focused && std::fmod(Time::unscaledTime() - focusTime_, 1.0) < 0.5;
  caret->color = caretColor;
  caret->gameObject()->SetActive(on);
  if (!on || !t) return;
  RectTransform* rt = caret->rectTransform();
  const Rect area = RectTransform::Of(t->gameObject())->rect();
  const float w = t->text.empty() ? 0 : t->preferredWidth();
  // Reads the column from the alignment's value: remainder 0 is left, 1 centre, 2 right. With an
  // area 200 wide and text 60 wide, centred text starts at 70 and ends at 130, and the caret goes
  // one caretWidth beyond.
  const int col = static_cast<int>(t->alignment) % 3;
  const float start = col == 0 ? 0 : col == 1 ? (area.w - w) / 2 : area.w - w;
  rt->sizeDelta = {caretWidth, t->fontSize * 1.1f};
  rt->anchoredPosition = {start + w + caretWidth, 0};
}

}  // namespace eng
