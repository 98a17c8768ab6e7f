/*
 * Builds colour and fill tweens by giving the generic factories a getter and a setter that hold a
 * raw pointer to the component. The target id set on each tween is what ends it once the component
 * is destroyed, so the pointer relies on that target staying set.
 */
#include "engine/tween/RenderTweens.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace eng::Tweens {

Tween Fade(SpriteRenderer& r, float endAlpha, float duration) {
  SpriteRenderer* p = &r;
  return Tweens::Fade([p] { return p->color; }, [p](eng::Color c) { p->color = c; }, endAlpha, duration)
      .SetTarget(r.Id());
}

Tween Fade(Graphic& g, float endAlpha, float duration) {
  Graphic* p = &g;
  return Tweens::Fade([p] { return p->color; }, [p](eng::Color c) { p->color = c; }, endAlpha, duration)
      .SetTarget(g.Id());
}

// Inside this namespace Color names these functions, so the type has to be written eng::Color.
Tween Color(SpriteRenderer& r, eng::Color end, float duration) {
  SpriteRenderer* p = &r;
  return To([p] { return p->color; }, [p](eng::Color c) { p->color = c; }, end, duration).SetTarget(r.Id());
}

Tween Color(Graphic& g, eng::Color end, float duration) {
  Graphic* p = &g;
  return To([p] { return p->color; }, [p](eng::Color c) { p->color = c; }, end, duration).SetTarget(g.Id());
}

Tween FillAmount(Image& img, float end, float duration) {
  Image* p = &img;
  // An overshooting ease can pass v outside 0 to 1; 1.1 is stored as 1.
  return To([p] { return p->fillAmount; }, [p](float v) { p->fillAmount = Clamp01(v); }, end, duration)
      .SetTarget(img.Id());
}

}  // namespace eng::Tweens
