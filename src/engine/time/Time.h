#pragma once
// The frame clock. The engine samples it once at the start of each frame; everything that runs
// during the frame reads the same values.

#include <cstdint>

namespace eng {

class Time {
 public:
  static float deltaTime() { return delta_; }              // scaled seconds of this frame
  static float unscaledDeltaTime() { return unscaled_; }   // real seconds of this frame
  static double time() { return time_; }                   // scaled seconds since start
  static double unscaledTime() { return unscaledTime_; }   // real seconds since start
  static int64_t frameCount() { return frames_; }
  static float timeScale() { return scale_; }
  static void SetTimeScale(float s) { scale_ = s < 0 ? 0 : s; }  // 0 pauses scaled time

  // Called by the engine loop only.
  static void BeginFrame(float unscaledSeconds) {
    unscaled_ = unscaledSeconds;
    delta_ = unscaledSeconds * scale_;
    time_ += delta_;
    unscaledTime_ += unscaled_;
    ++frames_;
  }
  static void Reset() {
    delta_ = unscaled_ = 0;
    time_ = unscaledTime_ = 0;
    frames_ = 0;
    scale_ = 1;
  }

 private:
  static inline float delta_ = 0;
  static inline float unscaled_ = 0;
  static inline double time_ = 0;
  static inline double unscaledTime_ = 0;
  static inline int64_t frames_ = 0;
  static inline float scale_ = 1;
};

}  // namespace eng
