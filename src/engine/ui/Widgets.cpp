/*
 * Builds widgets in layers: CreateRect makes the object and its rect, CreateImage and CreateText
 * add a graphic to it, and the button, scroll view and input field combine those and wire up the
 * references between their parts. Each function returns the main component, from which the caller
 * reaches the object through gameObject().
 */
#include "engine/ui/Widgets.h"

#include <utility>

namespace eng::ui {

Canvas* CreateCanvas(std::string name, int sortingOrder) {
  GameObject* go = GameObject::Create(std::move(name));
  RectTransform::Of(go);
  Canvas* c = go->AddComponent<Canvas>();
  c->sortingOrder = sortingOrder;
  return c;
}

RectTransform* CreateRect(std::string name, GameObject* parent, Vec2 size) {
  GameObject* go = GameObject::Create(std::move(name), parent);
  RectTransform* rt = RectTransform::Of(go);
  // While the two anchors coincide sizeDelta is the whole size; once they are moved apart it is
  // added to the span between them.
  rt->sizeDelta = size;
  return rt;
}

Image* CreateImage(std::string name, GameObject* parent, Sprite sprite, Vec2 size) {
  RectTransform* rt = CreateRect(std::move(name), parent, size);
  return rt->gameObject()->AddComponent<Image>(std::move(sprite));
}

Text* CreateText(std::string name, GameObject* parent, std::string text, float fontSize, Vec2 size) {
  RectTransform* rt = CreateRect(std::move(name), parent, size);
  Text* t = rt->gameObject()->AddComponent<Text>(std::move(text));
  t->fontSize = fontSize;
  return t;
}

Button* CreateButton(std::string name, GameObject* parent, Sprite sprite, std::string label, Vec2 size) {
  Image* img = CreateImage(std::move(name), parent, std::move(sprite), size);
  GameObject* go = img->gameObject();
  Button* b = go->AddComponent<Button>();
  b->targetGraphic = img;
  if (!label.empty()) {
    // The label's font size follows the button's height: 120 gives 54. Stretch then replaces the
    // default text size. An empty label creates no child at all.
    Text* t = CreateText("Text", go, std::move(label), size.y * 0.45f);
    t->rectTransform()->Stretch();
    t->alignment = Text::Anchor::MiddleCenter;
    t->raycastTarget = false;
  }
  return b;
}

ScrollRect* CreateScrollView(std::string name, GameObject* parent, Vec2 viewSize, Vec2 contentSize) {
  Image* view = CreateImage(std::move(name), parent, {}, viewSize);
  view->color = Color::Clear();  // still takes presses, so drags anywhere in it scroll
  GameObject* go = view->gameObject();
  go->AddComponent<RectMask2D>();
  ScrollRect* s = go->AddComponent<ScrollRect>();
  RectTransform* content = CreateRect("Content", go, contentSize);
  // Both anchors sit on one point, so the content keeps contentSize whatever the viewport's size,
  // and the matching pivot puts its left edge on the viewport's left edge.
  content->anchorMin = content->anchorMax = {0, 0.5f};
  content->pivot = {0, 0.5f};
  s->content = content;
  return s;
}

InputField* CreateInputField(std::string name, GameObject* parent, std::string placeholder, Vec2 size,
                             float fontSize) {
  Image* bg = CreateImage(std::move(name), parent, {}, size);
  GameObject* go = bg->gameObject();
  InputField* f = go->AddComponent<InputField>();
  Text* text = CreateText("Text", go, {}, fontSize);
  text->rectTransform()->Stretch(20, 0, 20, 0);
  text->alignment = Text::Anchor::MiddleLeft;
  // Typed text stays on one line however long it gets; the placeholder keeps the default wrapping.
  text->horizontalOverflow = Text::HorizontalOverflow::Overflow;
  text->color = Color::Black();
  text->raycastTarget = false;
  Text* hint = CreateText("Placeholder", go, std::move(placeholder), fontSize);
  // The same margins as the typed text, so both start at the same place.
  hint->rectTransform()->Stretch(20, 0, 20, 0);
  hint->alignment = Text::Anchor::MiddleLeft;
  hint->color = {0.5f, 0.5f, 0.5f, 1};
  hint->raycastTarget = false;
  f->textComponent = text;
  f->placeholder = hint;
  return f;
}

}  // namespace eng::ui
