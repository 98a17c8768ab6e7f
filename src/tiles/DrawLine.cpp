/*
 * Builds a temporary group with one particle strip per leg of a path, sizes and centres each strip
 * from the two cells it joins, and removes them all by destroying the group.
 */
#include "tiles/DrawLine.h"

#include <cstdlib>
#include <string>

#include "board/Board.h"
#include "engine/render/ParticleBurst.h"
#include "engine/scene/GameObject.h"

namespace game {

void DrawLine::DrawLineByPoint(const std::vector<Point>& lsPt) {
  eng::GameObject* group = eng::GameObject::Create("DrawLine", gameObject());
  group->transform().SetPosition({0, 0, 0});
  const Board* board = m_board.Get();
  // Writing i + 1 on the left avoids the unsigned wrap that size() - 1 would give on an empty
  // path; three points make two legs.
  for (size_t i = 0; i + 1 < lsPt.size(); ++i) {
    const Point p = lsPt[i], q = lsPt[i + 1];
    const bool vertical = p._x == q._x;
    eng::GameObject* leg = eng::Instantiate(vertical ? objLineShu : objLineHeng, group);
    if (!leg) continue;
    leg->name = std::to_string(p._x) + "_" + std::to_string(p._y) + "to" + std::to_string(q._x) + "_" +
                std::to_string(q._y);
    // The signed cell distance: its size sets length and particle count, its sign moves the centre
    // towards q. From (2, 1) to (2, 4) it is 3, giving length 2.7, 150 particles and a centre 1.35
    // above p.
    const int a = vertical ? q._y - p._y : q._x - p._x;
    // 0.7 and 0.9 are the nominal cell pitch across and up, not the measured tile size.
    const float pitch = vertical ? 0.9f : 0.7f;
    if (auto* burst = leg->GetComponent<eng::ParticleBurst>()) {
      burst->boxSize = {static_cast<float>(std::abs(a)) * pitch, 0.1f};
      burst->burstCount = std::abs(a) * 50;
      if (burst->maxParticles < static_cast<size_t>(burst->burstCount))
        burst->maxParticles = static_cast<size_t>(burst->burstCount);
      burst->playOnAwake = true;
    }
    eng::Vec3 at{0, 0, 0};
    if (board) at = board->GetPoints(p._x, p._y);
    at += vertical ? eng::Vec3(0, static_cast<float>(a) * pitch * 0.5f, 0)
                   : eng::Vec3(static_cast<float>(a) * pitch * 0.5f, 0, 0);
    leg->transform().SetPosition(at);
  }
  eng::Destroy(group, 1);
}

}  // namespace game
