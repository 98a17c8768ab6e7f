#pragma once
// Immediate-mode text on top of everything, for developer overlays such as the frame rate:
// call Draw during a frame (from an Update, a coroutine, a hook) and the text shows on that
// frame only. Nothing to create or destroy; a frame without the call shows nothing.
//
// It draws with a built-in 5x7 pixel font (capitals, digits and ASCII punctuation; lower case
// shows as capitals, anything else as a small box) instead of the interface's font engine, so
// it works before any font loads, headless, and while the interface itself is being debugged.
// Glyphs scale by whole pixels to fit the rectangle's height (all lines together) and stop at
// its right edge, on a translucent backdrop.

#include <cstddef>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace eng {

class DebugLabel {
 public:
  static constexpr int kGlyphWidth = 5;
  static constexpr int kGlyphHeight = 7;
  // Label items draw after every camera and the overlay canvas.
  static constexpr int kCameraDepth = (1 << 20) + 1;

  // `rect` is in window pixels, top-left origin. The first call registers the overlay with the
  // render system.
  static void Draw(ScreenRect rect, std::string_view text, Color color = Color::White(),
                   Color background = {0, 0, 0, 0.55f});
  // Appends this frame's labels to `out`: a backdrop item, then a text item labelled with the
  // text. The render system calls it every frame; tests may call it directly.
  static void Collect(DrawList& out);
  // Labels drawn so far this frame.
  static size_t Count();
  // Forgets this frame's labels (tests that restart the engine, and so its frame count).
  static void Clear();
};

}  // namespace eng
