#pragma once
// Scrolls the texture of its object's surface a little every frame (a moving sheen). Each
// offset runs from 1 up to 2 and jumps back to 1.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace game {

class UVMove : public eng::Component {
 public:
  bool Run = true;
  bool horizontal = true;
  float horizontalSpeed = 0.01f;  // per frame
  bool vertical = true;
  float verticalSpeed = 0.01f;

  // The texture offset of the surface. The engine's sprites draw their whole picture, so the
  // offset is kept here until a renderer can scroll its texture by it.
  eng::Vec2 textureOffset{0, 0};

  void Update() override;
};

}  // namespace game
