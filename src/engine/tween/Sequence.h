#pragma once
// A handle to a timeline of tweens, intervals and callbacks, made by Tweens::NewSequence().
// Tweens added to it are played by the sequence alone: configure them (ease, delay, loops)
// before adding them, and control the sequence, not them. A sequence is built before it starts
// playing (at the first TweenManager::Update after its creation); adding later is refused.
// On a Yoyo loop the timeline plays backwards; callbacks fire only when it plays forwards.

#include <functional>

#include "engine/tween/Tween.h"
#include "engine/tween/TweenControl.h"

namespace eng {

class Sequence : public TweenControl<Sequence> {
 public:
  Sequence() = default;
  explicit Sequence(TweenId id) : TweenControl(id) {}

  Sequence Append(Tween tween) const;                   // at the current end
  Sequence Join(Tween tween) const;                     // with the last appended or inserted one
  Sequence Insert(float atSeconds, Tween tween) const;  // at a fixed time
  Sequence AppendInterval(float seconds) const;
  Sequence PrependInterval(float seconds) const;  // moves everything later
  Sequence AppendCallback(std::function<void()> fn) const;
  Sequence InsertCallback(float atSeconds, std::function<void()> fn) const;
};

extern template class TweenControl<Sequence>;

}  // namespace eng
