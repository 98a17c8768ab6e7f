#pragma once
// The base of every pop-up. The dialog's root object is a full-screen backdrop; its child "obj"
// is the panel, which rests at x = 0 and slides in from one backdrop width to the right and out
// to one backdrop width to the left. Dialogs override the four hooks:
//   PopBegin   the dialog has just become visible, before its slide
//   PopEnd     the panel is in place (m_fActionTm after PopBegin with the slide)
//   PushBegin  a close was asked for, before anything moves
//   PushEnd    the dialog has just been hidden
// The opening slide runs on the game's clock; the closing one on real time, so a dialog can
// always be dismissed while the game's time scale is 0.

#include <string>

#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"

namespace game {

class PopDlgBase : public eng::Component {
 public:
  eng::Ref<eng::Camera> cameraPop;     // draws the dialog; places the native ad
  eng::Ref<eng::GameObject> transTop;  // the spot at the top of the panel where a native ad goes
  float m_fActionTm = 0.25f;           // each slide's length, in seconds
  bool m_bShow = false;                // from an open request until a close request
  bool m_bMoving = false;              // while a slide runs
  bool m_bShowNativeAd = false;        // PopBegin placed a native ad: skip the second interstitial

  // bShow false closes with the slide; bNow opens without it. Callers pass fDelay 0.
  void ShowPop(bool bShow, float fDelay, bool bNow);
  void HidePop(bool bNow);
  bool IsActive() const { return m_bShow; }
  bool IsMoving() const { return m_bMoving; }
  float GetActionTm() const { return m_fActionTm; }

  // Asks the bridge for a native ad at transTop's height on screen.
  void ShowNativeAd(int nAdType, const std::string& strPageName);
  // transTop's height in window pixels from the bottom edge, as ShowNativeAd sends it; 0 when
  // the dialog has no anchor.
  float NativeAdScreenY() const;

  // The back key while this dialog is the topmost open one. True when the dialog answered it;
  // false lets the registry close the dialog with the slide. By default the key presses the
  // dialog's close button ("btClose") when it has one that takes presses now.
  virtual bool OnBackKey();

  virtual void PopBegin() {}
  virtual void PopEnd() {}
  virtual void PushBegin() {}
  virtual void PushEnd() {}

 private:
  eng::GameObject* Panel();
  float BackdropWidth() const;
  void StopSlide(eng::GameObject* panel);

  eng::Tween tweenSlide;  // the running slide, if any
  bool blWarnedNoPanel = false;
};

}  // namespace game
