#pragma once
// Pointer and key input for one frame. The backend (window or script) queues raw events; at
// the start of each frame they become this frame's events. The interface's event system sees
// them first and marks those that landed on a widget; the rest reach world objects with a
// collider (tiles), so a tap on a dialog never also taps the board beneath it.

#include <functional>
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

// Back is Escape on the desktop, the back key on phones. The rest come from a keyboard: Tab and
// Shift+Tab (BackTab) move the interface's focus through its buttons, Enter and Space press the
// focused one (else they reach the game, with the arrows).
enum class Key { Back, Other, Tab, BackTab, Enter, Space, Left, Right, Up, Down };

class Input {
 public:
  // Backend side.
  static void QueuePointer(PointerEvent::Type type, Vec2 screen, int button = 0);
  // A tap: a press and its release at one point, both in the next frame, so the object under
  // it is clicked within that frame.
  static void QueueTap(Vec2 screen, int button = 0);
  static void QueueKey(Key key);
  // The window gained (true) or lost (false) the keyboard focus; minimizing loses it too.
  static void QueueFocus(bool focused);
  static void BeginFrame();  // moves the queue into this frame's events and tells of focus changes
  static void Reset();

  // This frame's pointer events, in order; the event system marks consumed ones.
  static std::vector<PointerEvent>& FrameEvents();

  static Vec2 mousePosition();            // last known pointer position, window pixels
  static bool GetMouseButton(int button);  // held
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static bool GetKeyDown(Key key);
  // Takes a key out of this frame's keys, so nothing after the taker sees it (the interface
  // takes the keys it acts on).
  static void UseKey(Key key);
  // Offers each key of a new frame to `taker` before anything else runs in that frame; a key it
  // answers true for is taken: GetKeyDown reports it to no one (a screen above everything takes
  // the back key this way, so the screens beneath never see it). Takers are asked in the order
  // they were added; the id removes one. Takers stay through Reset.
  static int AddKeyTaker(std::function<bool(Key key)> taker);
  static void RemoveKeyTaker(int id);

  // Whether the window has the keyboard focus (true until told otherwise).
  static bool hasFocus();
  // Calls `listener` at the start of the frame after each change of the window's focus; the id
  // removes it. Listeners stay through Reset.
  static int AddFocusListener(std::function<void(bool focused)> listener);
  static void RemoveFocusListener(int id);
};

}  // namespace eng
