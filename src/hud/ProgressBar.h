#pragma once
// A fill bar from 0 to 1 (the level clock, the combo bar): set, read, run linearly to a target
// with a per-frame update action and a completion action, paused, resumed and stopped.
//
// A hold stops the bar over everything else: while held, neither a resume nor a new run moves
// it, and letting go plays it again only if its owner's last word was to run (a run or a
// resume, not a pause). So whatever the owner does while a dialog covers it, the bar comes back
// exactly as the owner left it, having lost no time.

#include <functional>

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

namespace game {

enum class ProgressBarState { None = 0, Start = 1, Pause = 2, End = 3 };

class ProgressBar : public eng::Component {
 public:
  using Action = std::function<void()>;

  float _Value = 1;                    // the fill Init applies
  eng::Ref<eng::Image> _CurrentImage;  // the fill image on the same object, found at start
  ProgressBarState m_state = ProgressBarState::None;
  Action m_actionComplete, m_actionUpdate;

  void Init() { SetValue(_Value); }
  void Run(float flEndValue, float flTime, Action actionComplete, Action actionUpdate);
  // Held within 0..1. A running run keeps running from the new value.
  void SetValue(float flValue);
  float GetValue() const { return flFill; }
  void Awake() override;
  void Pause();
  void Resume();
  void Hold(bool blHold);
  bool IsHeld() const { return blHeld; }
  // Stops the bar's tweens without their completion action.
  void SkillAll();

  void Start() override;

 private:
  void SetFill(float flValue);
  void StartTween(float flTime, int run);

  float flFill = 1;       // kept here too, so a bar without an image still runs
  float flEnd = 0;        // the target of the current run
  eng::Tween tween;       // the current run
  int nRun = 0;           // runs started, so a completion knows whether it was replaced
  bool blWanted = false;  // the owner's last call asked it to run
  bool blHeld = false;
};

}  // namespace game
