#include "screens/FPSCalculate.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/render/RenderSystem.h"
#include "engine/scene/Template.h"
#include "engine/time/Time.h"
#include "engine/ui/DebugLabel.h"

namespace game {
namespace {

float InRange(float v) { return v < 0 || v > 100 ? 0 : v; }

}  // namespace

float FPSCalculate::MinimumFps() const { return InRange(_minimumFps); }
float FPSCalculate::MaximumFps() const { return InRange(_maximumFps); }
int FPSCalculate::SpikeCount() const { return _spikeCount < 0 || _spikeCount > 100 ? 0 : _spikeCount; }
float FPSCalculate::AverageFps() const {
  if (totalFPS == 0) return 0;
  return InRange(totalFPS / static_cast<float>(totalFPSCount));
}

void FPSCalculate::Reset() {
  _spikeCount = 0;
  totalFPSCount = 0;
  totalFPS = 0;
  _currentFps = 60;
  _minimumFps = 99999;
}

std::string FPSCalculate::Label() const {
  // Seven significant digits, trailing zeros dropped: a float's usual text form.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(_currentFps));
  return std::string("FPS:") + buf;
}

void FPSCalculate::Show() {
  if (!Instance())
    eng::Instantiate({"FPSCalculate", [](eng::GameObject& go) { go.AddComponent<FPSCalculate>(); }});
}

void FPSCalculate::Awake() { eng::ClaimSingleton(_instance, this, true); }

void FPSCalculate::Start() { bb = {.background = false, .fontSize = 30}; }

void FPSCalculate::Update() {
  if (_instance.Get() != this) return;  // a later copy, on its way out
  if (eng::Time::timeScale() == 0) {
    Reset();
  } else if (const float dt = eng::Time::deltaTime(); dt > 0) {
    timeleft -= dt;
    accum += eng::Time::timeScale() / dt;
    ++frames;
    if (timeleft <= 0) {
      _currentFps = accum / static_cast<float>(frames);
      ++totalFPSCount;
      totalFPS += _currentFps;
      _minimumFps = std::min(_minimumFps, _currentFps);
      _maximumFps = std::max(_maximumFps, _currentFps);
      if (_currentFps < SpikeThreshold) ++_spikeCount;
      accum = 0;
      frames = 0;
      timeleft = updateInterval;
      if (totalFPSCount > 3600 || totalFPS > 9999999) Reset();
    }
  }
  // Drawn every frame, also while paused: window pixels, top-left origin; the text is as high as
  // the style's font, at the top of the 50-pixel band along the bottom edge.
  const eng::ScreenViewport& v = eng::RenderSystem::Viewport();
  eng::DebugLabel::Draw({10, static_cast<float>(v.height) - 50, 240, bb.fontSize}, Label(), eng::Color::White(),
                        bb.background ? eng::Color{0, 0, 0, 0.55f} : eng::Color{0, 0, 0, 0});
}

}  // namespace game
