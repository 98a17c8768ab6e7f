#include "engine/input/BoxCollider2D.h"

#include "engine/render/Affine2.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"

namespace eng {
namespace {
std::vector<BoxCollider2D*>& Registry() {
  static std::vector<BoxCollider2D*> r;
  return r;
}
}  // namespace

BoxCollider2D::BoxCollider2D() : sequence_(RenderSystem::NextSequence()), slot_(Registry().size()) {
  Registry().push_back(this);
}

BoxCollider2D::~BoxCollider2D() {
  auto& r = Registry();
  // The last entry fills the gap and learns its new slot, so removal is constant time but reorders
  // the list. If this collider is last, it just overwrites itself before the pop.
  r[slot_] = r.back();
  r[slot_]->slot_ = slot_;
  r.pop_back();
}

// This is the live list: creating or destroying a collider while looping over it invalidates
// iterators.
const std::vector<BoxCollider2D*>& BoxCollider2D::All() { return Registry(); }

Rect BoxCollider2D::localBox() const {
  // Both sides must be positive; size (4, 0) falls through to the sprite.
  if (size.x > 0 && size.y > 0) return {offset.x - size.x / 2, offset.y - size.y / 2, size.x, size.y};
  if (const SpriteRenderer* r = GetComponent<SpriteRenderer>()) {
    const Rect b = r->localBounds();
    return {b.x + offset.x, b.y + offset.y, b.w, b.h};
  }
  return {};
}

bool BoxCollider2D::OverlapPoint(Vec2 world) const {
  if (!gameObject()) return false;
  const Rect box = localBox();
  // Contains accepts edges, so an empty box would otherwise be hit at its corner.
  if (box.w <= 0 || box.h <= 0) return false;
  Affine2 inv;
  if (!Affine2::World(*gameObject()).Inverse(inv)) return false;
  return box.Contains(inv(world));
}

int BoxCollider2D::sortingLayer() const {
  const SpriteRenderer* r = gameObject() ? GetComponent<SpriteRenderer>() : nullptr;
  return r ? r->sortingLayer() : 0;
}

int BoxCollider2D::sortingOrder() const {
  const SpriteRenderer* r = gameObject() ? GetComponent<SpriteRenderer>() : nullptr;
  return r ? r->sortingOrder : 0;
}

uint64_t BoxCollider2D::sequence() const {
  const SpriteRenderer* r = gameObject() ? GetComponent<SpriteRenderer>() : nullptr;
  return r ? r->sequence() : sequence_;
}

BoxCollider2D::SortKey BoxCollider2D::sortKey() const {
  const SpriteRenderer* r = gameObject() ? GetComponent<SpriteRenderer>() : nullptr;
  if (!r) return {0, 0, sequence_};
  return {r->sortingLayer(), r->sortingOrder, r->sequence()};
}

}  // namespace eng
