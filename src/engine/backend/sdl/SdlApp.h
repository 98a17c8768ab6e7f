#pragma once
// The desktop program's loop: opens the window, turns SDL events into Input, steps the engine
// once per frame and presents what the render system collected. Frames last as long as they
// really took (performance counter, at most 0.1 s), paced to 60 per second by vsync or by
// waiting. While minimized the game clock stands still. With a script the frames are a fixed
// 1/60 s, so a scripted run (and its screenshot) is the same on every machine.

#include <string>

#include "engine/Engine.h"
#include "engine/backend/sdl/SdlWindow.h"

namespace eng {

class ScriptPlayer;

struct SdlAppOptions {
  SdlWindowOptions window;
  ScriptPlayer* script = nullptr;  // optional; owned by the caller
  std::string screenshotPath;      // saved when the script ends, then the loop stops
};

class SdlApp {
 public:
  static constexpr float kMaxFrameSeconds = 0.1f;
  static constexpr double kFrameSeconds = 1.0 / 60.0;

  // Runs until the window closes, the game quits, or a scripted screenshot is taken. Returns
  // the process exit status: 0; 1 when the window cannot open or the screenshot fails; 2, with
  // one line on standard error, when there is no display to show the window on and neither a
  // script, a screenshot nor a video driver (SDL_VIDEODRIVER) asks for an unseen window.
  static int Run(Engine& engine, const SdlAppOptions& options);
};

}  // namespace eng
