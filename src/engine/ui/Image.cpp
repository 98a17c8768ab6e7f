/*
 * Turns a sprite and its settings into one batch of triangles. Populate works out the final colour
 * and the sprite's uv, opens the batch, then passes both to the builder for the image's type.
 * Rects count y upwards while uv counts v downwards, so the builders mirror vertical steps between
 * the two.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"

namespace eng {

// The batch stores a pointer to its label, so this string must outlast the call to Populate.
const std::string Image::kSolidLabel = "solid";

namespace {

// The sprite's part of its texture in 0..1 uv space (top-left origin).
Rect SpriteUv(const Sprite& s) {
  const TextureData* t = s.texture ? Textures::Info(s.texture) : nullptr;
  // No known texture, or a sprite rect without area, falls back to the whole 0..1 square, which
  // also keeps the divisions below from dividing by zero.
  if (!t || t->width <= 0 || t->height <= 0 || s.rect.w <= 0 || s.rect.h <= 0) return {0, 0, 1, 1};
  const float w = static_cast<float>(t->width), h = static_cast<float>(t->height);
  return {s.rect.x / w, s.rect.y / h, s.rect.w / w, s.rect.h / h};
}

// A point given in 0..1 of the rect (y up) with its matching uv.
UiMesh::Vert At(const Rect& r, const Rect& uv, float nx, float ny, Color c) {
  // v runs against ny: ny = 1, the top edge, gives uv.y, and ny = 0 gives uv.y + uv.h.
  return {{r.x + nx * r.w, r.y + ny * r.h}, {uv.x + nx * uv.w, uv.y + (1 - ny) * uv.h}, c};
}

}  // namespace

void Image::SetNativeSize() {
  RectTransform* rt = RectTransform::Of(gameObject());
  const float k = pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1;
  rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, sprite.rect.w / k);
  rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, sprite.rect.h / k);
}

void Image::Populate(UiMesh& mesh, const UiDrawArgs& args) {
  const Color c = uidetail::Mul(color, args.tint);
  // Leaves before Begin, so a transparent image adds no empty batch.
  if (c.a <= 0) return;
  const Rect uv = SpriteUv(sprite);
  mesh.Begin(sprite.texture, sprite.texture ? sprite.name : kSolidLabel);
  switch (type) {
    case Type::Simple:
      AddSimple(mesh, args.rect, uv, c);
      break;
    case Type::Sliced:
      AddSliced(mesh, args.rect, uv, c);
      break;
    case Type::Filled:
      AddFilled(mesh, args.rect, uv, c);
      break;
  }
}

void Image::AddSimple(UiMesh& mesh, Rect r, const Rect& uv, Color c) const {
  if (preserveAspect && sprite.rect.w > 0 && sprite.rect.h > 0 && r.w > 0 && r.h > 0) {
    const float aspect = sprite.rect.w / sprite.rect.h;
    // Compares shapes to find the side that limits the fit, then centres the sprite along the
    // other. A 200x100 sprite in a 100x100 rect has aspect 2 against 1, so the height becomes 50
    // and y moves up by 25.
    if (r.w / r.h > aspect) {
      const float w = r.h * aspect;
      r.x += (r.w - w) / 2;
      r.w = w;
    } else {
      const float h = r.w / aspect;
      r.y += (r.h - h) / 2;
      r.h = h;
    }
  }
  mesh.Quad(r, uv, c);
}

void Image::AddSliced(UiMesh& mesh, const Rect& r, const Rect& uv, Color c) const {
  const float k = pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1;
  float l = std::max(0.f, border.left) / k, rgt = std::max(0.f, border.right) / k;
  float b = std::max(0.f, border.bottom) / k, t = std::max(0.f, border.top) / k;
  // Borders of 30 and 10 in a rect 20 wide are scaled by 0.5 to 15 and 5. The middle column then
  // has no width, and Quad skips its pieces.
  if (l + rgt > r.w && l + rgt > 0) {
    const float s = r.w / (l + rgt);
    l *= s;
    rgt *= s;
  }
  if (b + t > r.h && b + t > 0) {
    const float s = r.h / (b + t);
    b *= s;
    t *= s;
  }
  // Borders in uv: sprite pixels over the texture's size.
  const float sw = sprite.rect.w > 0 ? sprite.rect.w : 1, sh = sprite.rect.h > 0 ? sprite.rect.h : 1;
  // Taken from the unscaled border, so a corner shrunk on screen still shows its whole part of the
  // sprite. The clamp keeps a border wider than the sprite from reading past its edge.
  const float ul = uv.w * std::clamp(border.left / sw, 0.f, 1.f);
  const float ur = uv.w * std::clamp(border.right / sw, 0.f, 1.f);
  const float ub = uv.h * std::clamp(border.bottom / sh, 0.f, 1.f);
  const float ut = uv.h * std::clamp(border.top / sh, 0.f, 1.f);
  const float xs[4] = {r.x, r.x + l, r.x + r.w - rgt, r.x + r.w};
  const float ys[4] = {r.y, r.y + b, r.y + r.h - t, r.y + r.h};  // bottom to top
  const float us[4] = {uv.x, uv.x + ul, uv.x + uv.w - ur, uv.x + uv.w};
  const float vs[4] = {uv.y + uv.h, uv.y + uv.h - ub, uv.y + ut, uv.y};  // texture rows run down
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      if (row == 1 && col == 1 && !fillCenter) continue;
      const Rect piece{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
      // vs falls as ys rises, so the top of a row is vs[row + 1], and the height is the difference
      // taken the other way round.
      const Rect pieceUv{us[col], vs[row + 1], us[col + 1] - us[col], vs[row] - vs[row + 1]};
      mesh.Quad(piece, pieceUv, c);
    }
}

void Image::AddFilled(UiMesh& mesh, Rect r, const Rect& uvIn, Color c) const {
  const float f = Clamp01(fillAmount);
  if (f <= 0) return;
  Rect uv = uvIn;
  if (fillMethod == FillMethod::Horizontal) {
    // Rect and uv are cut by the same share, so the picture is uncovered and not squeezed. With f
    // = 0.25 and a width of 200, the piece is 50 wide, and Right moves it 150 along. Any origin
    // but Right fills from the left.
    const float w = r.w * f, uw = uv.w * f;
    if (fillOrigin == Origin::Right) {
      r.x += r.w - w;
      uv.x += uv.w - uw;
    }
    r.w = w;
    uv.w = uw;
    mesh.Quad(r, uv, c);
    return;
  }
  if (fillMethod == FillMethod::Vertical) {
    const float h = r.h * f, uh = uv.h * f;
    // Keeping the top moves the rect and leaves uv.y alone; keeping the bottom does the opposite,
    // since the bottom of the picture is at the largest v.
    if (fillOrigin == Origin::Top)
      r.y += r.h - h;  // the top of the rect: the first rows of the texture
    else
      uv.y += uv.h - uh;
    r.h = h;
    uv.h = uh;
    mesh.Quad(r, uv, c);
    return;
  }
  if (f >= 1) {
    mesh.Quad(r, uv, c);
    return;
  }
  // Radial: a fan around the centre of the unit square, from the middle of the start side,
  // through every corner the sweep passes, to where the sweep ends on the border.
  float start = 90;  // degrees, counter-clockwise from +x
  switch (fillOrigin) {
    case Origin::Right:
      start = 0;
      break;
    case Origin::Top:
      start = 90;
      break;
    case Origin::Left:
      start = 180;
      break;
    case Origin::Bottom:
      start = 270;
      break;
  }
  const float dir = fillClockwise ? -1.f : 1.f;
  const float sweep = 360 * f;
  auto onBorder = [&](float offset) {
    const float a = (start + dir * offset) * std::numbers::pi_v<float> / 180;
    const float dx = std::cos(a), dy = std::sin(a);
    // Stretches the direction until its longer component is 0.5, the distance from the centre to
    // the border. At 45 degrees both components are about 0.707, so t is about 0.707 and the point
    // is the corner (1, 1).
    const float t = 0.5f / std::max(std::abs(dx), std::abs(dy));
    return At(r, uv, 0.5f + dx * t, 0.5f + dy * t, c);
  };
  const UiMesh::Vert centre = At(r, uv, 0.5f, 0.5f, c);
  UiMesh::Vert prev = onBorder(0);
  // Starting at a side's middle, the corners lie at 45, 135, 225 and 315 degrees of sweep.
  for (float corner = 45; corner < sweep; corner += 90) {
    const UiMesh::Vert next = onBorder(corner);
    mesh.Triangle(centre, prev, next);
    prev = next;
  }
  mesh.Triangle(centre, prev, onBorder(sweep));
}

}  // namespace eng
