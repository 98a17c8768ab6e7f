#pragma once
// Turns the scene into a DrawList each frame. For each camera in order of depth, every active
// sprite renderer and particle burst on a layer the camera draws becomes screen quads; then the
// sources added with AddSource (the interface canvas) append their own items; then the list is
// sorted by camera depth, layer, order and creation. Backends call Collect from their render
// hook: the window presents the list, the headless RecordingRenderer keeps it for tests.
//
// The game fills the whole window (Viewport().game). The canvas keeps the 1080x1920 reference
// layout's scale along the window's shorter side, as seen from a 9:16 shape: a taller window
// gives a canvas 1080 wide and more than 1920 high, a wider one a canvas 1920 high and more than
// 1080 wide. Cameras scale with the canvas, so an orthographic size still spans 1920 canvas units.

#include <cstdint>
#include <functional>

#include "engine/render/DrawList.h"

namespace eng {

struct ScreenViewport {
  int width = 0, height = 0;  // the window in pixels
  ScreenRect game;            // the rectangle the game draws into: the whole window
  // Pixels per canvas unit (RenderSystem::CanvasScale of game).
  float canvasScale() const;
  // A point of the canvas (origin top-left) in window pixels, and back.
  Vec2 CanvasToScreen(Vec2 canvas) const;
  Vec2 ScreenToCanvas(Vec2 screen) const;
  // The canvas in units: 1080 x 1920 for a 9:16 window, longer along a longer side.
  Vec2 CanvasSize() const;
};

class RenderSystem {
 public:
  static constexpr float kReferenceWidth = 1080;
  static constexpr float kReferenceHeight = 1920;
  static constexpr float kAspect = kReferenceWidth / kReferenceHeight;
  // Camera depth for items that draw above every camera (an overlay canvas).
  static constexpr int kOverlayDepth = 1 << 20;

  // The backend tells the window's size in pixels (not in screen points on high-DPI).
  static void SetWindowSize(int width, int height);
  static const ScreenViewport& Viewport();
  // The largest 9:16 rectangle centred in a window of this size.
  static ScreenRect Letterbox(int width, int height);
  // Pixels per canvas unit in this game rectangle: the smaller of w / 1080 and h / 1920.
  static float CanvasScale(const ScreenRect& game);

  using Source = std::function<void(DrawList&)>;
  // Sources run in the order added, after the world's items, every frame; ids start at 1.
  static int AddSource(Source source);
  static void RemoveSource(int id);

  // Clears `out` and fills it with this frame's items in drawing order.
  static void Collect(DrawList& out);

  // Creation order shared by renderers, bursts, cameras, colliders and widgets.
  static uint64_t NextSequence();
};

}  // namespace eng
