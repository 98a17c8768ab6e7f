#pragma once
// What tweens and sequences share: timing, loops, callbacks, target and playback control. The
// handles are small values; every call on one whose tween has ended does nothing (queries read
// as "not active"), so keeping a handle past the end is safe. Setters return the handle by value
// so calls chain: Tweens::To(...).SetEase(Ease::OutBack).SetDelay(0.2f).OnComplete(...).

#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/scene/Object.h"
#include "engine/tween/TweenId.h"

namespace eng {

enum class LoopType : uint8_t {
  Restart,      // each loop plays from the start value again
  Yoyo,         // every other loop plays backwards
  Incremental,  // each loop continues from where the last ended (tweens only; sequences restart)
};

template <class Self>
class TweenControl {
 public:
  TweenId Id() const { return id_; }

  // Seconds to wait before playing. The start value is read when the delay is over.
  Self SetDelay(float seconds) const;
  // `count` plays in all; -1 loops until killed.
  Self SetLoops(int count, LoopType type = LoopType::Restart) const;
  // true: advance by real time, so it keeps playing while the time scale is 0.
  Self SetUpdate(bool unscaled) const;
  Self OnUpdate(std::function<void()> fn) const;  // after each step, once the delay is over
  // Once, when it plays to its end or is killed with complete; it has already ended by then.
  Self OnComplete(std::function<void()> fn) const;
  // While set, the tween dies silently, without touching its value again, once the target has
  // been destroyed; TweenManager::KillTarget/PauseTarget/PlayTarget find it by this target.
  Self SetTarget(ObjectId target) const;
  Self SetId(int id) const;
  Self SetId(std::string_view id) const;

  Self Pause() const;
  Self Play() const;
  Self Resume() const { return Play(); }
  // complete: jump to the end value first and run OnComplete.
  void Kill(bool complete = false) const;
  void Complete() const { Kill(true); }

  bool IsActive() const;   // not yet ended or killed
  bool IsPlaying() const;  // active and not paused
  // Seconds played, delay excluded; without loops: within the current loop.
  float Elapsed(bool includeLoops = true) const;
  // Without delay; with loops it is infinite for a tween that loops forever.
  float Duration(bool includeLoops = true) const;
  ObjectId Target() const;

 protected:
  TweenControl() = default;
  explicit TweenControl(TweenId id) : id_(id) {}

  TweenId id_;
};

}  // namespace eng
