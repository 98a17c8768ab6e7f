#pragma once
// Turns the scene into a DrawList each frame. For each camera in order of depth, every active
// sprite renderer and particle burst on a layer the camera draws becomes screen quads; then the
// sources added with AddSource (the interface canvas) append their own items; then the list is
// sorted by camera depth, layer, order and creation. Backends call Collect from their render
// hook: the window presents the list, the headless RecordingRenderer keeps it for tests.
//
// The window is letterboxed: the game always sees a 9:16 rectangle (Viewport().game) centred in
// the window, with bars outside it. Cameras project into it, and the canvas scales its 1080x1920
// reference layout into it.

#include <cstdint>
#include <functional>

#include "engine/render/DrawList.h"

namespace eng {

struct ScreenViewport {
  int width = 0, height = 0;  // the window in pixels
  ScreenRect game;            // the 9:16 game rectangle inside it, whole pixels
  // Pixels per reference-canvas unit (game.h / 1920).
  float canvasScale() const;
  // A point of the 1080x1920 reference canvas (origin top-left) in window pixels, and back.
  Vec2 CanvasToScreen(Vec2 canvas) const;
  Vec2 ScreenToCanvas(Vec2 screen) const;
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
  // The letterboxed 9:16 rectangle centred in a window of this size.
  static ScreenRect Letterbox(int width, int height);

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
