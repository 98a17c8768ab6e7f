#pragma once
// Draws a sprite at its object's transform (position, rotation around z, scale, around the
// sprite's pivot), tinted by a colour. Drawn only while enabled on an active object, by the
// cameras whose layer set includes its sorting layer.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"

namespace eng {

class SpriteRenderer : public Component {
 public:
  SpriteRenderer();
  explicit SpriteRenderer(Sprite s) : SpriteRenderer() { sprite = std::move(s); }
  ~SpriteRenderer() override;

  Sprite sprite;
  Color color = Color::White();  // multiplies the texture; alpha fades it
  std::string sortingLayerName = "Game";
  int sortingOrder = 0;  // higher draws on top within the layer
  bool flipX = false;    // mirrored around the pivot
  bool flipY = false;

  int sortingLayer() const;  // the index of sortingLayerName (see SortingLayers)
  // The creation order among renderers, particle bursts and colliders: the last tie-break.
  uint64_t sequence() const { return sequence_; }

  // The sprite's rectangle around the pivot in the object's local units (flips applied).
  Rect localBounds() const;
  // The world axis-aligned box around the drawn quad.
  Rect bounds() const;

  // Every live renderer (in no particular order); the render system walks it each frame.
  static const std::vector<SpriteRenderer*>& All();

 private:
  uint64_t sequence_;
  size_t slot_;
  mutable std::string cachedLayerName_ = "Game";
  mutable int cachedLayer_ = 0;
};

}  // namespace eng
