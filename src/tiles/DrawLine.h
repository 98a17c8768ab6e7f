#pragma once
// The link line: when two tiles link, the path the search found is shown for one second as
// straight particle segments, one per leg, from the first tile through the corners to the
// second. Over the sparks a solid, bright stroke runs along the same path: it is drawn from the
// first tile to the second in a blink, holds, and fades before its second is up. Where the path
// leaves the board (the ring of empty cells around it) the stroke keeps inside the area the
// scene says is clear of the HUD.

#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Template.h"
#include "grid/Point.h"

namespace game {

class Board;

class DrawLine : public eng::Component {
 public:
  eng::Ref<Board> m_board;
  eng::Template objLineHeng;  // a horizontal segment
  eng::Template objLineShu;   // a vertical segment
  eng::Template objDot;       // not used by the line

  // The stroke: a band stretched along each leg (its pivot is moved to its left end) and a
  // round joint on each end and corner. Without a band no stroke is drawn.
  eng::Sprite spStroke;
  eng::Sprite spJoint;
  const char* strokeLayer = "UI";
  int strokeOrder = 0;
  // The world rectangle the stroke keeps inside; none: anywhere.
  std::function<eng::Rect()> clearArea;
  // Told of every line drawn (the praise of a combo hangs on it).
  std::function<void(const std::vector<Point>&)> linked;

  static constexpr float kStrokeDrawSeconds = 0.12f;  // from the first tile to the second
  static constexpr float kStrokeFadeFrom = 0.65f;     // then fades out until the line is gone
  static constexpr float kLineSeconds = 1;
  // How far inside the clear area's edge the stroke's centre stays, in world units.
  static constexpr float kStrokeInset = 0.09f;

  static DrawLine* Instance() { return _instance.Get(); }

  // Draws the path (read at once) and removes it one second later.
  void DrawLineByPoint(const std::vector<Point>& lsPt);

  // The world points the stroke runs through for a path: the cells' centres, each pulled
  // inside the clear area.
  std::vector<eng::Vec3> StrokePoints(const std::vector<Point>& lsPt) const;

  void Awake() override { _instance = this; }

 private:
  void DrawStroke(const std::vector<Point>& lsPt);

  static inline eng::Ref<DrawLine> _instance;
};

// Grows, holds and fades one link's stroke on the scene clock.
class LinkStroke : public eng::Component {
 public:
  std::vector<eng::Vec3> points;
  std::vector<eng::Ref<eng::GameObject>> legs;    // one per leg, from points[i] to points[i + 1]
  std::vector<eng::Ref<eng::GameObject>> joints;  // one per point
  float strokeWidth = 1;                          // world width of the band at scale 1
  float age = 0;

  void Update() override;
  // Lays the stroke out for its age.
  void Apply();
  // The length along the path drawn so far, and the stroke's opacity, at `age`.
  float DrawnLength() const;
  float Opacity() const;
  float TotalLength() const;
};

}  // namespace game
