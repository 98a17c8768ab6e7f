// The moving paths' arrows: every cell of a path is marked with the way its tiles slide, and one
// mark past the line's end shows the way over the tiles before anything slides.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/SpriteRenderer.h"
#include "support/GameWorld.h"
#include "support/LevelText.h"

using leveltext::Cell;
using leveltext::Record;

namespace {

struct Arrow {
  eng::Vec3 at;
  float angle;
  int order;
};

std::vector<Arrow> Arrows() {
  std::vector<Arrow> out;
  eng::GameObject* root = eng::GameObject::FindByName("objPathArrows");
  if (!root) return out;
  for (const auto& child : root->children())
    if (child->name == "pathArrow" && !child->destroyRequested())
      out.push_back({child->transform().position(), child->transform().localEulerAngles().z,
                     child->GetComponent<eng::SpriteRenderer>()->sortingOrder});
  return out;
}

struct PathCase {
  const char* name;
  std::string movePath;                    // written in level coordinates
  std::vector<std::pair<int, int>> cells;  // grid cells of the path, then the one past its end
  float angle;                             // the slide's direction, degrees
};

class PathArrows : public ::testing::TestWithParam<PathCase> {};

}  // namespace

TEST_P(PathArrows, MarkEachCellWithTheWayItsTilesSlideAndOnePastTheEnd) {
  const PathCase& c = GetParam();
  GameWorld w = GameWorld::WithRecord(Record({Cell(2, 2, 7), Cell(2, 3, 8), Cell(5, 5, 7), Cell(9, 9, 8),
                                              Cell(10, 10, 40), Cell(11, 10, 40)},
                                             60, 0, c.movePath));
  w.PlayUntilStarted();
  const game::Board& b = *w.board();
  const std::vector<Arrow> arrows = Arrows();
  ASSERT_EQ(arrows.size(), c.cells.size());
  for (size_t i = 0; i < c.cells.size(); ++i) {
    const auto [x, y] = c.cells[i];
    SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
    const eng::Vec3 at = b.GetPoints(x, y);
    bool found = false;
    for (const Arrow& a : arrows)
      if (std::abs(a.at.x - at.x) < 1e-4f && std::abs(a.at.y - at.y) < 1e-4f) {
        found = true;
        EXPECT_NEAR(a.angle, c.angle, 1e-3f);
        const bool end = i + 1 == c.cells.size();
        const game::Block* tile = b.GetTile(x, y);
        if (end) {
          EXPECT_GT(a.order, 1500 + 3 * 12) << "over every tile";
        } else if (tile) {
          EXPECT_LT(a.order, 0) << "under the tiles";
        }
      }
    EXPECT_TRUE(found);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, PathArrows,
    ::testing::Values(
        // Written bottom to top, stored top first: the tiles slide up, towards (2, 4).
        PathCase{"Up", "1,1;1,2;1,3", {{2, 2}, {2, 3}, {2, 4}, {2, 5}}, 90},
        PathCase{"Left", "4,4;3,4;2,4", {{3, 5}, {4, 5}, {5, 5}, {2, 5}}, 180}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PathArrowsNone, ALevelWithoutMovingPathsHasNoArrows) {
  GameWorld w = GameWorld::WithRecord(Record({Cell(5, 5, 7), Cell(6, 5, 7)}));
  w.PlayUntilStarted();
  EXPECT_TRUE(Arrows().empty());
}
