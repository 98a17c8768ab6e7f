/*
 * Keeps a flat registry of live renderers, maintained by the constructor and destructor, and works
 * out a renderer's layer index and its local and world boxes.
 */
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

// Moves the last entry into the freed slot and corrects its slot_, so removal takes constant time
// but changes the order of All().
SpriteRenderer::~SpriteRenderer() {
  auto& r = Registry();
  r[slot_] = r.back();
  r[slot_]->slot_ = slot_;
  r.pop_back();
}

const std::vector<SpriteRenderer*>& SpriteRenderer::All() { return Registry(); }

int SpriteRenderer::sortingLayer() const {
  // sortingLayerName is a plain public field with no setter, so a change is noticed here by
  // comparison.
  if (sortingLayerName != cachedLayerName_) {
    cachedLayerName_ = sortingLayerName;
    cachedLayer_ = SortingLayers::IndexOf(sortingLayerName);
  }
  return cachedLayer_;
}

Rect SpriteRenderer::localBounds() const {
  Rect b = sprite.localBounds();
  // With x -0.5 and width 2, the span -0.5..1.5 becomes -1.5..0.5.
  if (flipX) b.x = -(b.x + b.w);
  if (flipY) b.y = -(b.y + b.h);
  return b;
}

Rect SpriteRenderer::bounds() const {
  const Rect b = localBounds();
  const Affine2 m = gameObject() ? Affine2::World(*gameObject()) : Affine2{};
  const Vec2 c[4] = {m({b.x, b.y}), m({b.x + b.w, b.y}), m({b.x + b.w, b.y + b.h}), m({b.x, b.y + b.h})};
  return BoundsOf(c);
}

}  // namespace eng
