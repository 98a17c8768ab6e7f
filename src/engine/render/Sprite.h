#pragma once
// A sprite: a region of a texture with a pivot and a scale from pixels to world units.

#include <string>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace eng {

struct Sprite {
  std::string name;
  TextureId texture = 0;
  Rect rect;                  // pixels within the texture, origin top-left
  Vec2 pivot{0.5f, 0.5f};     // 0..1 within rect, (0,0) bottom-left
  float pixelsPerUnit = 100;  // world units = pixels / pixelsPerUnit

  explicit operator bool() const { return texture != 0; }
  Vec2 pixelSize() const { return {rect.w, rect.h}; }
  // Size and bounds in world units, around the pivot.
  Vec2 worldSize() const { return {rect.w / pixelsPerUnit, rect.h / pixelsPerUnit}; }
  Rect localBounds() const {
    const Vec2 s = worldSize();
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
  }
  bool operator==(const Sprite& o) const { return texture == o.texture && rect == o.rect; }
};

}  // namespace eng
