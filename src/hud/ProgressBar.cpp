#include "hud/ProgressBar.h"

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace game {

void ProgressBar::Awake() {
  // Found as soon as the bar exists, so a value set before the first frame already shows.
  _CurrentImage = GetComponent<eng::Image>();
}

void ProgressBar::Start() {
  _CurrentImage = GetComponent<eng::Image>();
  m_state = ProgressBarState::None;
  m_actionComplete = nullptr;
  m_actionUpdate = nullptr;
}

void ProgressBar::SetFill(float flValue) {
  flFill = eng::Clamp01(flValue);
  if (eng::Image* image = _CurrentImage.Get()) image->fillAmount = flFill;
}

void ProgressBar::SetValue(float flValue) {
  SetFill(flValue);
  if (!tween.IsActive()) return;
  // The running run goes on from the new value to its own end in the time it had left.
  const float left = tween.Duration() - tween.Elapsed();
  const bool paused = !tween.IsPlaying();
  tween.Kill(false);
  StartTween(left > 0 ? left : 0, nRun);
  if (paused) tween.Pause();
}

void ProgressBar::Run(float flEndValue, float flTime, Action actionComplete, Action actionUpdate) {
  eng::TweenManager::Instance().KillTarget(Id(), false);
  m_actionComplete = std::move(actionComplete);
  m_actionUpdate = std::move(actionUpdate);
  flEnd = flEndValue;
  StartTween(flTime, ++nRun);
  blWanted = true;
  if (blHeld) tween.Pause();
}

void ProgressBar::StartTween(float flTime, int run) {
  const eng::Ref<ProgressBar> self = this;
  // The actions are copied into the tween, so a later run that replaces them cannot change what
  // this run calls.
  Action onUpdate = m_actionUpdate, onComplete = m_actionComplete;
  tween = eng::Tweens::To([self] { return self ? self->flFill : 0.f; },
                          [self](float v) {
                            if (self) self->SetFill(v);
                          },
                          flEnd, flTime)
              .SetEase(eng::Ease::Linear)
              .SetTarget(Id())
              .OnUpdate([onUpdate] {
                if (onUpdate) onUpdate();
              })
              .OnComplete([self, onComplete, run] {
                if (onComplete) onComplete();
                // A completion action that started a new run keeps it.
                if (self && self->nRun == run) eng::TweenManager::Instance().KillTarget(self->Id(), false);
              });
}

void ProgressBar::Pause() {
  blWanted = false;
  eng::TweenManager::Instance().PauseTarget(Id());
}

void ProgressBar::Resume() {
  blWanted = true;
  if (!blHeld) eng::TweenManager::Instance().PlayTarget(Id());
}

void ProgressBar::Hold(bool blHold) {
  if (blHeld == blHold) return;
  blHeld = blHold;
  if (blHeld)
    eng::TweenManager::Instance().PauseTarget(Id());
  else if (blWanted)
    eng::TweenManager::Instance().PlayTarget(Id());
}

void ProgressBar::SkillAll() {
  blWanted = false;
  eng::TweenManager::Instance().KillTarget(Id(), false);
}

}  // namespace game
