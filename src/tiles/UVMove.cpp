/*
 * Advances each enabled axis by its speed per Update; an offset past 2 or below 0 restarts at 1.
 */
#include "tiles/UVMove.h"

namespace game {
namespace {

float Step(float offset, float speed) { return offset > 2 || offset < 0 ? 1 : offset + speed; }

}  // namespace

void UVMove::Update() {
  if (!Run) return;
  if (horizontal) textureOffset.x = Step(textureOffset.x, horizontalSpeed);
  if (vertical) textureOffset.y = Step(textureOffset.y, verticalSpeed);
}

}  // namespace game
