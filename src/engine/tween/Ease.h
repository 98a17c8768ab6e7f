#pragma once
// Easing curves: each maps a tween's time fraction t in [0, 1] to how far along its value is
// (0 at the start, 1 at the end). Back and Elastic curves leave [0, 1] on the way, so values
// overshoot their end and settle back onto it.

#include <cstdint>

namespace eng {

enum class Ease : uint8_t {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InBack,
  OutBack,
  InOutBack,
  OutBounce,
  OutElastic,
};

// How far Back curves swing past their ends: 1.70158 overshoots by about 10%.
inline constexpr float kBackOvershoot = 1.70158f;

// The curve's value at t. t is clamped to [0, 1], and the ends are exact (0 -> 0, 1 -> 1) so
// a tween lands precisely on its end value. `overshoot` is used by the Back curves only.
float EaseValue(Ease ease, float t, float overshoot = kBackOvershoot);

namespace ease {
float Linear(float t);
float InSine(float t);
float OutSine(float t);
float InOutSine(float t);
float InQuad(float t);
float OutQuad(float t);
float InOutQuad(float t);
float InCubic(float t);
float OutCubic(float t);
float InOutCubic(float t);
float InBack(float t, float overshoot = kBackOvershoot);
float OutBack(float t, float overshoot = kBackOvershoot);
float InOutBack(float t, float overshoot = kBackOvershoot);
float OutBounce(float t);
float OutElastic(float t);
// 3t^2 - 2t^3 with t clamped to [0, 1]: the gentle start and stop of a fade or a glide.
float SmoothStep(float t);
}  // namespace ease

}  // namespace eng
