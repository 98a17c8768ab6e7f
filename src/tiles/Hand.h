#pragma once
// The tutorial's pointing hand: put at a place, it bobs up by 0.3 and back, 0.6 s each way, for
// as long as it stays there. The object sits at the place it is given; its picture (the child
// "spHand") stands beside the tile there, so the fingertip meets the tile's edge and the hand
// never hides the tile it points at: below the tile pointing up when the cell below is free,
// otherwise above it pointing down.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "grid/Point.h"

namespace game {

class Hand : public eng::Component {
 public:
  static constexpr float kRise = 0.3f;
  static constexpr float kHalfPeriod = 0.6f;
  static constexpr float kPictureScale = 0.8f;  // of the 128-pixel picture at the tiles' density

  // Stops the running bob, puts the hand at the world position and starts bobbing there.
  void SetPostion(eng::Vec3 position);

  // The world rectangle the picture covers with the object at `objectAt` (rotation folded in).
  eng::Rect PictureRect(eng::Vec3 objectAt) const;
  // Whether the picture now comes from above the tile, pointing down.
  bool PointsDown() const { return blDown_; }
  // The board cell the hand points at (the one whose centre is nearest its place).
  Point Cell() const { return cell_; }

 private:
  // Turns and places the picture for the tile at cell_; the board gives the free neighbours.
  void Aim(eng::Vec3 position);
  bool blDown_ = false;
  Point cell_{};
  // The rows and columns the level's tiles took when the hand was first placed: a free cell
  // outside them lies off the board, under the HUD.
  bool blExtent_ = false;
  int nMinX_ = 0, nMaxX_ = 0, nMinY_ = 0, nMaxY_ = 0;
};

}  // namespace game
