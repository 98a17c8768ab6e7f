// Interface layout: anchors, pivots and sizes, the RectTransform helpers, the link with the
// object's Transform, and projecting between the world, the window and the canvas.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "ui_fixture.h"

using namespace eng;
using uitest::UiTest;

namespace {

// Checks where interface rects land by reading them back in canvas units. Each test hangs rects
// under the canvas made in SetUp, changes their layout fields or calls a helper, then compares the
// resulting corners, pivot position or size with numbers worked out by hand. Those numbers assume
// a canvas 1080 wide and 1920 high with y pointing up. Later tests reach the same rects through
// their Transform, tweens and layout groups, and the projection test converts points between
// world, window and canvas.
struct Box {
  float x0, y0, x1, y1;
};

Box CanvasBox(RectTransform* rt) {
  // Corner 0 is read as the bottom-left and corner 2 as the top-right. That only holds while the
  // rect is not rotated; after a quarter turn corner 2 can lie left of corner 0, so the rotation
  // check uses position() instead.
  Vec2 c[4];
  rt->GetCanvasCorners(c);
  return {c[0].x, c[0].y, c[2].x, c[2].y};
}

void ExpectBox(const Box& got, const Box& want, const std::string& what) {
  EXPECT_NEAR(got.x0, want.x0, 1e-3) << what;
  EXPECT_NEAR(got.y0, want.y0, 1e-3) << what;
  EXPECT_NEAR(got.x1, want.x1, 1e-3) << what;
  EXPECT_NEAR(got.y1, want.y1, 1e-3) << what;
}

class UiLayoutTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    root = ui::CreateCanvas("Canvas")->gameObject();
  }
  GameObject* root = nullptr;
};

}  // namespace

TEST_F(UiLayoutTest, AnchorsPivotAndSizePlaceTheRectInCanvasSpace) {
  struct Case {
    std::string name;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Box box;  // canvas space: origin bottom-left, y up, 1080 x 1920
  };
  // The size is the span between the anchors plus sizeDelta, and anchoredPosition moves the pivot
  // away from the anchors. For "top bar" the width is 1080 - 200 = 880, centred from 100 to 980;
  // the top edge is 1920 - 100 = 1820 and the bottom 150 lower, at 1670. In "middle half" the
  // anchors span 270 to 810, so with the pivot on the left the rect runs from 270 + 10 = 280 to
  // 820.
  const std::vector<Case> cases = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {490, 910, 590, 1010}},
      {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {20, 30}, {200, 100}, {20, 30, 220, 130}},
      {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {970, 1850, 1070, 1900}},
      {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -100}, {20, 50, 1060, 1870}},
      {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, -100}, {-200, 150}, {100, 1670, 980, 1820}},
      {"middle half, pivot left",
       {0.25f, 0.5f},
       {0.75f, 0.5f},
       {0, 0.5f},
       {10, 0},
       {0, 60},
       {280, 930, 820, 990}},
  };
  for (const Case& c : cases) {
    RectTransform* rt = ui::CreateRect(c.name, root);
    rt->anchorMin = c.anchorMin;
    rt->anchorMax = c.anchorMax;
    rt->pivot = c.pivot;
    rt->anchoredPosition = c.anchoredPosition;
    rt->sizeDelta = c.sizeDelta;
    ExpectBox(CanvasBox(rt), c.box, c.name);
    // position() gives the pivot point, not the centre or a corner, so it is found by going the
    // pivot's fraction of the way across the box: 970 to 1070 with pivot 1 gives 1070.
    const Vec2 p = rt->position();
    EXPECT_NEAR(p.x, Lerp(c.box.x0, c.box.x1, c.pivot.x), 1e-3) << c.name;
    EXPECT_NEAR(p.y, Lerp(c.box.y0, c.box.y1, c.pivot.y), 1e-3) << c.name;
    EXPECT_NEAR(rt->rect().w, c.box.x1 - c.box.x0, 1e-3) << c.name;
  }
}

TEST_F(UiLayoutTest, TheCanvasKeepsItsShorterReferenceSideAndTakesTheWindowsShape) {
  struct Case {
    int w, h;
    Vec2 size;
  };
  const Case cases[] = {
      {540, 960, {1080, 1920}},   {1080, 1920, {1080, 1920}}, {1000, 1000, {1920, 1920}},
      {720, 2000, {1080, 3000}},  {540, 1170, {1080, 2340}},  {1280, 720, {3413.333f, 1920}},
  };
  for (const Case& c : cases) {
    rec.SetWindowSize(c.w, c.h);
    const Vec2 size = Canvas::canvasSize();
    EXPECT_NEAR(size.x, c.size.x, 1e-2) << c.w << "x" << c.h;
    EXPECT_NEAR(size.y, c.size.y, 1e-2) << c.w << "x" << c.h;
    EXPECT_NEAR(Canvas::scaleFactor(), c.w / c.size.x, 1e-5) << "the canvas covers the whole window";
    RectTransform* full = RectTransform::Of(root);
    EXPECT_NEAR(full->rect().h, c.size.y, 1e-2);
  }
}

TEST_F(UiLayoutTest, ChildrenFollowTheParentRectScaleAndRotation) {
  RectTransform* panel = ui::CreateRect("Panel", root, {400, 200});
  panel->anchorMin = panel->anchorMax = {0, 0};
  panel->pivot = {0, 0};
  panel->anchoredPosition = {100, 100};
  // With a zero sizeDelta the child is exactly its anchor box, here the right half of the panel at
  // full height, 200 x 200.
  RectTransform* child = ui::CreateRect("Child", panel->gameObject(), {0, 0});
  child->anchorMin = {0.5f, 0};
  child->anchorMax = {1, 1};
  child->pivot = {0, 0};
  ExpectBox(CanvasBox(child), {300, 100, 500, 300}, "right half of the panel");

  // Scaling happens around the panel's pivot at (100, 100), so the child's left edge, 200 away,
  // moves to 100 + 2 * 200 = 500 and its right edge to 100 + 2 * 400 = 900.
  panel->transform().SetLocalScale({2, 2, 1});
  ExpectBox(CanvasBox(child), {500, 100, 900, 500}, "scaled around the panel's pivot");
  EXPECT_NEAR(child->rect().w, 200, 1e-3) << "the rect itself is in the child's own units";

  // The scale goes back to 1 first, so that the numbers below come from the rotation alone.
  panel->transform().SetLocalScale({1, 1, 1});
  panel->transform().SetLocalEulerAngles({0, 0, 90});
  const Vec2 p = child->position();  // the child's pivot sits 200 units right of the panel's
  // A quarter turn counter-clockwise takes the offset (200, 0) to (0, 200), which puts the child's
  // pivot at (100, 300).
  EXPECT_NEAR(p.x, 100, 1e-3);
  EXPECT_NEAR(p.y, 300, 1e-3);
}

TEST_F(UiLayoutTest, EdgeAndSizeHelpersMatchTheFieldsTheyStandFor) {
  RectTransform* rt = ui::CreateRect("rt", root);
  rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 30, 200);
  // Each call settles one axis and must leave the other as it was, so the left inset survives this
  // one. The top edge is 1920 - 50 = 1870 and the bottom 80 lower, at 1790.
  rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 50, 80);
  ExpectBox(CanvasBox(rt), {30, 1790, 230, 1870}, "inset from left and top");

  rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Right, 10, 100);
  rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Bottom, 20, 40);
  ExpectBox(CanvasBox(rt), {970, 20, 1070, 60}, "inset from right and bottom");

  // The margins come in the order left, bottom, right, top: the right edge is 1080 - 30 and the
  // top edge 1920 - 40.
  rt->Stretch(10, 20, 30, 40);
  ExpectBox(CanvasBox(rt), {10, 20, 1050, 1880}, "stretched with margins");
  EXPECT_EQ(rt->offsetMin(), (Vec2{10, 20}));
  // offsetMax is measured from the upper-right anchor, so inner margins of 30 and 40 read as
  // negative values.
  EXPECT_EQ(rt->offsetMax(), (Vec2{-30, -40}));
  rt->SetOffsetMin({0, 0});
  rt->SetOffsetMax({0, -100});
  ExpectBox(CanvasBox(rt), {0, 0, 1080, 1820}, "offsets moved");

  // The anchors stay stretched over the canvas, so the helper has to reach 500 through the size
  // difference, 500 - 1080 = -580, without touching the height.
  rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 500);
  EXPECT_NEAR(rt->rect().w, 500, 1e-3);
  EXPECT_NEAR(rt->rect().h, 1820, 1e-3);
}

TEST_F(UiLayoutTest, CanvasPositionAndTheTransformMoveTheSameRect) {
  RectTransform* panel = ui::CreateRect("Panel", root, {400, 400});
  panel->anchoredPosition = {-200, 100};
  panel->transform().SetLocalScale({0.5f, 0.5f, 1});
  RectTransform* coin = ui::CreateRect("Coin", panel->gameObject(), {50, 50});
  coin->anchorMin = coin->anchorMax = {1, 1};

  // The point is in canvas space, so it must be converted back through the half-size panel. The
  // panel's top-right corner is at (440, 1160); the distance (260, -860) becomes (520, -1720) in
  // the panel's units.
  coin->SetPosition({700, 300});
  EXPECT_NEAR(coin->position().x, 700, 1e-3);
  EXPECT_NEAR(coin->position().y, 300, 1e-3);
  EXPECT_NEAR(coin->transform().position().x, 700, 1e-3) << "the Transform reads canvas space too";

  // Something that only knows Transforms (a tween, a port of older code) moves the object.
  coin->transform().SetPosition({100, 1500, 0});
  EXPECT_NEAR(coin->position().x, 100, 1e-3);
  EXPECT_NEAR(coin->position().y, 1500, 1e-3);
  const Vec2 before = coin->anchoredPosition;
  panel->anchoredPosition += Vec2{10, 0};  // the layout moves the child with its parent
  // Reading position() after a Transform move must not leave a fixed canvas position behind: the
  // anchored position stays as it was, and the coin moves because its parent does. The shift is
  // the full 10 units, since the panel's own scale does not apply to its own position.
  EXPECT_EQ(coin->anchoredPosition, before);
  EXPECT_NEAR(coin->position().x, 110, 1e-3);
}

TEST_F(UiLayoutTest, TweensMoveUiThroughAnchoredPositionOrCanvasPosition) {
  RectTransform* a = ui::CreateRect("a", root);
  RectTransform* b = ui::CreateRect("b", root);
  Tweens::To([a] { return a->anchoredPosition; }, [a](Vec2 v) { a->anchoredPosition = v; }, Vec2{300, 0},
             0.5f)
      .SetTarget(a->Id());
  Tweens::To([b] { return b->position(); }, [b](Vec2 v) { b->SetPosition(v); }, Vec2{100, 200}, 0.5f)
      .SetTarget(b->Id());
  // The step is longer than both 0.5 second tweens, so the end values are what is checked.
  world.Step(0.6f);
  // Anchored position counts from the anchor at the middle of the canvas, x = 540, whereas b's
  // target is a canvas point as it stands.
  EXPECT_NEAR(a->position().x, 540 + 300, 1e-2);
  EXPECT_NEAR(b->position().x, 100, 1e-2);
  EXPECT_NEAR(b->position().y, 200, 1e-2);
}

TEST_F(UiLayoutTest, ProjectionsMapWorldWindowAndCanvasOntoEachOther) {
  rec.SetWindowSize(1000, 1000);  // a 1920 x 1920 canvas over the whole window
  const ScreenRect game = RenderSystem::Viewport().game;
  const Vec2 bottomLeft = Canvas::CanvasToScreenPoint({0, 0});
  EXPECT_NEAR(bottomLeft.x, game.x, 1e-3);
  EXPECT_NEAR(bottomLeft.y, game.y + game.h, 1e-3);
  const Vec2 topRight = Canvas::ScreenToCanvasPoint({game.x + game.w, game.y});
  EXPECT_NEAR(topRight.x, Canvas::canvasSize().x, 1e-3);
  EXPECT_NEAR(topRight.y, 1920, 1e-3);
  const Vec2 back = Canvas::ScreenToCanvasPoint(Canvas::CanvasToScreenPoint({123, 456}));
  EXPECT_NEAR(back.x, 123, 1e-3);
  EXPECT_NEAR(back.y, 456, 1e-3);

  // The standard cameras show the canvas at 100 units per world unit, centred.
  const StandardCameras cams = CreateStandardCameras();
  const Vec2 tile = Canvas::WorldToCanvasPoint(*cams.main, {1, 2, 0});
  EXPECT_NEAR(tile.x, 960 + 100, 0.5);
  EXPECT_NEAR(tile.y, 960 + 200, 0.5);
  const Vec3 world = Canvas::CanvasToWorldPoint(*cams.main, tile);
  EXPECT_NEAR(world.x, 1, 1e-3);
  EXPECT_NEAR(world.y, 2, 1e-3);
}

TEST_F(UiLayoutTest, LayoutGroupsLineChildrenUp) {
  RectTransform* row = ui::CreateRect("row", root, {600, 100});
  auto* h = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
  h->padding.left = 20;
  h->spacing = 10;
  h->childAlignment = LayoutGroup::Alignment::MiddleCenter;
  std::vector<RectTransform*> cells;
  for (float w : {100.f, 150.f, 50.f}) cells.push_back(ui::CreateRect("cell", row->gameObject(), {w, 40}));
  // Counted in, this child would add 500 units and another gap and shift every cell; an inactive
  // child must take no room.
  RectTransform* hidden = ui::CreateRect("hidden", row->gameObject(), {500, 40});
  hidden->gameObject()->SetActive(false);
  h->Apply();
  // 320 units of cells and gaps, centred in the 580 left inside the padding: from 150.
  const float left = 540 - 300;
  ExpectBox(CanvasBox(cells[0]), {left + 150, 940, left + 250, 980}, "first");
  // Each cell starts where the last one ended plus the spacing: 150 + 100 + 10 = 260, then 260 +
  // 150 + 10 = 420.
  ExpectBox(CanvasBox(cells[1]), {left + 260, 940, left + 410, 980}, "second");
  ExpectBox(CanvasBox(cells[2]), {left + 420, 940, left + 470, 980}, "third");

  RectTransform* column = ui::CreateRect("column", root, {300, 10});
  column->anchorMin = column->anchorMax = {0.5f, 1};
  // The top pivot on a top anchor keeps the upper edge at 1920, so fitting the height to the
  // content only moves the lower edge.
  column->pivot = {0.5f, 1};
  auto* v = column->gameObject()->AddComponent<VerticalLayoutGroup>();
  v->padding = {0, 0, 10, 10};
  v->spacing = 5;
  v->fitContent = true;
  RectTransform* a = ui::CreateRect("a", column->gameObject(), {300, 50});
  RectTransform* b = ui::CreateRect("b", column->gameObject(), {100, 70});
  b->Stretch();  // stretched over the 300 x 10 column: taken at that size, then driven
  world.Frame();
  // Top padding, a, the gap, b at 10 rather than its first height of 70, and bottom padding: 85 in
  // all.
  EXPECT_NEAR(column->rect().h, 10 + 50 + 5 + 10 + 10, 1e-3);
  ExpectBox(CanvasBox(a), {390, 1920 - 60, 690, 1920 - 10}, "a under the top padding");
  // b begins below the top padding, a and the gap: 10 + 50 + 5 = 65 under the canvas top.
  EXPECT_NEAR(CanvasBox(b).y1, 1920 - 65, 1e-3);
  EXPECT_NEAR(b->rect().w, 300, 1e-3);
}
