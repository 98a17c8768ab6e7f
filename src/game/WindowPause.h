#pragma once
// A window that loses the keyboard focus, or is minimized, never costs the player play time.
// During play the game pauses itself as the pause button does: the tiles turn face-down and the
// pause dialog opens, staying open when the window comes back (when the scene has no pause
// dialog, the board pauses through the same path and resumes with the focus). Anywhere else
// (the countdown, a dialog, a menu) the engine's scaled clock is held at 0 until the focus
// returns. One per scene; it hears the engine's focus listeners.

#include "board/Board.h"
#include "engine/scene/Component.h"

namespace game {

class WindowPause : public eng::Component {
 public:
  void Awake() override;
  void OnDestroy() override;

  void OnFocus(bool focused);
  // Whether the scaled clock is being held for a window without the focus.
  static bool ClockHeld() { return blHeld; }

 private:
  static void HoldClock();
  static void ReleaseClock();

  int nListener = 0;
  eng::Ref<Board> pausedBoard;  // paused here without a dialog; resumed with the focus
  static inline bool blHeld = false;
  static inline float flHeldScale = 1;
};

// Adds the window pause to a scene under construction.
void BuildWindowPause();

}  // namespace game
