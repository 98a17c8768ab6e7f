#pragma once
// The link line: when two tiles link, the path the search found is shown for one second as
// straight particle segments, one per leg, from the first tile through the corners to the
// second.

#include <vector>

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

  static DrawLine* Instance() { return _instance.Get(); }

  // Draws the path (read at once) and removes it one second later.
  void DrawLineByPoint(const std::vector<Point>& lsPt);

  void Awake() override { _instance = this; }

 private:
  static inline eng::Ref<DrawLine> _instance;
};

}  // namespace game
