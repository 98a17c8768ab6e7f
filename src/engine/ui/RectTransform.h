#pragma once
// The layout rectangle of an interface object. Canvas space is in reference units
// (1080 x 1920 on the 9:16 game rectangle), origin at the canvas's bottom-left corner, y up.
// A rectangle hangs off its parent's: anchorMin/anchorMax are fractions of the parent rect
// ((0,0) its bottom-left corner); the pivot is a fraction of this rect; anchoredPosition is the
// pivot's offset from the anchor point (the point between the anchors picked by the pivot);
// sizeDelta is how much bigger than the distance between the anchors the rect is. With both
// anchors at one point, sizeDelta is the size.
//
// The object's Transform still supplies scale and z rotation (around the pivot). Its
// localPosition is kept equal to the pivot's offset from the parent's pivot, both ways: the
// layout writes it, and a change made to it (a tween that moves the transform) is taken into
// anchoredPosition at the next layout. Transform::position() of an object under a root canvas
// therefore reads canvas space too. An object under a canvas without a RectTransform covers
// its parent's rect and adds nothing.

#include "engine/core/Math.h"
#include "engine/render/Affine2.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Component.h"

namespace eng {

class Canvas;
class CanvasGroup;
class Graphic;
class RectMask2D;

namespace uidetail {
// The interface components of one object, as the canvas walk needs them.
struct UiParts {
  static constexpr int kMaxGraphics = 4;
  Canvas* canvas = nullptr;
  CanvasGroup* group = nullptr;
  RectMask2D* mask = nullptr;
  Graphic* graphics[kMaxGraphics] = {};
  int graphicCount = 0;
  // What the object's component list looked like when this was taken.
  size_t componentCount = 0;
  ObjectId lastComponent;
};
}  // namespace uidetail

class RectTransform final : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{};
  Vec2 sizeDelta{100, 100};

  // The object's RectTransform, added when it has none.
  static RectTransform* Of(GameObject* go);

  // This rect in its own units: x, y is the lower-left corner relative to the pivot.
  Rect rect();
  Vec2 size() {
    const Rect r = rect();
    return {r.w, r.h};
  }
  // The rect of the parent (the canvas's for a canvas root) in the parent's own units.
  Rect parentRect();

  // The pivot in canvas space, and moving the object so the pivot lands on a canvas point.
  Vec2 position();
  void SetPosition(Vec2 canvasPoint);
  // The four corners in canvas space: bottom-left, top-left, top-right, bottom-right.
  void GetCanvasCorners(Vec2 (&out)[4]);
  // The same in window pixels (origin top-left, y down), for the window as it is now.
  void GetScreenCorners(Vec2 (&out)[4]);
  Affine2 localToCanvas();
  Vec2 CanvasToLocal(Vec2 canvasPoint);
  Vec2 LocalToCanvas(Vec2 localPoint) { return localToCanvas()(localPoint); }
  bool ContainsCanvasPoint(Vec2 canvasPoint);
  // A window point (pixels, origin top-left) in this rect's own units; false when the rect has
  // collapsed (zero scale).
  bool ScreenPointToLocal(Vec2 screen, Vec2& local);

  // Edges relative to the anchors: offsetMin is the lower-left corner's offset from anchorMin,
  // offsetMax the upper-right's from anchorMax.
  Vec2 offsetMin() const;
  Vec2 offsetMax() const;
  void SetOffsetMin(Vec2 v);
  void SetOffsetMax(Vec2 v);

  enum class Axis { Horizontal, Vertical };
  enum class Edge { Left, Right, Bottom, Top };
  // Makes the rect this long along an axis, keeping anchors and pivot.
  void SetSizeWithCurrentAnchors(Axis axis, float length);
  // Anchors the rect to one parent edge, `inset` units inside it, `length` long along that axis.
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float length);
  // Fills the parent rect, less the given margins.
  void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
  void SetAnchors(Vec2 min, Vec2 max) {
    anchorMin = min;
    anchorMax = max;
  }

  // A scale the object's widget applies while drawing only (a pressed button shrinks a little);
  // hits and layout ignore it.
  float visualScale() const { return visualScale_; }
  void SetVisualScale(float s) { visualScale_ = s; }

  // Layout internals, for the canvas walk: takes a move of the Transform into
  // anchoredPosition, and records the local position the layout wrote.
  void SyncFromTransform();
  void WriteTransform(Vec2 localPosition);
  // The object's interface components, looked up again only when its components change.
  const uidetail::UiParts& parts();

 private:
  uidetail::UiParts parts_;
  Vec2 written_{};  // the Transform's local position as the layout last left it
  float visualScale_ = 1;
};

}  // namespace eng
