/*
 * Draws the overlay with the tile's order formula plus one.
 */
#include "tiles/IceBlock.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"

namespace game {

eng::SpriteRenderer* IceBlock::Renderer() const { return GetComponent<eng::SpriteRenderer>(); }

void IceBlock::ChangeOrderLayer() {
  // Cell (2, 3) gives 1207, between its tile at 1206 and the neighbour at 1209.
  if (eng::SpriteRenderer* r = Renderer()) r->sortingOrder = 1501 - 100 * _point._y + 3 * _point._x;
}

}  // namespace game
