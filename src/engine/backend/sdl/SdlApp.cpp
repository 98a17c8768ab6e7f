#include "engine/backend/sdl/SdlApp.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "engine/audio/AudioDevice.h"
#include "engine/backend/ScriptPlayer.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/time/Time.h"
#include "engine/ui/TextInput.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace eng {
namespace {

// When the program was loaded (close enough to its launch: statics start before main).
const std::chrono::steady_clock::time_point kLoaded = std::chrono::steady_clock::now();

int ButtonIndex(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      return 3;
  }
}

// The keys the game and the interface's focus use (Escape is the back key, apart).
Key KeyOf(const SDL_Keysym& k) {
  switch (k.sym) {
    case SDLK_TAB:
      return (k.mod & KMOD_SHIFT) ? Key::BackTab : Key::Tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Enter;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    default:
      return Key::Other;
  }
}

struct Loop {
  Engine& engine;
  const SdlAppOptions& options;
  SdlWindow window;
  DrawList list;
  bool quit = false;
  bool minimized = false;
  bool exposed = true;  // the window needs drawing whatever the list says (shown, resized, uncovered)
  float scaleX = 1, scaleY = 1;  // window points to pixels (high-DPI)
  Uint64 lastCounter = 0;

  void MeasureWindow() {
    int pw, ph, ww, wh;
    window.PixelSize(pw, ph);
    window.PointSize(ww, wh);
    scaleX = ww > 0 ? static_cast<float>(pw) / static_cast<float>(ww) : 1.f;
    scaleY = wh > 0 ? static_cast<float>(ph) / static_cast<float>(wh) : 1.f;
    RenderSystem::SetWindowSize(pw, ph);
  }

  Vec2 Pixels(int x, int y) const { return {static_cast<float>(x) * scaleX, static_cast<float>(y) * scaleY}; }

  void PollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT:
          quit = true;
          break;
        case SDL_WINDOWEVENT:
          if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Input::QueueFocus(false);
          if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) Input::QueueFocus(true);
          if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
            Input::QueueFocus(false);
            minimized = true;
          } else if (e.window.event == SDL_WINDOWEVENT_RESTORED ||
                     e.window.event == SDL_WINDOWEVENT_MAXIMIZED || e.window.event == SDL_WINDOWEVENT_SHOWN) {
            // The time spent minimized never reaches the game clock.
            if (minimized) lastCounter = SDL_GetPerformanceCounter();
            minimized = false;
          }
          exposed = true;
          MeasureWindow();
          break;
        case SDL_MOUSEBUTTONDOWN:
          Input::QueuePointer(PointerEvent::Type::Down, Pixels(e.button.x, e.button.y),
                              ButtonIndex(e.button.button));
          break;
        case SDL_MOUSEBUTTONUP:
          Input::QueuePointer(PointerEvent::Type::Up, Pixels(e.button.x, e.button.y),
                              ButtonIndex(e.button.button));
          break;
        case SDL_MOUSEMOTION:
          Input::QueuePointer(PointerEvent::Type::Move, Pixels(e.motion.x, e.motion.y));
          break;
        case SDL_KEYDOWN:
          // Held editing keys repeat, as they do in any text box; the back key does not.
          if (e.key.keysym.sym == SDLK_BACKSPACE) TextInput::QueueBackspace();
          if (e.key.repeat) break;
          if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) TextInput::QueueEnter();
          if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) Input::QueueKey(Key::Back);
          if (const Key k = KeyOf(e.key.keysym); k != Key::Other && !TextInput::wanted()) Input::QueueKey(k);
          break;
        case SDL_TEXTINPUT:
          TextInput::QueueText(e.text.text);
          break;
        default:
          break;
      }
    }
  }

  // Without a display SDL falls back to a driver that draws into memory: the window would run
  // unseen. That is what a script, a screenshot or a driver named in SDL_VIDEODRIVER asks for;
  // otherwise it is a mistake.
  bool ShownSomewhere() const {
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool unseen = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    return !unseen || options.script || !options.screenshotPath.empty() || (asked && *asked);
  }

  int Run() {
    if (!window.Open(options.window)) return 1;
    if (!ShownSomewhere()) {
      std::fprintf(stderr,
                   "tilelink: no display to show the window on (SDL chose its \"%s\" video driver); set DISPLAY "
                   "or WAYLAND_DISPLAY, or run with --headless\n",
                   SDL_GetCurrentVideoDriver());
      return 2;
    }
    AudioDevice::Open();  // no device: one log line, and the game runs silent with the same timing
    struct CloseAudio {
      ~CloseAudio() { AudioDevice::Close(); }
    } closeAudio;
    InputSystem input(engine);
    const int hook = engine.AddHook(Engine::Hook::Render, [this] { RenderSystem::Collect(list); });
    ScriptPlayer* script = options.script;
    const bool vsyncPaced = !script && window.hasVsync();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    lastCounter = SDL_GetPerformanceCounter();
    Uint64 nextFrame = lastCounter;
    const auto period = static_cast<Uint64>(SdlApp::kFrameSeconds * freq);
    int status = 0;
    const char* report = SDL_getenv("TILELINK_FRAME_TIMES");
    int framesToReport = report ? std::atoi(report) : 0;
    MeasureWindow();
    SDL_StopTextInput();  // on only while an input field has focus
    // One frame; false when the loop ends.
    auto frame = [&]() -> bool {
      PollEvents();
      if (quit) return false;
      MeasureWindow();
      const Uint64 now = SDL_GetPerformanceCounter();
      float dt = std::clamp(static_cast<float>(static_cast<double>(now - lastCounter) / freq), 0.f,
                            SdlApp::kMaxFrameSeconds);
      lastCounter = now;
      if (script) dt = static_cast<float>(SdlApp::kFrameSeconds);
      if (minimized) dt = 0;
      if (script && !minimized) script->Pump(Time::unscaledTime() + dt);
      engine.Step(dt);
      if (engine.QuitRequested()) return false;
      if (TextInput::wanted() != (SDL_IsTextInputActive() == SDL_TRUE)) {
        if (TextInput::wanted()) {
          SDL_StartTextInput();
        } else {
          SDL_StopTextInput();
        }
      }
      if (minimized) {
        // Nothing is shown, and vsync no longer slows the loop down.
#ifndef __EMSCRIPTEN__
        SDL_Delay(50);
#endif
        return true;
      }
      // A frame that would draw what the screen already shows is neither drawn nor presented.
      const bool draw = exposed || !window.SameAsDrawn(list);
      const bool screenshot = script && script->Finished() && !options.screenshotPath.empty();
      if (draw || screenshot) window.Draw(list);  // the back buffer is undefined after a Present
      exposed = false;
      if (screenshot) {
        status = window.SavePng(options.screenshotPath) ? 0 : 1;
        return false;
      }
      if (draw) {
        window.Present();
        // TILELINK_FRAME_TIMES=N: the first N frames presented, with their time since launch
        // (the program's start, after the shared libraries are loaded), the processor time the
        // process has used (the libraries' loading included) and the wall clock, from which a
        // script that noted the time before starting the program reads the whole launch.
        if (framesToReport > 0) {
          --framesToReport;
          const double ms =
              std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kLoaded).count();
          timespec cpu{}, wall{};
          clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
          clock_gettime(CLOCK_REALTIME, &wall);
          const auto millis = [](const timespec& t) {
            return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
          };
          std::fprintf(stderr,
                       "tilelink: frame %d presented %.1f ms after launch, %.1f ms processor time, wall clock %.1f ms, "
                       "%zu items\n",
                       window.draws(), ms, millis(cpu), millis(wall), list.items.size());
        }
      }
      if (script && script->QuitRequested()) return false;
#ifndef __EMSCRIPTEN__
      // Vsync paces only frames that are presented; the rest wait here.
      if (!vsyncPaced || !draw) {
        nextFrame += period;
        const Uint64 after = SDL_GetPerformanceCounter();
        if (after < nextFrame) {
          SDL_Delay(static_cast<Uint32>(static_cast<double>(nextFrame - after) * 1000.0 / freq));
        } else if (after - nextFrame > period) {
          nextFrame = after;  // far behind (a slow frame): do not rush to catch up
        }
      } else {
        nextFrame = SDL_GetPerformanceCounter();  // the present waited for the display
      }
#endif
      return true;
    };
#ifdef __EMSCRIPTEN__
    // The browser calls each frame from its animation frames; this never returns, and the
    // loop's state on this stack stays for the life of the page.
    static decltype(frame)* browserFrame = &frame;
    emscripten_set_main_loop(
        [] {
          if (!(*browserFrame)()) emscripten_cancel_main_loop();
        },
        0, 1);
#else
    while (!quit && frame()) {
    }
#endif
    engine.RemoveHook(hook);
    return status;
  }
};

}  // namespace

int SdlApp::Run(Engine& engine, const SdlAppOptions& options) {
  Loop loop{engine, options, {}, {}};
  return loop.Run();
}

}  // namespace eng
