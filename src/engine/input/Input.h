#pragma once
// Pointer and key input for one frame. The backend (window or script) queues raw events; at
// the start of each frame they become this frame's events. The interface's event system sees
// them first and marks those that landed on a widget; the rest reach world objects with a
// collider (tiles), so a tap on a dialog never also taps the board beneath it.

#include <vector>

#include "engine/core/Math.h"

namespace eng {

struct PointerEvent {
  enum class Type { Down, Up, Move };
  Type type = Type::Move;
  Vec2 screen;            // window pixels, origin top-left
  int button = 0;         // 0 left / touch
  bool consumed = false;  // taken by the interface
};

enum class Key { Back, Other };

class Input {
 public:
  // Backend side.
  static void QueuePointer(PointerEvent::Type type, Vec2 screen, int button = 0);
  static void QueueKey(Key key);
  static void BeginFrame();  // moves the queue into this frame's events
  static void Reset();

  // This frame's pointer events, in order; the event system marks consumed ones.
  static std::vector<PointerEvent>& FrameEvents();

  static Vec2 mousePosition();            // last known pointer position, window pixels
  static bool GetMouseButton(int button);  // held
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static bool GetKeyDown(Key key);        // Back is Escape on the desktop, the back key on phones
};

}  // namespace eng
