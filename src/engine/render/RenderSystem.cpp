#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/Affine2.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

namespace eng {
namespace {

// An id of 0 marks an entry removed during collection; real ids start at 1, so the two cannot
// clash.
struct SourceEntry {
  int id;
  RenderSystem::Source fn;
};

struct State {
  ScreenViewport viewport{1080, 1920, {0, 0, 1080, 1920}};
  std::vector<SourceEntry> sources;
  std::vector<SourceEntry> added;  // added while collecting; joins `sources` afterwards
  int nextSource = 1;
  bool collecting = false;
  bool removedWhileCollecting = false;
  uint64_t sequence = 0;
  std::vector<Camera*> cameras;  // this frame's, by depth
};

// Built on first use, so a component constructed during static initialisation can already ask for
// a sequence number.
State& S() {
  static State s;
  return s;
}

// The texture rectangle of a sprite in 0..1 uv space (the whole texture when it has none).
Rect SpriteUv(const Sprite& s) {
  const TextureData* t = s.texture ? Textures::Info(s.texture) : nullptr;
  if (!t || t->width <= 0 || t->height <= 0) return {0, 0, 1, 1};
  const float w = static_cast<float>(t->width), h = static_cast<float>(t->height);
  return {s.rect.x / w, s.rect.y / h, s.rect.w / w, s.rect.h / h};
}

// Tests the bounding box of the corners, so a rotated quad near a corner of the view may be kept
// although none of it shows. Touching an edge counts as inside.
bool Outside(const Vec2 (&c)[4], const ScreenRect& view) {
  const Rect b = BoundsOf(c);
  return !view.Overlaps(b.x, b.y, b.x + b.w, b.y + b.h);
}

// One camera's position and scale, read once per frame and reused for every corner. Project must
// match Camera::WorldToScreenPoint, or drawn objects and converted pointer positions would
// disagree.
struct CameraFrame {
  const Camera* camera;
  ScreenRect game;
  Vec2 eye;
  float ppu;
  Vec2 Project(Vec2 w) const {
    return {game.x + game.w / 2 + (w.x - eye.x) * ppu, game.y + game.h / 2 - (w.y - eye.y) * ppu};
  }
};

void AddSprite(DrawList& out, const CameraFrame& cam, const SpriteRenderer& r) {
  const Sprite& s = r.sprite;
  // A flip mirrors the rectangle around the pivot and reads the texture the other way.
  const Rect b = r.localBounds();
  Rect uv = SpriteUv(s);
  // The negative width makes the left corners read the right edge: {0.25, 0, 0.5, 1} becomes
  // {0.75, 0, -0.5, 1}, running from 0.75 back to 0.25.
  if (r.flipX) uv = {uv.x + uv.w, uv.y, -uv.w, uv.h};
  if (r.flipY) uv = {uv.x, uv.y + uv.h, uv.w, -uv.h};
  const Affine2 m = Affine2::World(*r.gameObject());
  const float l = b.x, rt = b.x + b.w, bot = b.y, top = b.y + b.h;
  // World y grows upwards, so `top` is the larger y; the order top-left, top-right, bottom-right,
  // bottom-left is what AddQuad pairs with the uv corners.
  const Vec2 c[4] = {cam.Project(m({l, top})), cam.Project(m({rt, top})), cam.Project(m({rt, bot})),
                     cam.Project(m({l, bot}))};
  if (Outside(c, cam.game)) return;
  DrawItem& item = out.AddQuad(s.texture, c, uv, r.color);
  item.camera = cam.camera->depth;
  item.layer = r.sortingLayer();
  item.order = r.sortingOrder;
  item.sequence = r.sequence();
  item.source = r.Id();
  item.label = s.name;
}

// All visible particles of a burst share one item, which works because their vertices are pushed
// back to back with nothing else added in between.
void AddBurst(DrawList& out, const CameraFrame& cam, const ParticleBurst& b) {
  const auto first = static_cast<uint32_t>(out.vertices.size());
  const Rect uv = SpriteUv(b.sprite);
  for (const ParticleBurst::Particle& p : b.particles()) {
    const Vec2 centre = cam.Project(p.position);
    const float half = b.SizeAt(p) * cam.ppu / 2;
    // Corners are laid out directly in pixels, so the squares stay upright whatever the object's
    // rotation.
    const Vec2 c[4] = {{centre.x - half, centre.y - half},
                       {centre.x + half, centre.y - half},
                       {centre.x + half, centre.y + half},
                       {centre.x - half, centre.y + half}};
    if (Outside(c, cam.game)) continue;
    out.PushQuad(c, uv, b.ColorAt(p));
  }
  const auto count = static_cast<uint32_t>(out.vertices.size()) - first;
  // With every particle culled no vertices were pushed, and an empty item would only burden the
  // list.
  if (count == 0) return;
  DrawItem& item = out.AddItem(b.sprite.texture, first, count);
  item.camera = cam.camera->depth;
  item.layer = b.sortingLayer();
  item.order = b.sortingOrder;
  item.sequence = b.sequence();
  item.source = b.Id();
  item.label = b.sprite.name;
}

}  // namespace

float ScreenViewport::canvasScale() const { return RenderSystem::CanvasScale(game); }

float RenderSystem::CanvasScale(const ScreenRect& game) {
  if (game.w <= 0 || game.h <= 0) return 0;
  return std::min(game.w / kReferenceWidth, game.h / kReferenceHeight);
}

Vec2 ScreenViewport::CanvasToScreen(Vec2 canvas) const {
  const float k = canvasScale();
  return {game.x + canvas.x * k, game.y + canvas.y * k};
}

Vec2 ScreenViewport::CanvasSize() const {
  const float k = canvasScale();
  if (k <= 0) return {RenderSystem::kReferenceWidth, RenderSystem::kReferenceHeight};
  return {game.w / k, game.h / k};
}

Vec2 ScreenViewport::ScreenToCanvas(Vec2 screen) const {
  const float k = canvasScale();
  // A window without area has a scale of 0; the canvas origin is returned instead of dividing by
  // it.
  if (k <= 0) return {};
  return {(screen.x - game.x) / k, (screen.y - game.y) / k};
}

ScreenRect RenderSystem::Letterbox(int width, int height) {
  if (width <= 0 || height <= 0) return {};
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  if (w / h > kAspect) {  // wider than 9:16: bars left and right
    // A 1920x1080 window gives 1080 * 0.5625 = 607.5, rounded to 608, and a left bar of (1920 -
    // 608) / 2 = 656 pixels.
    const float gw = std::round(h * kAspect);
    return {std::floor((w - gw) / 2), 0, gw, h};
  }
  const float gh = std::round(w / kAspect);  // taller: bars above and below
  // A 1080x2400 window gives a height of 1920 and y = 240. An exact 9:16 window also comes here
  // and gets no bars.
  return {0, std::floor((h - gh) / 2), w, gh};
}

void RenderSystem::SetWindowSize(int width, int height) {
  ScreenViewport& v = S().viewport;
  if (v.width == width && v.height == height) return;
  v.width = std::max(width, 0);
  v.height = std::max(height, 0);
  // The game fills the whole window; the canvas and the cameras grow along its longer side.
  v.game = {0, 0, static_cast<float>(v.width), static_cast<float>(v.height)};
}

const ScreenViewport& RenderSystem::Viewport() { return S().viewport; }

// During collection the entry waits in `added`: growing `sources` could relocate the function that
// is running. A source added then first runs in the next frame.
int RenderSystem::AddSource(Source source) {
  State& s = S();
  (s.collecting ? s.added : s.sources).push_back({s.nextSource, std::move(source)});
  return s.nextSource++;
}

void RenderSystem::RemoveSource(int id) {
  State& s = S();
  // Without this, an id of 0 would match entries already marked as removed.
  if (id <= 0) return;
  // Waiting entries are never running, so they can be erased at once, even during collection.
  std::erase_if(s.added, [id](const SourceEntry& x) { return x.id == id; });
  if (!s.collecting) {
    std::erase_if(s.sources, [id](const SourceEntry& x) { return x.id == id; });
    return;
  }
  // A source may remove itself, or another, while the list is being collected: the entry is
  // only marked (the running function must stay alive) and swept afterwards.
  for (SourceEntry& e : s.sources)
    if (e.id == id) {
      e.id = 0;
      s.removedWhileCollecting = true;
    }
}

uint64_t RenderSystem::NextSequence() { return ++S().sequence; }

void RenderSystem::Collect(DrawList& out) {
  State& s = S();
  out.Clear();
  out.width = s.viewport.width;
  out.height = s.viewport.height;
  out.game = s.viewport.game;

  s.cameras.clear();
  for (Camera* c : Camera::All())
    if (c->isActiveAndEnabled()) s.cameras.push_back(c);
  // Equal depths fall back to creation order, because Camera::All has no dependable order of its
  // own.
  std::sort(s.cameras.begin(), s.cameras.end(), [](const Camera* a, const Camera* b) {
    return a->depth != b->depth ? a->depth < b->depth : a->sequence() < b->sequence();
  });
  for (const Camera* c : s.cameras)
    if (c->clearFlags == Camera::Clear::SolidColor) {
      // The cameras are sorted by now, so the first solid one has the lowest depth; with none, the
      // list keeps the colour it had.
      out.clearColor = c->backgroundColor;
      break;
    }

  for (const Camera* c : s.cameras) {
    const Vec3 eye = c->transform().position();
    const CameraFrame cam{c, s.viewport.game, {eye.x, eye.y}, c->PixelsPerUnit(s.viewport.game)};
    const uint32_t mask = c->layerMask();
    // The whole list is walked once per camera, so a sprite on a layer that two cameras draw
    // yields two items.
    for (const SpriteRenderer* r : SpriteRenderer::All()) {
      if (r->sprite.rect.w <= 0 || r->sprite.rect.h <= 0 || r->color.a <= 0) continue;
      if (!(mask & (1u << (r->sortingLayer() & 31))) || !r->gameObject() || !r->isActiveAndEnabled())
        continue;
      AddSprite(out, cam, *r);
    }
    for (const ParticleBurst* b : ParticleBurst::All()) {
      if (b->particles().empty() || !(mask & (1u << (b->sortingLayer() & 31)))) continue;
      if (!b->gameObject() || !b->isActiveAndEnabled()) continue;
      AddBurst(out, cam, *b);
    }
  }

  // Raised only around the source loop; from here AddSource and RemoveSource leave the size of
  // `sources` alone, so the index and the running function stay valid.
  s.collecting = true;
  for (size_t i = 0; i < s.sources.size(); ++i)
    if (s.sources[i].id != 0) s.sources[i].fn(out);
  s.collecting = false;
  if (s.removedWhileCollecting) {
    std::erase_if(s.sources, [](const SourceEntry& x) { return x.id == 0; });
    s.removedWhileCollecting = false;
  }
  // Joins after the sweep and at the end, which keeps sources in the order they were added.
  for (SourceEntry& e : s.added) s.sources.push_back(std::move(e));
  s.added.clear();
  // Must come last: sources append after the world's items, and only the sort puts theirs in place
  // by camera depth and layer.
  out.Sort();
}

}  // namespace eng
