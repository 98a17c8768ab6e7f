// The link line: one particle segment per leg of the path, gone after a second.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/ParticleBurst.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/RenderSystem.h"
#include "screens/GameWH.h"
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

// The solid stroke over the sparks: its objects are the children of the "DrawLineStroke" group.
namespace {

eng::GameObject* StrokeGroup() {
  for (const auto& c : game::DrawLine::Instance()->gameObject()->children())
    if (c->name == "DrawLineStroke") return c.get();
  return nullptr;
}

// The centre of the quad a renderer was drawn with on the last frame, in canvas pixels from
// the top-left; none when it was not drawn.
std::optional<eng::Vec2> DrawnCentre(GameWorld& w, eng::ObjectId source) {
  const eng::DrawList& list = w.renderer().Last();
  for (const eng::DrawItem& item : list.items) {
    if (item.source != source || item.vertexCount == 0) continue;
    eng::Vec2 sum{};
    for (uint32_t v = item.firstVertex; v < item.firstVertex + item.vertexCount; ++v) sum = sum + list.vertices[v].pos;
    return sum * (1.f / static_cast<float>(item.vertexCount));
  }
  return std::nullopt;
}

// The four corners of the full board, so the ring around it lies beyond the fitted area.
const std::string kFullBoard = Record({Cell(1, 1, 5), Cell(11, 1, 5), Cell(1, 12, 6), Cell(11, 12, 6)});

struct RingCase {
  const char* name;
  std::vector<game::Point> path;
};

class LinkStrokeRing : public ::testing::TestWithParam<RingCase> {};

}  // namespace

TEST(LinkStroke, RunsFromTheFirstTileToTheSecondHoldsThenFades) {
  GameWorld w = GameWorld::WithRecord(kFullBoard);
  w.PlayUntilStarted();
  const std::vector<game::Point> path{{3, 4}, {3, 8}, {6, 8}};
  game::DrawLine& line = *game::DrawLine::Instance();
  line.DrawLineByPoint(path);
  eng::GameObject* group = StrokeGroup();
  ASSERT_TRUE(group);
  auto* stroke = group->GetComponent<game::LinkStroke>();
  ASSERT_TRUE(stroke);
  ASSERT_EQ(stroke->points.size(), 3u);
  for (size_t i = 0; i < path.size(); ++i) {
    const eng::Vec3 centre = w.board()->GetPoints(path[i].x(), path[i].y());
    EXPECT_NEAR(stroke->points[i].x, centre.x, 1e-5) << "inside the board the stroke runs through the cells' centres";
    EXPECT_NEAR(stroke->points[i].y, centre.y, 1e-5);
  }
  ASSERT_EQ(stroke->legs.size(), 2u);
  ASSERT_EQ(stroke->joints.size(), 3u);
  EXPECT_TRUE(stroke->joints[0]->activeSelf()) << "it starts at the first tile";
  EXPECT_FALSE(stroke->legs[0]->activeSelf());
  EXPECT_FALSE(stroke->joints[2]->activeSelf());
  w.Step(game::DrawLine::kStrokeDrawSeconds + 1.f / 60);
  for (size_t i = 0; i < 2; ++i) {
    const float len = (stroke->points[i + 1] - stroke->points[i]).Length();
    EXPECT_TRUE(stroke->legs[i]->activeSelf());
    EXPECT_NEAR(stroke->legs[i]->transform().localScale().x * stroke->strokeWidth, len, 1e-4)
        << "leg " << i << " drawn whole";
  }
  EXPECT_TRUE(stroke->joints[2]->activeSelf()) << "and reaches the second";
  const auto alpha = [&] { return stroke->legs[0]->GetComponent<eng::SpriteRenderer>()->color.a; };
  w.Step(0.45f);  // 0.6 s
  EXPECT_FLOAT_EQ(alpha(), 1) << "held at full strength";
  w.Step(0.3f);  // 0.9 s
  EXPECT_GT(alpha(), 0);
  EXPECT_LT(alpha(), 0.5f) << "fading";
  w.Step(0.15f);
  EXPECT_FALSE(StrokeGroup()) << "gone with the line, one second after the link";
}

TEST_P(LinkStrokeRing, KeepsInsideTheFreeAreaAndSparksOnlyThere) {
  GameWorld w = GameWorld::WithRecord(kFullBoard);
  w.PlayUntilStarted();
  game::DrawLine::Instance()->DrawLineByPoint(GetParam().path);
  w.Frame();
  eng::GameObject* group = StrokeGroup();
  ASSERT_TRUE(group);
  const eng::Rect area = game::GameWH::Instance()->FreeArea();  // canvas, origin bottom-left
  int drawn = 0;
  for (const auto& child : group->children()) {
    const auto* r = child->GetComponent<eng::SpriteRenderer>();
    const std::optional<eng::Vec2> c = r ? DrawnCentre(w, r->Id()) : std::nullopt;
    if (!c) continue;
    ++drawn;
    EXPECT_GE(c->x, area.x) << child->name;
    EXPECT_LE(c->x, area.x + area.w) << child->name;
    EXPECT_GE(1920 - c->y, area.y) << child->name;
    EXPECT_LE(1920 - c->y, area.y + area.h) << child->name;
  }
  EXPECT_GT(drawn, 0);
  // The sparks of a leg beyond the free area would fly over the HUD: that leg stays quiet.
  for (const eng::GameObject* g : Groups()) {
    for (size_t i = 0; i < g->childCount(); ++i) {
      if (const auto* burst = g->GetChild(i)->GetComponent<eng::ParticleBurst>()) {
        EXPECT_EQ(burst->aliveCount(), 0u) << g->GetChild(i)->name;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Rings, LinkStrokeRing,
                         ::testing::Values(RingCase{"Above", {{1, 12}, {1, 13}, {11, 13}, {11, 12}}},
                                           RingCase{"Below", {{1, 1}, {1, 0}, {11, 0}, {11, 1}}},
                                           RingCase{"Left", {{1, 1}, {0, 1}, {0, 12}, {1, 12}}},
                                           RingCase{"Right", {{11, 1}, {12, 1}, {12, 12}, {11, 12}}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LinkStroke, ALegInsideTheBoardSparks) {
  GameWorld w = GameWorld::WithRecord(kFullBoard);
  w.PlayUntilStarted();
  game::DrawLine::Instance()->DrawLineByPoint({{2, 5}, {6, 5}});
  w.Frame();
  ASSERT_EQ(Groups().size(), 1u);
  const auto* burst = Groups()[0]->GetChild(0)->GetComponent<eng::ParticleBurst>();
  ASSERT_TRUE(burst);
  EXPECT_GT(burst->aliveCount(), 0u);
}

TEST(LinkStroke, KeepsInsideTheFreeAreaOnEveryWindowShape) {
  struct Window {
    int w, h;
  };
  const std::vector<game::Point> rings[] = {{{1, 12}, {1, 13}, {11, 13}, {11, 12}}, {{1, 1}, {0, 1}, {0, 12}, {1, 12}}};
  for (const Window win : {Window{1080, 1920}, Window{540, 1170}, Window{1600, 900}}) {
    GameWorld w = GameWorld::WithRecord(kFullBoard, {.start = false});
    w.renderer().SetWindowSize(win.w, win.h);
    w.Frame(3);
    w.PlayUntilStarted();
    const eng::Rect area = game::GameWH::Instance()->FreeArea();  // canvas, origin bottom-left
    const eng::Vec2 canvas = eng::RenderSystem::Viewport().CanvasSize();
    const std::string where = std::to_string(win.w) + "x" + std::to_string(win.h);
    for (const auto& ring : rings) {
      const std::vector<eng::Vec3> points = game::DrawLine::Instance()->StrokePoints(ring);
      ASSERT_EQ(points.size(), ring.size());
      for (size_t i = 0; i < ring.size(); ++i) {
        const eng::Vec2 tap = game::GameWH::TapPoint(points[i]);
        EXPECT_GE(tap.x, area.x - 0.5f) << where;
        EXPECT_LE(tap.x, area.x + area.w + 0.5f) << where;
        EXPECT_GE(canvas.y - tap.y, area.y - 0.5f) << where;
        EXPECT_LE(canvas.y - tap.y, area.y + area.h + 0.5f) << where;
        // A corner well inside the free area is not pulled anywhere: the stroke runs through it.
        const eng::Vec2 cell = game::GameWH::TapPoint(w.board()->GetPoints(ring[i].x(), ring[i].y()));
        const float room = 80;
        if (cell.x > area.x + room && cell.x < area.x + area.w - room && canvas.y - cell.y > area.y + room &&
            canvas.y - cell.y < area.y + area.h - room) {
          EXPECT_NEAR(tap.x, cell.x, 0.5f) << where << " corner " << i;
          EXPECT_NEAR(tap.y, cell.y, 0.5f) << where << " corner " << i;
        }
      }
    }
  }
}
