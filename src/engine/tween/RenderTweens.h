#pragma once
// Tweens of what a sprite or a widget shows: fades and fill amounts, targeted at the component
// so they die with it.

#include "engine/core/Math.h"
#include "engine/tween/Tweens.h"

namespace eng {

class SpriteRenderer;
class Graphic;
class Image;

namespace Tweens {

Tween Fade(SpriteRenderer& r, float endAlpha, float duration);
Tween Fade(Graphic& g, float endAlpha, float duration);
Tween Color(SpriteRenderer& r, eng::Color end, float duration);
Tween Color(Graphic& g, eng::Color end, float duration);
Tween FillAmount(Image& img, float end, float duration);

}  // namespace Tweens
}  // namespace eng
