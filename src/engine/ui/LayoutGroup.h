#pragma once
// Lines up the active children of its object (those with a RectTransform) in a row or a
// column, each keeping its own size: padding inside the rect, `spacing` between children, and
// the whole line placed in the rect by childAlignment. Children are anchored to the group's
// top-left corner while it drives them. With fitContent the group's rect grows or shrinks
// along the line to hold exactly its children (handy for scroll content). Layout runs every
// LateUpdate, and at once through Apply().

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/Alignment.h"

namespace eng {

class LayoutGroup : public Component {
 public:
  using Alignment = TextAnchor;
  struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
  };

  Padding padding;
  float spacing = 0;
  Alignment childAlignment = Alignment::UpperLeft;
  bool fitContent = false;

  void Awake() override;
  void LateUpdate() override { Apply(); }
  void Apply();

 protected:
  explicit LayoutGroup(bool horizontal) : horizontal_(horizontal) {}

 private:
  bool horizontal_;
};

class HorizontalLayoutGroup : public LayoutGroup {
 public:
  HorizontalLayoutGroup() : LayoutGroup(true) {}
};

class VerticalLayoutGroup : public LayoutGroup {
 public:
  VerticalLayoutGroup() : LayoutGroup(false) {}
};

}  // namespace eng
