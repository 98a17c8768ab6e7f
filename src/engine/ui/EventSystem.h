#pragma once
// Routes this frame's pointer events to the interface, in the engine's Ui step (before the
// world sees them). A press lands on the topmost graphic under it that is a raycast target
// (by canvas order, then drawing order) and goes to the nearest pointer handler at or above it;
// every event of a press that started on the interface (and any press or release over a
// raycast target) is marked consumed, so the board beneath never hears it. Moving a held
// press beyond dragThreshold canvas units starts a drag on the nearest handler that takes drags
// (a ScrollRect), which cancels the click. Handlers are held by Ref between events, so a click
// that destroys its own button or loads a scene is safe.
//
// After the pointer, the keyboard text queued in TextInput goes to the focused InputField.
// The canvas installs the hook; tests step frames as the game does.

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"

namespace eng {

class Button;

class Graphic;
class InputField;

class EventSystem {
 public:
  static inline float dragThreshold = 10;  // canvas units

  // One frame's routing (the Ui hook).
  static void Process();

  // The topmost raycast-target graphic under a window point, or nullptr.
  static Graphic* Raycast(Vec2 screen);
  static bool IsPointerOverUi(Vec2 screen) { return Raycast(screen) != nullptr; }
  static bool IsPointerOverUi();  // at the last known pointer position

  // The object the current press landed on (while held), and whether it is dragging.
  static GameObject* pressedObject();
  static bool dragging();

  // Keyboard navigation: Tab (Shift+Tab) moves a focus through the buttons that can be
  // pressed now, in reading order (rows top to bottom, then left to right); a button under
  // another widget (a dialog above it) is skipped. Enter or Space presses the focused button.
  // The interface takes these keys (Input::UseKey); with no button focused, Enter and Space
  // go on to the game, as the arrow keys always do.
  static Button* focusedButton();
  static void SetFocusedButton(Button* button);

  static InputField* focused();
  // Moves keyboard focus (nullptr: none); the field losing it gets its end-of-edit.
  static void SetFocus(InputField* field);

  // Forgets the press in progress and the focus (the last canvas is gone).
  static void Reset();
};

}  // namespace eng
