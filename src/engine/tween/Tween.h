#pragma once
// A handle to one tween of a value. Make tweens with the factories in engine/tween/Tweens.h.

#include "engine/tween/Ease.h"
#include "engine/tween/TweenControl.h"

namespace eng {

class Tween : public TweenControl<Tween> {
 public:
  Tween() = default;
  explicit Tween(TweenId id) : TweenControl(id) {}

  // The default ease is OutQuad. `overshoot` shapes the Back eases.
  Tween SetEase(Ease ease, float overshoot = kBackOvershoot) const;
  // Plays from the given end value back to the current one; the value jumps to the given end
  // at once. Only before the tween has started, and not for paths or shakes.
  Tween From() const;
  // The end value (path points) is an offset from the start value.
  Tween SetRelative(bool relative = true) const;
  // Rounds in-between values to whole numbers; the end value is still set exactly.
  Tween SetSnapping(bool snapping = true) const;
};

extern template class TweenControl<Tween>;

}  // namespace eng
