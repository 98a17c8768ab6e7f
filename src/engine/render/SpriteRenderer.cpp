#include "engine/render/SpriteRenderer.h"

#include <algorithm>

#include "engine/render/Affine2.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SortingLayers.h"

namespace eng {
namespace {
std::vector<SpriteRenderer*>& Registry() {
  static std::vector<SpriteRenderer*> r;
  return r;
}
}  // namespace

SpriteRenderer::SpriteRenderer() : sequence_(RenderSystem::NextSequence()), slot_(Registry().size()) {
  Registry().push_back(this);
}

SpriteRenderer::~SpriteRenderer() {
  auto& r = Registry();
  r[slot_] = r.back();
  r[slot_]->slot_ = slot_;
  r.pop_back();
}

const std::vector<SpriteRenderer*>& SpriteRenderer::All() { return Registry(); }

int SpriteRenderer::sortingLayer() const {
  if (sortingLayerName != cachedLayerName_) {
    cachedLayerName_ = sortingLayerName;
    cachedLayer_ = SortingLayers::IndexOf(sortingLayerName);
  }
  return cachedLayer_;
}

Rect SpriteRenderer::localBounds() const {
  Rect b = sprite.localBounds();
  if (flipX) b.x = -(b.x + b.w);
  if (flipY) b.y = -(b.y + b.h);
  return b;
}

Rect SpriteRenderer::bounds() const {
  const Rect b = localBounds();
  const Affine2 m = gameObject() ? Affine2::World(*gameObject()) : Affine2{};
  const Vec2 c[4] = {m({b.x, b.y}), m({b.x + b.w, b.y}), m({b.x + b.w, b.y + b.h}), m({b.x, b.y + b.h})};
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const Vec2& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace eng
