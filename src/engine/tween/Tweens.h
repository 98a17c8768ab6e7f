#pragma once
// Factories for tweens and sequences. Each tween reads and writes its value through a getter
// and a setter, so it works on any property without knowing its owner:
//   Tweens::To([t] { return t->position(); }, [t](Vec3 v) { t->SetPosition(v); }, end, 0.3f)
//       .SetEase(Ease::OutBack).SetTarget(owner.Id());
// Give a tween the target object whose memory its getter and setter touch: once that object is
// destroyed the tween dies without calling them again.
//
// Every tween is owned and played by TweenManager::Instance(). A factory given an empty getter
// or setter logs a line and returns a handle that does nothing; a negative duration becomes 0.

#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace eng {

class Random;

enum class PathTiming : uint8_t {
  Total,     // the duration covers the whole path, at an even speed along its length
  PerPoint,  // the duration is per segment, whatever its length
};

namespace Tweens {

Tween To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
Tween To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 end, float duration);
Tween To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 end, float duration);
Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration);

// Tweens only the alpha of a colour; the other channels are read fresh on each step.
Tween Fade(std::function<Color()> getter, std::function<void(Color)> setter, float endAlpha, float duration);

// Moves along straight segments from the current value through each point in turn. The ease
// applies to the whole path; the tween ends exactly on the last point.
Tween ToPath(std::function<Vec3()> getter, std::function<void(Vec3)> setter, const std::vector<Vec3>& points,
             float duration, PathTiming timing = PathTiming::Total);
Tween ToPath(std::function<Vec2()> getter, std::function<void(Vec2)> setter, const std::vector<Vec2>& points,
             float duration, PathTiming timing = PathTiming::Total);

// Jolts the value around where it was when the shake started and ends back there exactly.
// strength: the largest offset (a float shakes x and y only); vibrato: jolts per second;
// randomness: how far, in degrees (0..180), each jolt's direction strays from straight back;
// snapping: whole numbers in between; fadeOut: jolts shrink to nothing by the end. The ease
// shapes each jolt. The jolts are drawn when the shake is made, from `random` or, when null,
// Random::Global().
Tween Shake(std::function<Vec3()> getter, std::function<void(Vec3)> setter, float duration,
            float strength = 1, int vibrato = 10, float randomness = 90, bool snapping = false,
            bool fadeOut = true, Random* random = nullptr);
Tween Shake(std::function<Vec3()> getter, std::function<void(Vec3)> setter, float duration, Vec3 strength,
            int vibrato = 10, float randomness = 90, bool snapping = false, bool fadeOut = true,
            Random* random = nullptr);

// Runs `fn` once after `seconds` (as its OnComplete).
Tween DelayedCall(float seconds, std::function<void()> fn);

Sequence NewSequence();

}  // namespace Tweens
}  // namespace eng
