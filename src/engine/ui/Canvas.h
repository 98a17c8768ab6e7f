#pragma once
// The root of an interface: a screen overlay laid out at a reference resolution of 1080 x 1920
// and scaled to the window by its shorter side as seen from 9:16 (window pixels per unit = the
// smaller of width / 1080 and height / 1920), so a taller window gives a taller canvas and a
// wider one a wider canvas; anchors spread the layout over it. It draws above every camera, on the "UI" sorting layer. Several canvases may be
// active; a higher sortingOrder draws on top (a dialog canvas above the HUD), equal orders in
// creation order. Inside one canvas, children draw above their parent and later siblings above
// earlier ones. A canvas nested in another belongs to it unless overrideSorting is set.
//
// Coordinates: canvas space is in reference units with the origin at the canvas's bottom-left
// corner and y up (anchoredPosition reads the same way); window (screen) pixels have the origin
// at the window's top-left and y down (as Input and the DrawList use).
//
// The interface hooks itself into the engine when the first canvas wakes (the event system in
// the Ui step, drawing as a RenderSystem source) and unhooks when the last canvas is destroyed.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Component.h"

namespace eng {

class Camera;
class GameObject;

class Canvas : public Component {
 public:
  Canvas();
  ~Canvas() override;

  int sortingOrder = 0;
  bool overrideSorting = false;  // for a nested canvas: draw on its own with its own sortingOrder
  std::string sortingLayerName = "UI";

  void Awake() override;
  void OnDestroy() override;

  static constexpr float kReferenceWidth = 1080;
  static constexpr float kReferenceHeight = 1920;

  // Window pixels per canvas unit, and the canvas size in units, for the window as it is now.
  static float scaleFactor();
  static Vec2 canvasSize();

  // Whether this canvas draws on its own (a root canvas, or nested with overrideSorting).
  bool drawsOnItsOwn() const;
  // The canvas this one belongs to (itself when it draws on its own).
  Canvas* rootCanvas();
  uint64_t sequence() const { return sequence_; }

  // Appends this canvas's items (not those of nested canvases drawing on their own) for a
  // window whose game rectangle is `game`.
  void Collect(DrawList& out, const ScreenRect& game);
  // Every active canvas, lowest sortingOrder first. The render source calls this each frame.
  static void CollectAll(DrawList& out, const ScreenRect& game);

  // Projections. Screen: window pixels, origin top-left. Canvas: reference units, origin
  // bottom-left, y up. Without a game rectangle they use the window as it is now.
  static Vec2 ScreenToCanvasPoint(Vec2 screen);
  static Vec2 ScreenToCanvasPoint(Vec2 screen, const ScreenRect& game);
  static Vec2 CanvasToScreenPoint(Vec2 canvas);
  static Vec2 CanvasToScreenPoint(Vec2 canvas, const ScreenRect& game);
  // A world point seen by a camera, as a canvas point (a coin flying from a tile to the HUD),
  // and back onto the world plane.
  static Vec2 WorldToCanvasPoint(const Camera& camera, Vec3 world);
  static Vec2 WorldToCanvasPoint(const Camera& camera, Vec3 world, const ScreenRect& game);
  static Vec3 CanvasToWorldPoint(const Camera& camera, Vec2 canvas);

  // Every canvas that has woken and is not destroyed, in creation order.
  static const std::vector<Canvas*>& All();
  // The canvases that draw on their own and are active, in drawing order (lowest first). The
  // vector is reused by the next call.
  static const std::vector<Canvas*>& DrawingOrder();

 private:
  uint64_t sequence_;
  bool registered_ = false;
};

// Fades and switches off the interaction of everything below its object.
class CanvasGroup : public Component {
 public:
  float alpha = 1;             // multiplies the alpha of every graphic below
  bool interactable = true;    // off: buttons and fields below ignore presses (and look disabled)
  bool blocksRaycasts = true;  // off: graphics below are not hit, so presses fall through
  bool ignoreParentGroups = false;
};

// Clips the drawing and the hits of everything below its object to its rect (axis aligned:
// rotation is not followed).
class RectMask2D : public Component {};

}  // namespace eng
