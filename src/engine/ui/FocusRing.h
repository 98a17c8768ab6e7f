#pragma once
// The ring that shows where the keyboard focus is: a bright band with a dark edge on both sides
// and a soft glow outside, drawn in code, so it reads on a light panel and on a dark board
// alike. It follows the shape it surrounds: the visible edge of a button's picture (its
// transparent margins and the roundness of its corners are read once from the picture's
// pixels) or a tile's rectangle.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace eng {

class Graphic;

struct RingLook {
  Color band{1.f, 0.76f, 0.08f, 1};  // the bright middle
  Color edge{0.36f, 0.16f, 0.f, 1};  // the thin dark lines on both sides of it
  Color glow{1.f, 0.93f, 0.45f, 1};  // outside, fading (its alpha is the strongest)
};

// The ring's sizes in picture pixels: the band, each dark edge, the glow, and the gap left
// between the ring and the shape it surrounds.
inline constexpr float kRingBand = 20, kRingEdge = 4, kRingGlow = 18, kRingGap = 3;
// How far the ring's outer edge lies outside the shape it surrounds.
inline constexpr float kRingReach = kRingGap + 2 * kRingEdge + kRingBand + kRingGlow;

// Straight-alpha RGBA pixels, rows top to bottom, of a ring around a rounded rectangle of
// width x height pixels whose corners have `radius`, the picture being kRingReach larger on
// every side than that rectangle.
std::vector<uint8_t> RingPixels(int width, int height, float radius, const RingLook& look);

// A nine-slice ring for a shape with corners of `radius` canvas units (one picture pixel a
// canvas unit): its border is kRingReach + radius on every side. Made once per radius (in
// steps of two units).
Sprite FocusRingSprite(float radius, float& border);

// The visible edge of a graphic drawn over `rect` (its own units): the margins its picture
// leaves transparent on each side and the radius of its corners, in the same units. A graphic
// without a picture fills its rect with square corners.
struct ShapeEdge {
  float left = 0, bottom = 0, right = 0, top = 0, radius = 0;
};
ShapeEdge MeasureEdge(const Graphic* g, const Rect& rect);

}  // namespace eng
