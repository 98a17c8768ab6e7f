#include "engine/ui/FocusRing.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "engine/render/Sprites.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"

namespace eng {
namespace {

// Signed distance from p to a rounded rectangle centred at c with half sizes h and corner
// radius r: negative inside.
float RoundedRectDistance(float px, float py, float cx, float cy, float hx, float hy, float r) {
  const float qx = std::abs(px - cx) - (hx - r), qy = std::abs(py - cy) - (hy - r);
  const float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - r;
}

// Paints `c` with coverage `a` over the pixel (straight alpha).
void Over(float (&px)[4], const Color& c, float a) {
  if (a <= 0) return;
  const float out = a + px[3] * (1 - a);
  if (out <= 0) return;
  const float src[3] = {c.r, c.g, c.b};
  for (int i = 0; i < 3; ++i) px[i] = (src[i] * a + px[i] * px[3] * (1 - a)) / out;
  px[3] = out;
}

float Coverage(float inside) { return std::clamp(inside + 0.5f, 0.f, 1.f); }  // one pixel of smoothing

struct MeasuredPicture {
  TextureId texture;
  Rect rect;
  float left, bottom, right, top, radius;  // picture pixels
};

// The transparent margins along the middle row and column, and the corner's radius from where
// the diagonal from the top-left of the visible part first meets an opaque pixel (a round
// corner of radius r meets it r * (1 - 1 / sqrt 2) across and down).
MeasuredPicture Measure(const Sprite& s) {
  MeasuredPicture m{s.texture, s.rect, 0, 0, 0, 0, 0};
  const TextureData* tex = Textures::Get(s.texture);
  const int x0 = static_cast<int>(s.rect.x), y0 = static_cast<int>(s.rect.y);
  const int w = static_cast<int>(s.rect.w), h = static_cast<int>(s.rect.h);
  if (!tex || w <= 0 || h <= 0 || tex->rgba.size() < static_cast<size_t>(tex->width) * tex->height * 4 ||
      x0 < 0 || y0 < 0 || x0 + w > tex->width || y0 + h > tex->height)
    return m;
  const auto opaque = [&](int x, int y) {
    return tex->rgba[(static_cast<size_t>(y0 + y) * tex->width + (x0 + x)) * 4 + 3] >= 128;
  };
  int l = 0, r = 0, t = 0, b = 0;
  while (l < w && !opaque(l, h / 2)) ++l;
  if (l == w) return m;  // nothing visible along the middle: leave it a plain rectangle
  while (r < w && !opaque(w - 1 - r, h / 2)) ++r;
  while (t < h && !opaque(w / 2, t)) ++t;
  while (b < h && !opaque(w / 2, h - 1 - b)) ++b;
  int i = 0;
  const int reach = std::min(w - l - r, h - t - b) / 2;
  while (i < reach && !opaque(l + i, t + i)) ++i;
  m.left = static_cast<float>(l);
  m.right = static_cast<float>(r);
  m.top = static_cast<float>(t);
  m.bottom = static_cast<float>(b);
  m.radius = std::min(static_cast<float>(i) / (1 - 1 / std::sqrt(2.f)), static_cast<float>(reach));
  return m;
}

}  // namespace

std::vector<uint8_t> RingPixels(int width, int height, float radius, const RingLook& look) {
  const int W = width + 2 * static_cast<int>(kRingReach), H = height + 2 * static_cast<int>(kRingReach);
  std::vector<uint8_t> out(static_cast<size_t>(W) * H * 4, 0);
  // The band's middle line runs around the shape at this distance outside it.
  const float mid = kRingGap + kRingEdge + kRingBand / 2;
  const float cx = W / 2.f, cy = H / 2.f;
  const float hx = width / 2.f + mid, hy = height / 2.f + mid;
  const float r = std::clamp(radius, 0.f, std::min(width, height) / 2.f) + mid;
  const float halfBand = kRingBand / 2, halfLine = halfBand + kRingEdge;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const float d = RoundedRectDistance(x + 0.5f, y + 0.5f, cx, cy, hx, hy, r);
      float px[4] = {0, 0, 0, 0};
      if (d > 0) {
        const float fade = std::clamp(1 - (d - halfLine) / kRingGlow, 0.f, 1.f);
        Over(px, look.glow, look.glow.a * fade * fade * 0.75f);
      }
      Over(px, look.edge, look.edge.a * Coverage(halfLine - std::abs(d)));
      Over(px, look.band, look.band.a * Coverage(halfBand - std::abs(d)));
      // A lighter line along the band's middle gives it a little depth.
      Over(px, Color{1, 1, 1, 1}, 0.35f * Coverage(1.5f - std::abs(d + 1)));
      uint8_t* o = &out[(static_cast<size_t>(y) * W + x) * 4];
      for (int i = 0; i < 4; ++i) o[i] = static_cast<uint8_t>(std::lround(std::clamp(px[i], 0.f, 1.f) * 255));
    }
  return out;
}

Sprite FocusRingSprite(float radius, float& border) {
  const int step = std::max(0, static_cast<int>(std::lround(radius / 2)));
  const float r = static_cast<float>(step * 2);
  border = kRingReach + r;
  // The shape inside is two corners wide plus two pixels, so every piece of the nine has a
  // middle to stretch.
  const int inner = static_cast<int>(2 * r) + 2;
  const int size = inner + 2 * static_cast<int>(kRingReach);
  static std::map<int, Sprite> made;
  if (auto it = made.find(step); it != made.end()) {
    // Kept only while the texture store still holds it (it is emptied between tests).
    const TextureData* info = Textures::Info(it->second.texture);
    if (info && info->width == size && info->height == size && info->path.empty()) return it->second;
    made.erase(it);
  }
  // Its pixels are made when it is first drawn, not when a button takes the focus.
  Sprite s = Sprites::FromTexture(
      Textures::CreateDeferred(size, size, [inner, r] { return RingPixels(inner, inner, r, RingLook{}); }),
      "focus-ring-" + std::to_string(step * 2), 1);
  made.emplace(step, s);
  return s;
}

ShapeEdge MeasureEdge(const Graphic* g, const Rect& rect) {
  const auto* img = dynamic_cast<const Image*>(g);
  if (!img || !img->sprite) return {};
  static std::vector<MeasuredPicture> known;
  auto it = std::find_if(known.begin(), known.end(), [&](const MeasuredPicture& m) {
    return m.texture == img->sprite.texture && m.rect == img->sprite.rect;
  });
  if (it == known.end()) {
    known.push_back(Measure(img->sprite));
    it = known.end() - 1;
  }
  const Rect& sr = img->sprite.rect;
  float sx = sr.w > 0 ? rect.w / sr.w : 1, sy = sr.h > 0 ? rect.h / sr.h : 1;
  if (img->type == Image::Type::Sliced) {
    // The margins and corners lie in the borders, drawn one picture pixel to 1/multiplier
    // units, shrunk evenly when the rect is smaller than its borders.
    const float k = img->pixelsPerUnitMultiplier > 0 ? img->pixelsPerUnitMultiplier : 1;
    const Image::Border& bd = img->border;
    const float bw = (bd.left + bd.right) / k, bh = (bd.bottom + bd.top) / k;
    sx = (bw > rect.w && bw > 0 ? rect.w / bw : 1) / k;
    sy = (bh > rect.h && bh > 0 ? rect.h / bh : 1) / k;
  } else if (img->preserveAspect) {
    sx = sy = std::min(sx, sy);
  }
  return {it->left * sx, it->bottom * sy, it->right * sx, it->top * sy, it->radius * std::min(sx, sy)};
}

}  // namespace eng
