#pragma once
// What a component implements to hear the pointer through the interface. A press goes to the
// nearest handler at or above the topmost graphic hit (Button, InputField, ScrollRect or any
// component deriving from IPointerHandler); once the pointer moves beyond the drag threshold,
// the nearest handler that takes drags (HandlesDrag) gets the drag, and the press handler gets
// OnPointerUp at once and no click.
//   OnPointerDown   the press started on this handler's object or one below it
//   OnPointerUp     that press ended (or turned into a drag elsewhere)
//   OnPointerClick  it ended over the same handler without having turned into a drag
//   OnBeginDrag / OnDrag / OnEndDrag   the press moved beyond the threshold and until it ends

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"

namespace eng {

struct PointerEventData {
  Vec2 screen;         // window pixels, origin top-left
  Vec2 position;       // canvas units (origin bottom-left, y up)
  Vec2 pressPosition;  // canvas units, where the press began
  Vec2 delta;          // canvas units moved since the previous event of this press
  int button = 0;
  bool dragging = false;
  Ref<GameObject> pointerPress;  // the object whose graphic the press hit
};

class IPointerHandler {
 public:
  virtual ~IPointerHandler() = default;
  virtual void OnPointerDown(const PointerEventData&) {}
  virtual void OnPointerUp(const PointerEventData&) {}
  virtual void OnPointerClick(const PointerEventData&) {}
  virtual void OnBeginDrag(const PointerEventData&) {}
  virtual void OnDrag(const PointerEventData&) {}
  virtual void OnEndDrag(const PointerEventData&) {}

  // Whether drags that start over this handler (or below it) come here.
  virtual bool HandlesDrag() const { return false; }
  // Whether it hears the pointer now; by default while its component is active and enabled.
  virtual bool AcceptsPointer() const;
};

}  // namespace eng
