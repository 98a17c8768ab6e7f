/*
 * Answers geometry queries from the object's layout node, which holds its rect and its matrix to
 * canvas space, while most setters only rewrite anchors, offsets and size. SetPosition also writes
 * the Transform. written_ holds the local position last written there, which is how
 * SyncFromTransform tells a move made by other code from the layout's own.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiLayout.h"

namespace eng {

using uidetail::CurrentFrame;
using uidetail::NodeOf;

RectTransform* RectTransform::Of(GameObject* go) {
  if (!go) return nullptr;
  if (auto* rt = go->GetComponent<RectTransform>()) return rt;
  return go->AddComponent<RectTransform>();
}

Rect RectTransform::rect() { return NodeOf(gameObject(), CurrentFrame()).rect; }

// Without a parent to measure against, the object's own rect stands in, so
// SetSizeWithCurrentAnchors still has a length to work from.
Rect RectTransform::parentRect() {
  GameObject* go = gameObject();
  if (uidetail::LayoutRoot(go) == go || !go->parent()) return rect();
  return NodeOf(go->parent(), CurrentFrame()).rect;
}

Affine2 RectTransform::localToCanvas() { return NodeOf(gameObject(), CurrentFrame()).toCanvas; }

Vec2 RectTransform::position() { return localToCanvas()({0, 0}); }

void RectTransform::SetPosition(Vec2 canvasPoint) {
  GameObject* go = gameObject();
  if (uidetail::LayoutRoot(go) == go || !go->parent()) {
    Log("RectTransform: '" + go->name + "' is a canvas root; the canvas places it");
    return;
  }
  SyncFromTransform();
  const uidetail::UiNode parent = NodeOf(go->parent(), CurrentFrame());
  Affine2 inv;
  // A parent scaled to zero has no inverse; the object then stays where it is.
  if (!parent.toCanvas.Inverse(inv)) return;
  const Rect& pr = parent.rect;
  // The point between the anchors picked by the pivot: a parent rect from -200, 400 wide, with
  // anchors 0 and 1 and pivot 0.25, gives -100.
  const Vec2 anchorPoint{pr.x + Lerp(anchorMin.x, anchorMax.x, pivot.x) * pr.w,
                         pr.y + Lerp(anchorMin.y, anchorMax.y, pivot.y) * pr.h};
  const Vec2 local = inv(canvasPoint);
  anchoredPosition = local - anchorPoint;
  // Updates the Transform and written_ together; otherwise the next SyncFromTransform would add
  // this same move to anchoredPosition again.
  WriteTransform(local);
}

void RectTransform::GetCanvasCorners(Vec2 (&out)[4]) {
  const uidetail::UiNode n = NodeOf(gameObject(), CurrentFrame());
  const Rect& r = n.rect;
  out[0] = n.toCanvas({r.x, r.y});
  out[1] = n.toCanvas({r.x, r.y + r.h});
  out[2] = n.toCanvas({r.x + r.w, r.y + r.h});
  out[3] = n.toCanvas({r.x + r.w, r.y});
}

void RectTransform::GetScreenCorners(Vec2 (&out)[4]) {
  GetCanvasCorners(out);
  const uidetail::CanvasFrame f = CurrentFrame();
  for (Vec2& p : out) p = f.ToScreen(p);
}

// A collapsed rect yields {0, 0}, which reads the same as the pivot; ScreenPointToLocal reports
// that case instead.
Vec2 RectTransform::CanvasToLocal(Vec2 canvasPoint) {
  Affine2 inv;
  if (!localToCanvas().Inverse(inv)) return {};
  return inv(canvasPoint);
}

// Brings the point into the rect's own units, so rotation and scale are accounted for; a collapsed
// rect contains nothing.
bool RectTransform::ContainsCanvasPoint(Vec2 canvasPoint) {
  const uidetail::UiNode n = NodeOf(gameObject(), CurrentFrame());
  Affine2 inv;
  return n.toCanvas.Inverse(inv) && n.rect.Contains(inv(canvasPoint));
}

// One frame serves both the node and the pixel conversion, so they agree on the window. On false,
// `local` is left untouched.
bool RectTransform::ScreenPointToLocal(Vec2 screen, Vec2& local) {
  const uidetail::CanvasFrame f = CurrentFrame();
  Affine2 inv;
  if (!NodeOf(gameObject(), f).toCanvas.Inverse(inv)) return false;
  local = inv(f.FromScreen(screen));
  return true;
}

Vec2 RectTransform::offsetMin() const {
  return {anchoredPosition.x - sizeDelta.x * pivot.x, anchoredPosition.y - sizeDelta.y * pivot.y};
}

Vec2 RectTransform::offsetMax() const {
  return {anchoredPosition.x + sizeDelta.x * (1 - pivot.x), anchoredPosition.y + sizeDelta.y * (1 - pivot.y)};
}

// Moves the lower-left corner and leaves the upper-right in place. With position 10, size 100 and
// pivot 0.5 the offsets are -40 and 60; setting the minimum to -20 gives size 80 and position 20,
// and the maximum is still 60.
void RectTransform::SetOffsetMin(Vec2 v) {
  const Vec2 d = v - offsetMin();
  sizeDelta -= d;
  anchoredPosition += {d.x * (1 - pivot.x), d.y * (1 - pivot.y)};
}

void RectTransform::SetOffsetMax(Vec2 v) {
  const Vec2 d = v - offsetMax();
  sizeDelta += d;
  anchoredPosition += {d.x * pivot.x, d.y * pivot.y};
}

// Subtracts what the anchors already span: for a length of 300 in a parent 400 wide with anchors 0
// and 1, sizeDelta.x becomes -100. anchoredPosition stays, so the rect grows around its pivot.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float length) {
  const Rect pr = parentRect();
  if (axis == Axis::Horizontal)
    sizeDelta.x = length - pr.w * (anchorMax.x - anchorMin.x);
  else
    sizeDelta.y = length - pr.h * (anchorMax.y - anchorMin.y);
}

// The references select one axis, and the other is left alone. For Edge::Right with inset 10,
// length 50 and pivot 0.5 the position is -35, which puts the right edge 10 inside the parent's.
void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float length) {
  const bool vertical = edge == Edge::Top || edge == Edge::Bottom;
  const bool fromEnd = edge == Edge::Top || edge == Edge::Right;
  const float anchor = fromEnd ? 1.f : 0.f;
  float& amin = vertical ? anchorMin.y : anchorMin.x;
  float& amax = vertical ? anchorMax.y : anchorMax.x;
  float& size = vertical ? sizeDelta.y : sizeDelta.x;
  float& pos = vertical ? anchoredPosition.y : anchoredPosition.x;
  const float pv = vertical ? pivot.y : pivot.x;
  amin = amax = anchor;
  size = length;
  pos = fromEnd ? -inset - length * (1 - pv) : inset + length * pv;
}

// Margins of 10 left and 30 right with pivot 0.5 give sizeDelta.x -40 and position -10.
void RectTransform::Stretch(float left, float bottom, float right, float top) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  sizeDelta = {-(left + right), -(bottom + top)};
  anchoredPosition = {left + sizeDelta.x * pivot.x, bottom + sizeDelta.y * pivot.y};
}

// The component count and the last component's id stand for the whole list, so it need not be
// compared on each call.
const uidetail::UiParts& RectTransform::parts() {
  const auto& comps = gameObject()->components();
  const ObjectId last = comps.empty() ? ObjectId{} : comps.back()->Id();
  if (parts_.componentCount != comps.size() || !(parts_.lastComponent == last))
    uidetail::CollectParts(gameObject(), parts_);
  return parts_;
}

// Adds only the difference: a Transform moved from 50 to 70 shifts anchoredPosition by 20. A
// change in z is ignored here.
void RectTransform::SyncFromTransform() {
  const Vec3 lp = transform().localPosition();
  if (lp.x == written_.x && lp.y == written_.y) return;
  anchoredPosition += Vec2{lp.x - written_.x, lp.y - written_.y};
  written_ = {lp.x, lp.y};
}

// Keeps the Transform's z, which the layout does not own.
void RectTransform::WriteTransform(Vec2 localPosition) {
  Transform& t = transform();
  t.SetLocalPosition({localPosition.x, localPosition.y, t.localPosition().z});
  written_ = localPosition;
}

}  // namespace eng
