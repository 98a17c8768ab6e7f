#pragma once
// A 2D affine map (2x2 linear part and a translation). Renderers and colliders take one per
// object per frame instead of walking the parent chain for every corner.

#include <numbers>

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace eng {

struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1;  // x' = a x + c y + tx; y' = b x + d y + ty
  float tx = 0, ty = 0;

  constexpr Vec2 operator()(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  constexpr Affine2 operator*(const Affine2& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  // The inverse map; a collapsed map (zero scale) has none and gives false.
  bool Inverse(Affine2& out) const {
    const float det = a * d - b * c;
    if (det == 0) return false;
    const float i = 1 / det;
    out = {d * i, -b * i, -c * i, a * i, 0, 0};
    out.tx = -(out.a * tx + out.c * ty);
    out.ty = -(out.b * tx + out.d * ty);
    return true;
  }

  // Local to parent of one transform: scale, then rotate around z, then move.
  static Affine2 Local(const Transform& t) {
    const Vec3 p = t.localPosition(), s = t.localScale();
    const float deg = t.localEulerAngles().z;
    float cs = 1, sn = 0;
    if (deg != 0) {
      const float r = deg * std::numbers::pi_v<float> / 180.f;
      cs = std::cos(r);
      sn = std::sin(r);
    }
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, p.x, p.y};
  }
  // Local to world, through every parent.
  static Affine2 World(const GameObject& go) {
    Affine2 m = Local(go.transform());
    for (const GameObject* p = go.parent(); p; p = p->parent()) m = Local(p->transform()) * m;
    return m;
  }
};

}  // namespace eng
