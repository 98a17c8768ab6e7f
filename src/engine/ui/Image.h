#pragma once
// A sprite (or, without one, a solid rectangle) drawn over its rect, tinted by its colour.
//   Simple  the whole sprite stretched over the rect (or fitted inside it with preserveAspect)
//   Sliced  nine pieces: corners keep their size, edges stretch along one axis, the centre
//           both ways; `border` is in sprite pixels (left, bottom, right, top), given by the
//           caller, and one sprite pixel covers one canvas unit (divided by
//           pixelsPerUnitMultiplier). A rect smaller than its borders shrinks them evenly.
//   Filled  a part of the sprite: Horizontal or Vertical from one side, or Radial360 sweeping
//           from a side's middle around the centre (clockwise unless fillClockwise is off);
//           fillAmount 0..1. The sweep is measured as if the rect were square, so every whole
//           eighth of it (a quarter, a half) covers that share of the rect.

#include <string>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace eng {

class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  enum class Origin { Left, Right, Bottom, Top };
  struct Border {
    float left = 0, bottom = 0, right = 0, top = 0;
  };

  Image() = default;
  explicit Image(Sprite s) : sprite(std::move(s)) {}

  Sprite sprite;
  Type type = Type::Simple;
  bool preserveAspect = false;
  Border border;
  bool fillCenter = true;
  float pixelsPerUnitMultiplier = 1;
  FillMethod fillMethod = FillMethod::Horizontal;
  // Horizontal: Left or Right; Vertical: Bottom or Top; Radial360: the side the sweep starts at.
  Origin fillOrigin = Origin::Left;
  float fillAmount = 1;
  bool fillClockwise = true;

  // Sizes the rect to the sprite's pixels.
  void SetNativeSize();

  void Populate(UiMesh& mesh, const UiDrawArgs& args) override;

 private:
  void AddSimple(UiMesh& mesh, Rect r, const Rect& uv, Color c) const;
  void AddSliced(UiMesh& mesh, const Rect& r, const Rect& uv, Color c) const;
  void AddFilled(UiMesh& mesh, Rect r, const Rect& uv, Color c) const;

  static const std::string kSolidLabel;
};

}  // namespace eng
