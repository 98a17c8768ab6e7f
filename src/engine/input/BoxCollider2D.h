#pragma once
// A box an object can be pressed in. With size (0, 0) the box follows the sprite of the
// SpriteRenderer on the same object; otherwise it is `size` around `offset`, in local units.
// The box turns and scales with the transform. Which collider is on top follows the object's
// SpriteRenderer (camera depth, layer, order, creation), the same order it is drawn in.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace eng {

class BoxCollider2D : public Component {
 public:
  BoxCollider2D();
  explicit BoxCollider2D(Vec2 explicitSize) : BoxCollider2D() { size = explicitSize; }
  ~BoxCollider2D() override;

  Vec2 size{0, 0};
  Vec2 offset{0, 0};

  // The box in local units (lower-left corner and size); empty without a size or a sprite.
  Rect localBox() const;
  bool OverlapPoint(Vec2 world) const;

  // The sort key of the box: the object's renderer's, else layer 0, order 0 and its own.
  int sortingLayer() const;
  int sortingOrder() const;
  uint64_t sequence() const;
  // All three with one look for the renderer.
  struct SortKey {
    int layer = 0, order = 0;
    uint64_t sequence = 0;
  };
  SortKey sortKey() const;

  static const std::vector<BoxCollider2D*>& All();

 private:
  uint64_t sequence_;
  size_t slot_;
};

}  // namespace eng
