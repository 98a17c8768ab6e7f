#pragma once
// The headless backend: the engine's frame function stepped with a fixed duration and no
// window. Tests and `tilelink --headless` run on it.

#include "engine/Engine.h"

namespace eng {

class HeadlessBackend {
 public:
  explicit HeadlessBackend(Engine& engine, float frameSeconds = 1.f / 60.f)
      : engine_(engine), frame_(frameSeconds) {}

  float frameSeconds() const { return frame_; }
  void StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) engine_.Step(frame_);
  }
  // Steps whole frames until at least `seconds` of real time has passed.
  void StepSeconds(float seconds) {
    const int frames = static_cast<int>(seconds / frame_ + 0.5f);
    StepFrames(frames < 1 && seconds > 0 ? 1 : frames);
  }

 private:
  Engine& engine_;
  float frame_;
};

}  // namespace eng
