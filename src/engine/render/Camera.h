#pragma once
// An orthographic camera. It looks down at the xy plane from its transform's position (its
// rotation is ignored) and shows orthographicSize world units above and below its centre,
// projected into the letterboxed 9:16 game rectangle of the window. Cameras draw in order of
// depth, each only the sorting layers in its list. The game scene has two: "Main Camera"
// (depth 0, "Game") and "UI Camera" (depth 1, "UI").

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Component.h"

namespace eng {

class Camera : public Component {
 public:
  Camera();
  ~Camera() override;

  float orthographicSize = 5;               // half the view height in world units
  int depth = 0;                            // lower draws first
  std::vector<std::string> layers{"Game"};  // the sorting layers this camera draws
  enum class Clear { SolidColor, Nothing };
  Clear clearFlags = Clear::SolidColor;  // the lowest-depth solid camera fills the game rectangle
  Color backgroundColor{0.08f, 0.09f, 0.12f, 1};

  // The sorting layers of `layers` as a bit set (SortingLayers::Bit).
  uint32_t layerMask() const;
  bool DrawsLayer(int layerIndex) const { return (layerMask() & (1u << (layerIndex & 31))) != 0; }
  uint64_t sequence() const { return sequence_; }

  // World point to window pixels (origin top-left, y down) and back (z of the result is 0),
  // for the window as it is now (RenderSystem::Viewport).
  Vec2 WorldToScreenPoint(Vec3 world) const;
  Vec3 ScreenToWorldPoint(Vec2 screen) const;
  // The same for a given game rectangle.
  Vec2 WorldToScreenPoint(Vec3 world, const ScreenRect& game) const;
  Vec3 ScreenToWorldPoint(Vec2 screen, const ScreenRect& game) const;
  // Screen pixels per world unit in that rectangle.
  float PixelsPerUnit(const ScreenRect& game) const;
  // The world rectangle the camera shows (for a 9:16 view).
  Rect WorldView() const;

  // The enabled camera on an active object named "Main Camera", else the enabled one of lowest
  // depth; nullptr when there is none.
  static Camera* main();
  // Every live camera, in no particular order.
  static const std::vector<Camera*>& All();

 private:
  uint64_t sequence_;
  size_t slot_;
  mutable std::vector<std::string> cachedNames_;
  mutable uint32_t cachedMask_ = 1;
};

// Adds the game's two cameras as roots of the scene being built: "Main Camera" (depth 0,
// draws "Game", fills the background) and "UI Camera" (depth 1, draws "UI", clears nothing).
// The default size shows the 1080x1920 reference canvas at 100 pixels per unit.
struct StandardCameras {
  Camera* main;
  Camera* ui;
};
StandardCameras CreateStandardCameras(float orthographicSize = 9.6f);

}  // namespace eng
