/*
 * Places children in two passes over the same list: the first pins each to the top-left anchor and
 * adds up the lengths, the second walks a running offset along the line. The group's own rect is
 * read between them, after fitContent may have resized it.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace eng {

void LayoutGroup::Awake() { RectTransform::Of(gameObject()); }

void LayoutGroup::Apply() {
  RectTransform* self = RectTransform::Of(gameObject());
  GameObject* go = gameObject();
  // Sizes first: a child that was stretched keeps the size it had when the group took it.
  float total = 0;
  int count = 0;
  for (size_t i = 0; i < go->childCount(); ++i) {
    GameObject* child = go->GetChild(i);
    RectTransform* rt = child->activeSelf() ? child->GetComponent<RectTransform>() : nullptr;
    if (!rt) continue;
    // Read before the anchors collapse, since the size depends on them; with both anchors at one
    // point, sizeDelta alone then holds it.
    const Vec2 size = rt->size();
    rt->anchorMin = rt->anchorMax = {0, 1};
    rt->sizeDelta = size;
    total += horizontal_ ? size.x : size.y;
    ++count;
  }
  // Three children of 100 with spacing 10 come to 320.
  if (count > 1) total += spacing * static_cast<float>(count - 1);

  if (fitContent) {
    const float along = total + (horizontal_ ? padding.left + padding.right : padding.top + padding.bottom);
    self->SetSizeWithCurrentAnchors(
        horizontal_ ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, along);
  }
  const Rect r = self->rect();
  // Column is the remainder by 3, row the quotient: 5 gives ax 1 and ay 0.5.
  const auto a = static_cast<int>(childAlignment);
  const float ax = static_cast<float>(a % 3) / 2,
              ay = static_cast<float>(a / 3) / 2;  // 0 left/top .. 1 right/bottom
  const float innerW = r.w - padding.left - padding.right, innerH = r.h - padding.top - padding.bottom;

  float along = horizontal_ ? padding.left + (innerW - total) * ax : padding.top + (innerH - total) * ay;
  for (size_t i = 0; i < go->childCount(); ++i) {
    GameObject* child = go->GetChild(i);
    RectTransform* rt = child->activeSelf() ? child->GetComponent<RectTransform>() : nullptr;
    if (!rt) continue;
    const Vec2 size = rt->sizeDelta;
    // Offsets of the child's left and top edges from the group's top-left corner.
    const float left = horizontal_ ? along : padding.left + (innerW - size.x) * ax;
    const float top = horizontal_ ? padding.top + (innerH - size.y) * ay : along;
    // y points up, so going down is negative: top 20, height 100 and pivot 0.5 give -70.
    rt->anchoredPosition = {left + rt->pivot.x * size.x, -top - (1 - rt->pivot.y) * size.y};
    along += (horizontal_ ? size.x : size.y) + spacing;
  }
}

}  // namespace eng
