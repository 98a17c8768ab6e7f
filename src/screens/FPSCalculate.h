#pragma once
// The frame-rate overlay, a debugging aid: measures the frame rate once a second and draws
// "FPS:" and the last second's rate at the bottom-left corner of the window. It lives for the
// whole run once made (`tilelink --fps` makes it at start; nothing does otherwise).

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace game {

class FPSCalculate : public eng::Component {
 public:
  static constexpr float SpikeThreshold = 50;  // a measured rate below this counts as a spike

  int _spikeCount = 0;        // spikes since the last reset
  float accum = 0;            // sum of instantaneous rates in the current interval
  int frames = 0;             // frames in the current interval
  float timeleft = 0;         // seconds left in the current interval
  float updateInterval = 1;   // seconds in a measuring interval
  float _currentFps = 60;     // rate of the last completed interval
  float _minimumFps = 60;     // lowest interval rate since the last reset
  float _maximumFps = 0;      // highest interval rate since the last reset
  int totalFPSCount = 0;      // completed intervals since the last reset
  float totalFPS = 0;         // sum of their rates
  struct Style {
    bool background = false;
    float fontSize = 30;
  } bb;  // the overlay text's style, made when the component starts

  static FPSCalculate* Instance() { return _instance.Get(); }
  // Makes the overlay when there is none (the engine must be running).
  static void Show();

  // The read-outs for reports, each 0 when outside 0-100.
  float MinimumFps() const;
  float MaximumFps() const;
  int SpikeCount() const;
  float AverageFps() const;
  void Reset();

  // The overlay's text: "FPS:" and the current rate to seven digits ("FPS:60", "FPS:59.5").
  std::string Label() const;

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  static inline eng::Ref<FPSCalculate> _instance;
};

}  // namespace game
