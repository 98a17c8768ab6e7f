#pragma once
// An overlay over one cell: ice (9), a gold lock (107) or a silver lock (108). Not a tile: the
// tile beneath stays in its own grid, but cannot be picked while covered.

#include "engine/scene/Component.h"
#include "grid/Point.h"

namespace eng {
class SpriteRenderer;
}

namespace game {

class IceBlock : public eng::Component {
 public:
  Point _point;
  int IceID = 0;  // 9 ice, 107 gold lock, 108 silver lock; set once by the board

  Point GetPoint() const { return _point; }
  // Writing the cell also refreshes the drawing order.
  void SetPoint(Point p) {
    _point = p;
    ChangeOrderLayer();
  }

  // Just above the tile of its own cell, below its right-hand neighbour.
  void ChangeOrderLayer();
  eng::SpriteRenderer* Renderer() const;
};

}  // namespace game
