#pragma once
// Interface internals shared by the canvas, the event system and RectTransform: how the game
// rectangle maps to canvas space, and the layout of one object from its parent's.

#include "engine/core/Math.h"
#include "engine/render/Affine2.h"
#include "engine/render/DrawList.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace eng::uidetail {

// The canvas as laid into one game rectangle of the window.
struct CanvasFrame {
  ScreenRect game;
  float scale = 1;  // window pixels per canvas unit
  Vec2 size{1080, 1920};
  Affine2 toScreen;  // canvas space (y up) to window pixels (y down)

  Vec2 ToScreen(Vec2 canvas) const { return toScreen(canvas); }
  Vec2 FromScreen(Vec2 screen) const {
    return {(screen.x - game.x) / scale, (game.y + game.h - screen.y) / scale};
  }
};

// An empty or collapsed game rectangle falls back to the reference size at one pixel per unit.
CanvasFrame FrameFor(const ScreenRect& game);
// For the window as it is now (RenderSystem::Viewport()).
CanvasFrame CurrentFrame();

// One object's layout: its own-units-to-canvas map and its rect in its own units.
struct UiNode {
  Affine2 toCanvas;
  Rect rect;
};

// The object's RectTransform (nullptr: it has none) and its interface components.
RectTransform* RectOf(GameObject* go);
UiParts PartsOf(GameObject* go, RectTransform* rt);
void CollectParts(GameObject* go, UiParts& out);

// The object whose rect is the whole canvas: the topmost ancestor holding a Canvas, else the
// topmost ancestor.
GameObject* LayoutRoot(GameObject* go);
UiNode RootNode(GameObject* root, const CanvasFrame& frame);
// `visual` adds the drawing-only scale of a pressed widget.
UiNode ChildNode(const UiNode& parent, GameObject* go, RectTransform* rt, bool visual);
// The layout of any object, walking down from its layout root.
UiNode NodeOf(GameObject* go, const CanvasFrame& frame, bool visual = false);

// What groups and masks above an object leave for it while walking the tree.
struct UiState {
  float alpha = 1;
  bool blocksRaycasts = true;
  bool interactable = true;
  bool clipped = false;
  float clipMinX = 0, clipMinY = 0, clipMaxX = 0, clipMaxY = 0;  // canvas space
  bool InsideClip(Vec2 p) const {
    return !clipped || (p.x >= clipMinX && p.x <= clipMaxX && p.y >= clipMinY && p.y <= clipMaxY);
  }
};
// Applies an object's own CanvasGroup and RectMask2D (laid out at `node`) to the state.
void ApplyOwnState(const UiParts& parts, const UiNode& node, UiState& state);
// The state an object sees, its own group and mask included.
UiState StateOf(GameObject* go, const CanvasFrame& frame);

// The layout and state of a canvas's own object, where a walk over it starts.
void StartOf(GameObject* canvasObject, const CanvasFrame& frame, bool visual, UiNode& node, UiState& state);

// Visits an object and then, while `visit(go, parts, node, state)` returns true, its active
// children in order: the drawing order of one canvas. Nested canvases that draw on their own
// (and disabled ones, which hide what they hold) are left out.
template <class Visit>
void WalkFrom(GameObject* go, const UiParts& parts, const UiNode& node, const UiState& state, bool visual,
              Visit& visit) {
  if (!visit(go, parts, node, state)) return;
  for (size_t i = 0; i < go->childCount(); ++i) {
    GameObject* child = go->GetChild(i);
    if (!child->activeSelf()) continue;
    RectTransform* rt = RectOf(child);
    const UiParts childParts = PartsOf(child, rt);
    if (const Canvas* nested = childParts.canvas; nested && (!nested->enabled() || nested->overrideSorting))
      continue;
    const UiNode childNode = ChildNode(node, child, rt, visual);
    UiState childState = state;
    ApplyOwnState(childParts, childNode, childState);
    WalkFrom(child, childParts, childNode, childState, visual, visit);
  }
}

template <class Visit>
void WalkCanvas(Canvas& canvas, const CanvasFrame& frame, bool visual, Visit&& visit) {
  UiNode node;
  UiState state;
  GameObject* go = canvas.gameObject();
  StartOf(go, frame, visual, node, state);
  WalkFrom(go, PartsOf(go, RectOf(go)), node, state, visual, visit);
}

constexpr Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace eng::uidetail
