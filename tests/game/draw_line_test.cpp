// The link line: one particle segment per leg of the path, gone after a second.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/ParticleBurst.h"
#include "support/GameWorld.h"
#include "support/LevelText.h"
#include "tiles/DrawLine.h"

using leveltext::Cell;
using leveltext::Record;

namespace {

// Each drawn line is a child named "DrawLine" under the component's own object. The list is built
// anew on each call because lines expire, so its pointers should not be kept across a step.
std::vector<eng::GameObject*> Groups() {
  std::vector<eng::GameObject*> g;
  const eng::GameObject* owner = game::DrawLine::Instance()->gameObject();
  for (const auto& c : owner->children())
    if (c->name == "DrawLine") g.push_back(c.get());
  return g;
}

struct Leg {
  std::string name;
  float length;  // the emission box along the leg
  int particles;
  eng::Vec2 offset;  // from the centre of the leg's first cell
};

// A path of n points has n - 1 legs, and a single point has none.
struct LineCase {
  const char* name;
  std::vector<game::Point> path;
  std::vector<Leg> legs;
};

class LinkLine : public ::testing::TestWithParam<LineCase> {};

}  // namespace

TEST_P(LinkLine, DrawsOneSegmentPerLeg) {
  const LineCase& c = GetParam();
  GameWorld w = GameWorld::WithRecord(Record({Cell(2, 2, 5), Cell(3, 2, 5)}));
  game::DrawLine::Instance()->DrawLineByPoint(c.path);
  // One group is made for each call, even for a path of one point; that group simply has no
  // children.
  ASSERT_EQ(Groups().size(), 1u);
  const eng::GameObject* group = Groups()[0];
  ASSERT_EQ(group->childCount(), c.legs.size());
  for (size_t i = 0; i < c.legs.size(); ++i) {
    const eng::GameObject* leg = group->GetChild(i);
    const Leg& want = c.legs[i];
    EXPECT_EQ(leg->name, want.name);
    const auto* burst = leg->GetComponent<eng::ParticleBurst>();
    ASSERT_TRUE(burst);
    EXPECT_FLOAT_EQ(burst->boxSize.x, want.length);
    EXPECT_FLOAT_EQ(burst->boxSize.y, 0.1f);
    EXPECT_EQ(burst->burstCount, want.particles);
    const game::Point p = c.path[i];
    // A leg sits at its middle, so the offset from its first cell is half its length, with the
    // sign of its direction.
    const eng::Vec3 at = w.board()->GetPoints(p.x(), p.y()) + eng::Vec3(want.offset.x, want.offset.y, 0);
    EXPECT_NEAR(leg->transform().position().x, at.x, 1e-5);
    EXPECT_NEAR(leg->transform().position().y, at.y, 1e-5);
    // Reading the next point is in range because the child count was asserted against the legs,
    // one fewer than the points.
    const bool vertical = c.path[i].x() == c.path[i + 1].x();
    EXPECT_FLOAT_EQ(leg->transform().rotationZ(), vertical ? 90.f : 0.f) << "the box runs along the leg";
  }
}

// The lengths follow from the cell spacing, 0.7 across and 0.9 up, and the particles from 50 per
// cell. Four cells across give 2.8 and 200; six cells up give 5.4 and 300.
INSTANTIATE_TEST_SUITE_P(
    Paths, LinkLine,
    ::testing::Values(LineCase{"Rightward", {{2, 5}, {6, 5}}, {{"2_5to6_5", 2.8f, 200, {1.4f, 0}}}},
                      LineCase{"Leftward", {{6, 5}, {2, 5}}, {{"6_5to2_5", 2.8f, 200, {-1.4f, 0}}}},
                      LineCase{"AroundTheEdge",
                               {{1, 3}, {0, 3}, {0, 9}, {1, 9}},
                               {{"1_3to0_3", 0.7f, 50, {-0.35f, 0}},
                                {"0_3to0_9", 5.4f, 300, {0, 2.7f}},
                                {"0_9to1_9", 0.7f, 50, {0.35f, 0}}}},
                      LineCase{"OnePointDrawsNothing", {{3, 3}}, {}}),
    [](const ::testing::TestParamInfo<LineCase>& i) { return std::string(i.param.name); });

TEST(LinkLine, EachLineLastsOneSecondAndLinesOverlap) {
  // The third pair is never tapped; it keeps the board from being cleared while the lines are
  // counted.
  GameWorld w = GameWorld::WithRecord(
      Record({Cell(2, 2, 5), Cell(3, 2, 5), Cell(2, 6, 6), Cell(3, 6, 6), Cell(9, 9, 7), Cell(10, 9, 7)}));
  w.PlayUntilStarted();
  w.Tap(2, 2);
  w.Tap(3, 2);
  ASSERT_EQ(Groups().size(), 1u) << "the board draws the link of a matched pair";
  EXPECT_EQ(Groups()[0]->GetChild(0)->name, "2_2to3_2");
  // The second line starts half a second after the first, so they end about 1 s and 1.5 s after
  // the first match, and each later step removes one.
  w.Step(0.5f);
  w.Tap(2, 6);
  w.Tap(3, 6);
  EXPECT_EQ(Groups().size(), 2u);
  w.Step(0.5f);
  EXPECT_EQ(Groups().size(), 1u);
  w.Step(0.5f);
  EXPECT_EQ(Groups().size(), 0u);
}
