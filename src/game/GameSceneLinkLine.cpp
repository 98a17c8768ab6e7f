// The link line: glowing segments along the route of a matched pair.

#include "board/Board.h"
#include "engine/scene/GameObject.h"
#include "game/GameSceneParts.h"
#include "tiles/DrawLine.h"

namespace game {

void BuildLinkLine(Board& board) {
  eng::GameObject* lineGo = eng::GameObject::Create("DrawLineManager");
  DrawLine* line = lineGo->AddComponent<DrawLine>();
  line->m_board = &board;
  const BurstLook segment{.count = 50,
                          .lifetime = 0.8f,
                          .speedMin = 0.05f,
                          .speedMax = 0.35f,
                          .size = 0.12f,
                          .start = {1, 1, 0.75f, 1},
                          .end = {1, 0.75f, 0.3f, 0},
                          .gravity = {0, 0}};
  line->objLineHeng = BurstTemplate("objLineHeng", segment);
  BurstLook upright = segment;
  upright.euler = {0, 0, 90};  // the emission box's x runs up the screen
  line->objLineShu = BurstTemplate("objLineShu", upright);
  line->objDot = BurstTemplate("objDot", {.count = 8, .size = 0.1f, .gravity = {0, 0}});
}

}  // namespace game
