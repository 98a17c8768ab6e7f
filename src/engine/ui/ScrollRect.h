#pragma once
// Drags a content rect inside a viewport (by default the ScrollRect's own rect). Drags that
// start over the ScrollRect or anything below it (buttons on the content included) come here
// once the pointer has moved beyond the drag threshold, and the button pressed gets no click.
//
// Switching the component off (SetEnabled(false)) stops its own scrolling but not its events:
// onBeginDrag, onDrag and onEndDrag still report every drag, so a caller can page the content
// itself. movementType Clamped keeps the content covering the viewport; inertia (off by
// default) lets it glide on after a release.

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvent.h"

namespace eng {

class ScrollRect : public Component, public IPointerHandler {
 public:
  enum class MovementType { Unrestricted, Clamped };

  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // none: this object's rect
  bool horizontal = true;
  bool vertical = false;
  MovementType movementType = MovementType::Clamped;
  bool inertia = false;
  float decelerationRate = 0.135f;  // the share of speed left after one second

  UiEvent<const PointerEventData&> onBeginDrag;
  UiEvent<const PointerEventData&> onDrag;
  UiEvent<const PointerEventData&> onEndDrag;
  UiEvent<Vec2> onValueChanged;  // the normalized position, after the content moved

  // 0..1 per axis: 0 shows the content's left (bottom) edge, 1 its right (top) edge. Content
  // no larger than the viewport reads 0.
  Vec2 normalizedPosition();
  void SetNormalizedPosition(Vec2 p);
  Vec2 velocity() const { return velocity_; }
  void StopMovement() { velocity_ = {}; }
  bool dragging() const { return dragging_; }

  void Awake() override;
  void OnDisable() override;
  void LateUpdate() override;

  bool HandlesDrag() const override { return true; }
  // Heard even when switched off (see above), while its object is active.
  bool AcceptsPointer() const override;
  void OnBeginDrag(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnEndDrag(const PointerEventData& e) override;

 private:
  RectTransform* View();
  // The content's and the viewport's canvas-space boxes.
  bool Bounds(Rect& contentBox, Rect& viewBox);
  // Moves the content by a canvas-space offset, along the enabled axes, clamped if asked.
  void MoveBy(Vec2 canvasOffset);
  Vec2 ClampOffset(Vec2 canvasOffset);

  bool dragging_ = false;
  Vec2 lastPointer_{};
  Vec2 velocity_{};  // canvas units per second
};

}  // namespace eng
