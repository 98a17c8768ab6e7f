#include "engine/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace eng {
namespace ease {
namespace {
constexpr float kPi = std::numbers::pi_v<float>;
}  // namespace

float Linear(float t) { return t; }
float InSine(float t) { return 1 - std::cos(t * kPi / 2); }
float OutSine(float t) { return std::sin(t * kPi / 2); }
float InOutSine(float t) { return -(std::cos(kPi * t) - 1) / 2; }
float InQuad(float t) { return t * t; }
float OutQuad(float t) { return 1 - (1 - t) * (1 - t); }
float InOutQuad(float t) {
  if (t < 0.5f) return 2 * t * t;
  const float u = -2 * t + 2;
  return 1 - u * u / 2;
}
float InCubic(float t) { return t * t * t; }
float OutCubic(float t) {
  const float u = 1 - t;
  return 1 - u * u * u;
}
float InOutCubic(float t) {
  if (t < 0.5f) return 4 * t * t * t;
  const float u = -2 * t + 2;
  return 1 - u * u * u / 2;
}
float InBack(float t, float overshoot) { return (overshoot + 1) * t * t * t - overshoot * t * t; }
float OutBack(float t, float overshoot) {
  const float u = t - 1;
  return 1 + (overshoot + 1) * u * u * u + overshoot * u * u;
}
float InOutBack(float t, float overshoot) {
  const float s = overshoot * 1.525f;
  if (t < 0.5f) {
    const float u = 2 * t;
    return u * u * ((s + 1) * u - s) / 2;
  }
  const float u = 2 * t - 2;
  return (u * u * ((s + 1) * u + s) + 2) / 2;
}
float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}
float OutElastic(float t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  return std::exp2(-10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
}
float SmoothStep(float t) {
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  return t * t * (3 - 2 * t);
}
}  // namespace ease

float EaseValue(Ease e, float t, float overshoot) {
  if (!(t > 0)) return 0;  // also catches NaN
  if (t >= 1) return 1;
  switch (e) {
    case Ease::Linear:
      return ease::Linear(t);
    case Ease::InSine:
      return ease::InSine(t);
    case Ease::OutSine:
      return ease::OutSine(t);
    case Ease::InOutSine:
      return ease::InOutSine(t);
    case Ease::InQuad:
      return ease::InQuad(t);
    case Ease::OutQuad:
      return ease::OutQuad(t);
    case Ease::InOutQuad:
      return ease::InOutQuad(t);
    case Ease::InCubic:
      return ease::InCubic(t);
    case Ease::OutCubic:
      return ease::OutCubic(t);
    case Ease::InOutCubic:
      return ease::InOutCubic(t);
    case Ease::InBack:
      return ease::InBack(t, overshoot);
    case Ease::OutBack:
      return ease::OutBack(t, overshoot);
    case Ease::InOutBack:
      return ease::InOutBack(t, overshoot);
    case Ease::OutBounce:
      return ease::OutBounce(t);
    case Ease::OutElastic:
      return ease::OutElastic(t);
  }
  // Reached only by a value that is none of the enumerators, which then plays as Linear.
  return t;
}

}  // namespace eng
