#pragma once
// The screen fit of the game scene. A panel of the HUD holds two markers at the corners of the
// free area the board may fill: "Panel/objLeft" at its lower-left and "Panel/objRight" at its
// upper-right corner, the panel itself fitted to the safe area. Once the board knows its extent
// (BoardData::GetPlacedBoardRect), FitScreen sets both cameras' orthographic size and centre so
// that the board, whatever its extent, fills the free area less kMargin on every side, centred
// in it: small boards grow, large ones shrink, and the full 11 x 12 board never touches the HUD.
//
// All of this is worked out in canvas units. The game fills the window: the canvas is 1080 x 1920
// in a 9:16 window, 1080 wide and taller in a taller one, 1920 high and wider in a wider one, and
// the cameras scale with it. The panel stretches over the whole canvas, so on a tall phone the
// free area grows and the board with it, and tap points stay canvas points (origin top-left).

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace eng {
class Camera;
class GameObject;
}  // namespace eng

namespace game {

class GameWH : public eng::Component {
 public:
  eng::Ref<eng::Camera> gameCamera;    // draws the board
  eng::Ref<eng::Camera> effectCamera;  // draws effects over the board; keeps the same view
  eng::Ref<eng::GameObject> objPanel;  // holds the two markers; fitted to the safe area
  float flWidth = 0;                   // the free area in world units, for the cameras as they are
  float flHeight = 0;
  eng::Ref<eng::GameObject> objBackdrop;  // a 9:16 picture kept covering the cameras' whole view

  // Canvas units kept free between the board's extent and each edge of the free area.
  static constexpr float kMargin = 24;
  // Where the markers sit in the safe area, in canvas units: clear of the HUD's texts and bars
  // along the top and of the prop buttons along the bottom.
  static constexpr float kHudTop = 215;
  static constexpr float kHudBottom = 240;
  static constexpr float kSide = 12;
  // The size the cameras have before a board is fitted (the canvas at 100 pixels per unit).
  static constexpr float kStartSize = 9.6f;

  static GameWH* Instance() { return _instance.Get(); }

  void Awake() override;
  void Start() override;
  // A window that changes shape after the fit (a resized desktop window) is fitted again.
  void LateUpdate() override;

  // Fits both cameras to the level record's board extent; nothing changes for an empty extent.
  void FitScreen();
  float GetWidth() const { return flWidth; }
  float GetHeight() const { return flHeight; }

  // The free area between the markers in canvas units (origin bottom-left, y up).
  eng::Rect FreeArea();

  // The cameras' orthographic size and centre that put `board` (world units) in the middle of
  // `freeArea` (canvas units) at the largest scale that keeps `margin` free on every side, in a
  // canvas of size `canvas`.
  struct CameraFit {
    float size = kStartSize;
    eng::Vec2 eye{};
  };
  static CameraFit Fit(const eng::Rect& board, const eng::Rect& freeArea, float margin = kMargin,
                       eng::Vec2 canvas = {1080, 1920});

  // A world point as the game camera shows it, in the canvas with the origin at the top-left
  // corner: the position a --script taps.
  static eng::Vec2 TapPoint(eng::Vec3 world);

 private:
  void Measure();

  bool fitted_ = false;
  eng::Vec2 fittedCanvas_{};

  static inline eng::Ref<GameWH> _instance;
};

}  // namespace game
