#include "engine/ui/UiLayout.h"

#include <algorithm>
#include <typeinfo>

#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace eng::uidetail {

CanvasFrame FrameFor(const ScreenRect& game) {
  CanvasFrame f;
  f.game = game;
  if (f.game.w <= 0 || f.game.h <= 0) f.game = {0, 0, Canvas::kReferenceWidth, Canvas::kReferenceHeight};
  f.scale = RenderSystem::CanvasScale(f.game);
  f.size = {f.game.w / f.scale, f.game.h / f.scale};
  f.toScreen = {f.scale, 0, 0, -f.scale, f.game.x, f.game.y + f.game.h};
  return f;
}

CanvasFrame CurrentFrame() { return FrameFor(RenderSystem::Viewport().game); }

namespace {

// Whether an object carries a canvas: the exact type, not a cast (the layout asks this for every
// ancestor of every laid-out object each frame).
bool HasCanvas(const GameObject* go) {
  for (const auto& c : go->components())
    if (&typeid(*c) == &typeid(Canvas)) return true;
  return false;
}

}  // namespace

GameObject* LayoutRoot(GameObject* go) {
  GameObject* top = go;
  GameObject* topCanvas = nullptr;
  for (GameObject* g = go; g; g = g->parent()) {
    top = g;
    if (HasCanvas(g)) topCanvas = g;
  }
  return topCanvas ? topCanvas : top;
}

UiNode RootNode(GameObject* root, const CanvasFrame& frame) {
  RectTransform* rt = RectOf(root);
  const Vec2 pv = rt ? rt->pivot : Vec2{0.5f, 0.5f};
  const Vec2 at{pv.x * frame.size.x, pv.y * frame.size.y};
  // The canvas drives its root: whatever the root's own anchors say, it covers the canvas.
  if (rt) rt->WriteTransform(at);
  UiNode n;
  n.toCanvas = {1, 0, 0, 1, at.x, at.y};
  n.rect = {-at.x, -at.y, frame.size.x, frame.size.y};
  return n;
}

RectTransform* RectOf(GameObject* go) {
  // The exact type, not a cast: this runs for every object of every canvas each frame.
  for (const auto& c : go->components()) {
    Component& comp = *c;
    // The type_info objects themselves: the program is one binary, so each type has one, and
    // comparing them by name would cost a string comparison for every other component.
    if (&typeid(comp) == &typeid(RectTransform)) return static_cast<RectTransform*>(&comp);
  }
  return nullptr;
}

void CollectParts(GameObject* go, UiParts& out) {
  out = UiParts{};
  const auto& comps = go->components();
  out.componentCount = comps.size();
  if (!comps.empty()) out.lastComponent = comps.back()->Id();
  for (const auto& c : comps) {
    Component* p = c.get();
    if (auto* g = dynamic_cast<Graphic*>(p)) {
      // Graphics past kMaxGraphics are left out; of the other kinds the first one found wins.
      if (out.graphicCount < UiParts::kMaxGraphics) out.graphics[out.graphicCount++] = g;
    } else if (auto* cv = dynamic_cast<Canvas*>(p)) {
      if (!out.canvas) out.canvas = cv;
    } else if (auto* cg = dynamic_cast<CanvasGroup*>(p)) {
      if (!out.group) out.group = cg;
    } else if (auto* m = dynamic_cast<RectMask2D*>(p)) {
      if (!out.mask) out.mask = m;
    }
  }
}

UiParts PartsOf(GameObject* go, RectTransform* rt) {
  if (rt) return rt->parts();
  UiParts p;
  CollectParts(go, p);
  return p;
}

UiNode ChildNode(const UiNode& parent, GameObject* go, RectTransform* rt, bool visual) {
  // Without a RectTransform the object's own transform is ignored, and its children lay out in the
  // rect above it.
  if (!rt) return parent;
  rt->SyncFromTransform();
  const Rect& pr = parent.rect;
  const Vec2 amin = rt->anchorMin, amax = rt->anchorMax, pv = rt->pivot;
  // In a parent 1000 wide, anchors 0.25 to 0.75 with a sizeDelta of 40 give 500 + 40 = 540; a
  // negative sum becomes 0.
  const Vec2 size{std::max(0.f, (amax.x - amin.x) * pr.w + rt->sizeDelta.x),
                  std::max(0.f, (amax.y - amin.y) * pr.h + rt->sizeDelta.y)};
  const Vec2 anchorPoint{pr.x + Lerp(amin.x, amax.x, pv.x) * pr.w, pr.y + Lerp(amin.y, amax.y, pv.y) * pr.h};
  // Has to run before Affine2::Local, which reads the transform written here.
  rt->WriteTransform(anchorPoint + rt->anchoredPosition);
  Affine2 local = Affine2::Local(go->transform());
  if (visual && rt->visualScale() != 1) {
    const float k = rt->visualScale();
    // Multiplied on the right, the scale acts about the pivot, and children inherit it through
    // toCanvas.
    local = local * Affine2{k, 0, 0, k, 0, 0};
  }
  UiNode n;
  n.toCanvas = parent.toCanvas * local;
  n.rect = {-pv.x * size.x, -pv.y * size.y, size.x, size.y};
  return n;
}

namespace {

void Resolve(GameObject* go, GameObject* root, const CanvasFrame& frame, bool visual, UiNode& node,
             UiState* state) {
  if (go == root || !go->parent()) {
    node = RootNode(go, frame);
    if (state) {
      *state = UiState{};
      ApplyOwnState(PartsOf(go, RectOf(go)), node, *state);
    }
    return;
  }
  UiNode parent;
  Resolve(go->parent(), root, frame, visual, parent, state);
  RectTransform* rt = RectOf(go);
  node = ChildNode(parent, go, rt, visual);
  if (state) ApplyOwnState(PartsOf(go, rt), node, *state);
}

}  // namespace

UiNode NodeOf(GameObject* go, const CanvasFrame& frame, bool visual) {
  UiNode n;
  Resolve(go, LayoutRoot(go), frame, visual, n, nullptr);
  return n;
}

UiState StateOf(GameObject* go, const CanvasFrame& frame) {
  UiNode n;
  UiState s;
  Resolve(go, LayoutRoot(go), frame, false, n, &s);
  return s;
}

void StartOf(GameObject* canvasObject, const CanvasFrame& frame, bool visual, UiNode& node, UiState& state) {
  Resolve(canvasObject, LayoutRoot(canvasObject), frame, visual, node, &state);
}

void ApplyOwnState(const UiParts& parts, const UiNode& node, UiState& state) {
  if (const CanvasGroup* g = parts.group; g && g->enabled()) {
    // Reset before this group's own values are applied, so they still count; the clip is kept.
    // Otherwise values combine: alpha 0.5 inside 0.5 gives 0.25.
    if (g->ignoreParentGroups) {
      state.alpha = 1;
      state.blocksRaycasts = true;
      state.interactable = true;
    }
    state.alpha *= Clamp01(g->alpha);
    state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts;
    state.interactable = state.interactable && g->interactable;
  }
  if (const RectMask2D* m = parts.mask; !m || !m->enabled()) return;
  const Rect& r = node.rect;
  const Vec2 corners[4] = {node.toCanvas({r.x, r.y}), node.toCanvas({r.x, r.y + r.h}),
                           node.toCanvas({r.x + r.w, r.y + r.h}), node.toCanvas({r.x + r.w, r.y})};
  // The clip is axis-aligned, so a rotated mask clips to its bounding box.
  const Rect box = BoundsOf(corners);
  float x0 = box.x, y0 = box.y, x1 = box.x + box.w, y1 = box.y + box.h;
  if (state.clipped) {
    x0 = std::max(x0, state.clipMinX);
    y0 = std::max(y0, state.clipMinY);
    x1 = std::min(x1, state.clipMaxX);
    y1 = std::min(y1, state.clipMaxY);
  }
  state.clipped = true;
  state.clipMinX = x0;
  state.clipMinY = y0;
  // Masks that do not overlap leave an empty clip instead of a negative one: 0 to 100 met with 150
  // to 200 gives 150 to 150.
  state.clipMaxX = std::max(x0, x1);
  state.clipMaxY = std::max(y0, y1);
}

}  // namespace eng::uidetail
