/*
 * Keeps the list of woken canvases, turns their graphics into draw items, and converts points
 * between window pixels, canvas units and the world. The first Awake installs an engine hook for
 * the event system and a render source; that source runs CollectAll, which sorts the drawing
 * canvases and calls Collect on each. Collect walks the canvas's tree, lets each graphic fill a
 * shared mesh, moves the vertices to window pixels, clips them and appends items. The last
 * OnDestroy removes the hook and the source.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <tuple>

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SortingLayers.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"

namespace eng {
namespace {

using uidetail::CanvasFrame;
using uidetail::UiNode;
using uidetail::UiState;

// State shared by all canvases. `drawing` and `mesh` are scratch space reused from call to call,
// so a graphic must not start another Collect while it populates the mesh.
struct Registry {
  std::vector<Canvas*> all;
  std::vector<Canvas*> drawing;
  Engine* engine = nullptr;
  int uiHook = 0;
  int renderSource = 0;
  UiMesh mesh;
};

Registry& R() {
  static Registry r;
  return r;
}

void Install() {
  Registry& r = R();
  r.engine = &Engine::Get();
  r.uiHook = r.engine->AddHook(Engine::Hook::Ui, [] { EventSystem::Process(); });
  r.renderSource = RenderSystem::AddSource([](DrawList& out) { Canvas::CollectAll(out, out.game); });
}

void Uninstall() {
  Registry& r = R();
  // The hook id means something only to the engine that issued it, so it is given back only while
  // that same engine is still running. The render source does not depend on the engine and is
  // removed in either case.
  if (r.engine && Engine::Running() && &Engine::Get() == r.engine) r.engine->RemoveHook(r.uiHook);
  RenderSystem::RemoveSource(r.renderSource);
  r.engine = nullptr;
  r.uiHook = r.renderSource = 0;
  EventSystem::Reset();
}

// Keeps what a triangle has inside an axis-aligned screen rectangle.
struct Clipper {
  float x0, y0, x1, y1;

  static Vertex Mix(const Vertex& a, const Vertex& b, float t) {
    return {Lerp(a.pos, b.pos, t), Lerp(a.uv, b.uv, t), Lerp(a.color, b.color, t)};
  }
  // One Sutherland-Hodgman pass against the edge where `side(v)` >= 0 is inside.
  template <class Side>
  static int Pass(const Vertex* in, int n, Vertex* out, Side side) {
    int m = 0;
    for (int i = 0; i < n; ++i) {
      const Vertex& a = in[i];
      const Vertex& b = in[(i + 1) % n];
      const float sa = side(a), sb = side(b);
      if (sa >= 0) out[m++] = a;
      // The edge a-b crosses the border, so one of sa and sb is negative and the other is not, and
      // the divisor cannot be 0. With sa = 2 and sb = -6 the crossing lies at t = 2 / 8 = 0.25 of
      // the way from a to b.
      if ((sa >= 0) != (sb >= 0)) out[m++] = Mix(a, b, sa / (sa - sb));
    }
    return m;
  }
  void Add(const Vertex (&tri)[3], std::vector<Vertex>& out) const {
    bool inside = true;
    for (const Vertex& v : tri)
      inside = inside && v.pos.x >= x0 && v.pos.x <= x1 && v.pos.y >= y0 && v.pos.y <= y1;
    if (inside) {
      out.insert(out.end(), tri, tri + 3);
      return;
    }
    // Each pass over a convex shape adds at most one vertex, so four passes turn 3 into at most 7,
    // which fits.
    Vertex a[9], b[9];
    int n = Pass(tri, 3, a, [this](const Vertex& v) { return v.pos.x - x0; });
    n = Pass(a, n, b, [this](const Vertex& v) { return x1 - v.pos.x; });
    n = Pass(b, n, a, [this](const Vertex& v) { return v.pos.y - y0; });
    n = Pass(a, n, b, [this](const Vertex& v) { return y1 - v.pos.y; });
    // Splits the convex remainder into a fan around b[0]: 5 vertices give 3 triangles, and fewer
    // than 3 give none.
    for (int i = 1; i + 1 < n; ++i) {
      out.push_back(b[0]);
      out.push_back(b[i]);
      out.push_back(b[i + 1]);
    }
  }
};

constexpr int kMaxSortingOrder = 1 << 24;
constexpr int kSequenceShift = 24;  // the hierarchy index lives in the low bits of an item's sequence

}  // namespace

Canvas::Canvas() : sequence_(RenderSystem::NextSequence()) {}

// Covers a canvas that goes away without OnDestroy, so the list keeps no dangling pointer. After
// OnDestroy registered_ is false and nothing is left to do.
Canvas::~Canvas() {
  if (registered_) std::erase(R().all, this);
}

void Canvas::Awake() {
  Registry& r = R();
  r.all.push_back(this);
  registered_ = true;
  if (r.all.size() == 1) Install();
}

void Canvas::OnDestroy() {
  Registry& r = R();
  if (!registered_) return;
  std::erase(r.all, this);
  registered_ = false;
  if (r.all.empty()) Uninstall();
}

float Canvas::scaleFactor() { return uidetail::CurrentFrame().scale; }
Vec2 Canvas::canvasSize() { return uidetail::CurrentFrame().size; }

bool Canvas::drawsOnItsOwn() const {
  if (overrideSorting) return true;
  for (GameObject* g = gameObject()->parent(); g; g = g->parent())
    if (g->GetComponent<Canvas>()) return false;
  return true;
}

// Climbs from canvas to nearest canvas above until one draws on its own, so a nested canvas with
// overrideSorting ends the climb before the outermost one.
Canvas* Canvas::rootCanvas() {
  Canvas* c = this;
  while (!c->drawsOnItsOwn()) {
    Canvas* up = nullptr;
    for (GameObject* g = c->gameObject()->parent(); g && !up; g = g->parent()) up = g->GetComponent<Canvas>();
    if (!up) break;
    c = up;
  }
  return c;
}

const std::vector<Canvas*>& Canvas::All() { return R().all; }

const std::vector<Canvas*>& Canvas::DrawingOrder() {
  Registry& r = R();
  r.drawing.clear();
  for (Canvas* c : r.all)
    if (c->isActiveAndEnabled() && c->drawsOnItsOwn()) r.drawing.push_back(c);
  // std::sort does not keep equal elements in order; the sequence taken in the constructor settles
  // ties, so the older canvas comes first and is drawn below.
  std::sort(r.drawing.begin(), r.drawing.end(), [](const Canvas* a, const Canvas* b) {
    return std::tie(a->sortingOrder, a->sequence_) < std::tie(b->sortingOrder, b->sequence_);
  });
  return r.drawing;
}

void Canvas::Collect(DrawList& out, const ScreenRect& game) {
  if (!isActiveAndEnabled()) return;
  const CanvasFrame frame = uidetail::FrameFor(game);
  const int layer = SortingLayers::IndexOf(sortingLayerName);
  const int order = std::clamp(sortingOrder, -kMaxSortingOrder, kMaxSortingOrder);
  // Gives each canvas its own block of 2^24 sequence numbers. Canvas sequence 3 starts at 3 *
  // 16777216 = 50331648 and its third item gets 50331650, so canvases of equal order do not
  // interleave.
  const uint64_t sequenceBase = sequence_ << kSequenceShift;
  uint64_t index = 0;
  UiMesh& mesh = R().mesh;

  auto visit = [&](GameObject*, const uidetail::UiParts& parts, const UiNode& node, const UiState& state) {
    if (state.alpha <= 0) return false;  // nothing below a faded-out group shows
    const Affine2 toScreen = frame.toScreen * node.toCanvas;
    // Canvas y points up and window y down, so the top of the clip comes from clipMaxY. With
    // game.y = 0, game.h = 1920 and scale 1, a clipMaxY of 1900 puts the top edge at 20.
    const Clipper clip{frame.game.x + state.clipMinX * frame.scale,
                       frame.game.y + frame.game.h - state.clipMaxY * frame.scale,
                       frame.game.x + state.clipMaxX * frame.scale,
                       frame.game.y + frame.game.h - state.clipMinY * frame.scale};
    for (int gi = 0; gi < parts.graphicCount; ++gi) {
      Graphic* g = parts.graphics[gi];
      if (!g->isActiveAndEnabled()) continue;
      const Color tint = uidetail::Mul(g->stateTint(), {1, 1, 1, state.alpha});
      if (tint.a <= 0) continue;
      mesh.Clear();
      g->Populate(mesh, {node.rect, tint, frame.scale});
      for (const UiMesh::Batch& b : mesh.batches) {
        if (b.count == 0) continue;
        const auto first = static_cast<uint32_t>(out.vertices.size());
        if (!state.clipped) {
          out.vertices.resize(first + b.count);
          Vertex* dst = out.vertices.data() + first;
          for (uint32_t v = 0; v < b.count; ++v) {
            const UiMesh::Vert& m = mesh.verts[b.first + v];
            dst[v] = {toScreen(m.pos), m.uv, m.color};
          }
        } else {
          // Clipping works on whole triangles, so the vertices are taken in threes; the number
          // that comes out varies, which is why the count is measured afterwards from the buffer's
          // growth.
          for (uint32_t v = b.first; v + 2 < b.first + b.count; v += 3) {
            Vertex tri[3];
            for (int k = 0; k < 3; ++k) {
              const UiMesh::Vert& m = mesh.verts[v + k];
              tri[k] = {toScreen(m.pos), m.uv, m.color};
            }
            clip.Add(tri, out.vertices);
          }
        }
        const auto count = static_cast<uint32_t>(out.vertices.size()) - first;
        // A batch clipped away completely adds no item and uses up no sequence number.
        if (count == 0) continue;
        DrawItem& item = out.AddItem(b.texture, first, count);
        item.camera = RenderSystem::kOverlayDepth;
        item.layer = layer;
        item.order = order;
        item.sequence = sequenceBase + index++;
        item.source = g->Id();
        if (b.label) item.label = *b.label;
      }
    }
    return true;
  };
  uidetail::WalkCanvas(*this, frame, true, visit);
}

void Canvas::CollectAll(DrawList& out, const ScreenRect& game) {
  for (Canvas* c : DrawingOrder()) c->Collect(out, game);
}

Vec2 Canvas::ScreenToCanvasPoint(Vec2 screen) { return uidetail::CurrentFrame().FromScreen(screen); }
Vec2 Canvas::ScreenToCanvasPoint(Vec2 screen, const ScreenRect& game) {
  return uidetail::FrameFor(game).FromScreen(screen);
}
Vec2 Canvas::CanvasToScreenPoint(Vec2 canvas) { return uidetail::CurrentFrame().ToScreen(canvas); }
Vec2 Canvas::CanvasToScreenPoint(Vec2 canvas, const ScreenRect& game) {
  return uidetail::FrameFor(game).ToScreen(canvas);
}

Vec2 Canvas::WorldToCanvasPoint(const Camera& camera, Vec3 world) {
  return WorldToCanvasPoint(camera, world, RenderSystem::Viewport().game);
}

Vec2 Canvas::WorldToCanvasPoint(const Camera& camera, Vec3 world, const ScreenRect& game) {
  const CanvasFrame f = uidetail::FrameFor(game);
  // The camera projects into the same game rectangle that the frame converts from; using two
  // different ones would shift the point.
  return f.FromScreen(camera.WorldToScreenPoint(world, f.game));
}

Vec3 Canvas::CanvasToWorldPoint(const Camera& camera, Vec2 canvas) {
  const CanvasFrame f = uidetail::CurrentFrame();
  return camera.ScreenToWorldPoint(f.ToScreen(canvas), f.game);
}

}  // namespace eng
