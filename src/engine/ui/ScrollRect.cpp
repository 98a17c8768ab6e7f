/*
 * Turns drags and leftover speed into offsets of the content. Both go through MoveBy, which limits
 * the offset, moves the content's pivot in canvas space and reports the normalized position.
 * OnBeginDrag must come first, as it sets the point OnDrag measures from; while dragging_ is set,
 * LateUpdate does not glide.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace eng {
namespace {

Rect BoxOf(RectTransform* rt) {
  Vec2 c[4];
  rt->GetCanvasCorners(c);
  return BoundsOf(c);
}

// How far (canvas units) a span [lo, lo+len] may move by `d` and still cover [vlo, vlo+vlen].
float ClampAxis(float d, float lo, float len, float vlo, float vlen) {
  // Ignores `d` and returns whatever brings the content back to the viewport's lower edge on this
  // axis.
  if (len <= vlen) return vlo - lo;              // content smaller than the viewport stays at its start
  const float minD = (vlo + vlen) - (lo + len);  // right edge may not pass the viewport's right
  const float maxD = vlo - lo;                   // left edge may not pass the viewport's left
  // Content from 0 to 1000 in a viewport from 0 to 400 may move by -600 to 0, so a drag of 50
  // gives 0. The content is longer here, which keeps minD below maxD.
  return std::clamp(d, minD, maxD);
}

}  // namespace

void ScrollRect::Awake() { RectTransform::Of(gameObject()); }

// dragging_ is kept, so a drag under way still reports its events after the component is switched
// off.
void ScrollRect::OnDisable() { velocity_ = {}; }

bool ScrollRect::AcceptsPointer() const {
  return gameObject() && gameObject()->activeInHierarchy() && !gameObject()->destroyRequested();
}

RectTransform* ScrollRect::View() {
  if (RectTransform* v = viewport.Get()) return v;
  return GetComponent<RectTransform>();
}

bool ScrollRect::Bounds(Rect& contentBox, Rect& viewBox) {
  RectTransform* c = content.Get();
  RectTransform* v = View();
  if (!c || !v) return false;
  contentBox = BoxOf(c);
  viewBox = BoxOf(v);
  return true;
}

Vec2 ScrollRect::ClampOffset(Vec2 d) {
  if (!horizontal) d.x = 0;
  if (!vertical) d.y = 0;
  Rect cb, vb;
  if (movementType != MovementType::Clamped || !Bounds(cb, vb)) return d;
  if (horizontal) d.x = ClampAxis(d.x, cb.x, cb.w, vb.x, vb.w);
  if (vertical) d.y = ClampAxis(d.y, cb.y, cb.h, vb.y, vb.h);
  return d;
}

void ScrollRect::MoveBy(Vec2 canvasOffset) {
  RectTransform* c = content.Get();
  if (!c) return;
  const Vec2 d = ClampOffset(canvasOffset);
  // An offset clamped away entirely raises no event.
  if (d.x == 0 && d.y == 0) return;
  c->SetPosition(c->position() + d);
  onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::OnBeginDrag(const PointerEventData& e) {
  dragging_ = true;
  lastPointer_ = e.position;
  velocity_ = {};
  onBeginDrag.Invoke(e);
}

void ScrollRect::OnDrag(const PointerEventData& e) {
  if (!dragging_) return;
  const Vec2 d = e.position - lastPointer_;
  // Updated even while switched off, so that switching on in mid-drag doesn't make the content
  // jump.
  lastPointer_ = e.position;
  if (enabled()) {
    MoveBy(d);
    const float dt = Time::unscaledDeltaTime();
    // Averages old and new speed to even out jitter: from rest, a steady 1000 units per second
    // reads 500, then 750. The dt check avoids dividing by zero.
    if (inertia && dt > 0) velocity_ = Lerp(velocity_, d / dt, 0.5f);
  }
  onDrag.Invoke(e);
}

void ScrollRect::OnEndDrag(const PointerEventData& e) {
  dragging_ = false;
  if (!inertia || !enabled()) velocity_ = {};
  onEndDrag.Invoke(e);
}

void ScrollRect::LateUpdate() {
  if (dragging_ || !inertia || (velocity_.x == 0 && velocity_.y == 0)) return;
  const float dt = Time::unscaledDeltaTime();
  // Position before and after MoveBy shows whether an edge stopped the content.
  const Vec2 before = content ? content->position() : Vec2{};
  MoveBy(velocity_ * dt);
  // Raising to dt makes the decay independent of frame rate: two half seconds at 0.135 leave about
  // 0.367 each, 0.135 together.
  velocity_ = velocity_ * std::pow(std::clamp(decelerationRate, 0.f, 1.f), dt);
  const Vec2 moved = content ? content->position() - before : Vec2{};
  // Stopped by an edge, or too slow to see.
  if (velocity_.Length() < 1 || (moved.x == 0 && moved.y == 0)) velocity_ = {};
}

Vec2 ScrollRect::normalizedPosition() {
  Rect cb, vb;
  if (!Bounds(cb, vb)) return {};
  // Content at -150, 1000 wide, in a viewport at 0, 400 wide, reads 150 / 600 = 0.25.
  auto axis = [](float lo, float len, float vlo, float vlen) {
    return len <= vlen ? 0.f : Clamp01((vlo - lo) / (len - vlen));
  };
  return {axis(cb.x, cb.w, vb.x, vb.w), axis(cb.y, cb.h, vb.y, vb.h)};
}

// The inverse of normalizedPosition(): 0.25 in that example puts the content's left edge at -150.
// It bypasses ClampOffset, so it also moves an axis closed to dragging; an axis where the content
// fits stays put.
void ScrollRect::SetNormalizedPosition(Vec2 p) {
  Rect cb, vb;
  RectTransform* c = content.Get();
  if (!c || !Bounds(cb, vb)) return;
  Vec2 d{};
  if (cb.w > vb.w) d.x = (vb.x - Clamp01(p.x) * (cb.w - vb.w)) - cb.x;
  if (cb.h > vb.h) d.y = (vb.y - Clamp01(p.y) * (cb.h - vb.h)) - cb.y;
  if (d.x == 0 && d.y == 0) return;
  c->SetPosition(c->position() + d);
  onValueChanged.Invoke(normalizedPosition());
}

}  // namespace eng
