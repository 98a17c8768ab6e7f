#pragma once
// Fits interface panels to the usable area of the screen. On the desktop, and on every screen
// this game knows of, the usable area is the whole game picture, so a fitted panel covers it
// all; a platform that reports an inset area (a phone's notch, rounded corners, a gesture bar)
// hands it over with SetDeviceSafeArea and every panel fitted afterwards keeps out of it.
//
// Rectangles are in screen pixels of the game picture with the origin at its bottom-left
// corner and y up, so anchors are plain fractions of the screen.

#include <optional>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace eng {
class RectTransform;
}

namespace game {

class SafeAreaManager : public eng::Component {
 public:
  eng::Rect mSafeArea{0, 0, 0, 0};  // the safe area when this component started
  eng::Vec2 mSize{0, 0};            // this component's own size as its layout gives it

  static SafeAreaManager* Instance() { return mInstance.Get(); }

  eng::Rect SafeArea() const { return mSafeArea; }
  // The usable area now: the device's inset area when one was reported, else the whole screen.
  static eng::Rect GetSafeArea();
  // The size of the screen in pixels (the game picture; the reference 1080 x 1920 before any
  // window reported its size).
  static eng::Vec2 ScreenSize();
  // Sets the panel's anchors to the safe area's fractions of the screen: (0, 0) and (1, 1) on a
  // screen without insets. A panel's offsets are left as they are.
  static void ApplySafeArea(eng::RectTransform& panel);
  static void ApplySafeArea(eng::GameObject* panel);

  // How far the HUD keeps clear of the screen's top and bottom insets, in this component's units.
  float GetTopOffset() const;
  float GetBottomOffset() const;

  // The platform's inset area in screen pixels (bottom-left origin), or nullopt for none.
  static void SetDeviceSafeArea(std::optional<eng::Rect> area);

  void Start() override;
  void OnDestroy() override;

 private:
  static inline eng::Ref<SafeAreaManager> mInstance;
  static inline std::optional<eng::Rect> deviceArea_;
};

// Stretches its own panel over the safe area when it starts.
class FitPanel : public eng::Component {
 public:
  void Start() override;
};

}  // namespace game
