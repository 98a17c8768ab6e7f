// How tiles look and move: turn-overs, selection looks, slides and the drawing order.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "support/GameWorld.h"
#include "support/LevelText.h"
#include "tiles/ClockAnimal.h"
#include "tiles/UVMove.h"

using leveltext::Cell;
using leveltext::Record;

namespace {

// Builds small boards from a text record, steps the simulated clock and compares tile poses,
// drawing orders and callback counts at chosen moments. Turn-overs are coroutines started on the
// board, while slides start on the tile and feed the board's running count. Cases that need a
// board in play call PlayUntilStarted first. Checks depend on the time stepped so far, so their
// order within a case matters.
const std::string kTwoPairs = Record({Cell(2, 2, 5), Cell(3, 2, 5), Cell(6, 6, 7), Cell(7, 6, 7)});

float ScaleX(const eng::Ref<eng::GameObject>& face) { return face->transform().localScale().x; }

// Turns a revealed tile face-down and waits until it has settled.
void TurnDown(GameWorld& w, game::Block* b) {
  w.board()->StartCoroutine(b->HideBlock(0, nullptr));
  w.Step(0.3f);
}

}  // namespace

// After the 0.5 s wait the back narrows from 1 to 0.04 until 0.6 s, then the sides swap and the
// front widens to 1 by 0.7 s.
TEST(TurnOver, ShowBlockWaitsThenNarrowsTheBackThenWidensTheFront) {
  GameWorld w = GameWorld::WithRecord(kTwoPairs);
  w.PlayUntilStarted();
  game::Block* b = w.TileAt(2, 2);
  TurnDown(w, b);
  ASSERT_TRUE(b->transBack->activeSelf());
  int done = 0;
  w.board()->StartCoroutine(b->ShowBlock(0.5f, [&done] { ++done; }));
  // The flag changes when the turn starts, so during the wait it tells which side is coming, not
  // which is visible.
  EXPECT_TRUE(b->isShowCard) << "at once";
  w.Step(0.49f);
  EXPECT_FLOAT_EQ(ScaleX(b->transBack), 1) << "nothing moves during the wait";
  EXPECT_FALSE(b->transFront->activeSelf());
  w.Step(0.06f);  // 0.55 s: halfway through the first half
  EXPECT_GT(ScaleX(b->transBack), 0.04f);
  EXPECT_LT(ScaleX(b->transBack), 1);
  EXPECT_FALSE(b->transFront->activeSelf());
  w.Step(0.1f);  // 0.65 s: the second half
  EXPECT_TRUE(b->transFront->activeSelf());
  EXPECT_FALSE(b->transBack->activeSelf());
  EXPECT_FLOAT_EQ(ScaleX(b->transBack), 0.04f);
  EXPECT_LT(ScaleX(b->transFront), 1);
  EXPECT_EQ(done, 0);
  w.Step(0.05f);  // 0.70 s
  w.Frame();
  EXPECT_FLOAT_EQ(ScaleX(b->transFront), 1);
  EXPECT_EQ(done, 1) << "within a frame after the turn";
  EXPECT_FLOAT_EQ(b->transFront->transform().localScale().y, 1) << "the vertical scale is never touched";
  w.Step(1);
  EXPECT_EQ(done, 1);
}

// Overlay code 2 makes a card, which turns faster than the 0.2 s of a plain tile: unfinished at
// 0.15 s, done by 0.18 s.
TEST(TurnOver, ACardTurnsInSixteenHundredths) {
  GameWorld w = GameWorld::WithRecord(Record({Cell(2, 2, 5, 2), Cell(3, 2, 5, 2)}));
  w.PlayUntilStarted();
  game::Block* card = w.TileAt(2, 2);
  bool done = false;
  w.board()->StartCoroutine(card->ShowBlock(0, [&done] { done = true; }));
  w.Step(0.15f);
  EXPECT_FALSE(done);
  w.Step(0.03f);
  EXPECT_TRUE(done);
}

// At 0.05 s the hide is still under way. Its action is dropped rather than run early, so nothing
// may rely on a turn's action once another turn has begun.
TEST(TurnOver, ANewTurnStopsTheRunningOneAndOnlyItsActionRuns) {
  GameWorld w = GameWorld::WithRecord(kTwoPairs);
  w.PlayUntilStarted();
  game::Block* b = w.TileAt(2, 2);
  std::vector<std::string> done;
  w.board()->StartCoroutine(b->HideBlock(0, [&done] { done.push_back("hide"); }));
  w.Step(0.05f);
  w.board()->StartCoroutine(b->ShowBlock(0, [&done] { done.push_back("show"); }));
  w.Step(0.5f);
  EXPECT_EQ(done, std::vector<std::string>{"show"});
  EXPECT_TRUE(b->isShowCard);
  EXPECT_TRUE(b->transFront->activeSelf());
  EXPECT_FLOAT_EQ(ScaleX(b->transFront), 1);
}

TEST(TurnOver, ShowingAFaceUpTileLeavesItFaceUp) {
  GameWorld w = GameWorld::WithRecord(kTwoPairs);
  w.PlayUntilStarted();
  game::Block* b = w.TileAt(2, 2);
  w.board()->StartCoroutine(b->ShowBlock(0, nullptr));
  w.Step(0.3f);
  EXPECT_TRUE(b->transFront->activeSelf());
  EXPECT_FALSE(b->transBack->activeSelf());
  EXPECT_FLOAT_EQ(ScaleX(b->transFront), 1);
  EXPECT_FLOAT_EQ(ScaleX(b->transBack), 0.04f);
}

TEST(SelectionLook, SelectedTilesRiseOntoTheUiLayerAndComeBack) {
  GameWorld w = GameWorld::WithRecord(kTwoPairs);
  w.PlayUntilStarted();
  game::Block* b = w.TileAt(2, 2);
  const eng::Vec3 rest = b->transform().position();
  b->SelectBlock();
  EXPECT_TRUE(b->transSelect->activeSelf());
  EXPECT_EQ(b->transform().position(), rest + eng::Vec3(-0.06f, 0.08f, 0));
  for (auto* r : {b->FrontRenderer(), b->BackRenderer(), b->SelectRenderer()})
    EXPECT_EQ(r->sortingLayerName, "UI");
  b->UnSelectBlock();
  EXPECT_FALSE(b->transSelect->activeSelf());
  EXPECT_NEAR(b->transform().position().x, rest.x, 1e-6);
  EXPECT_NEAR(b->transform().position().y, rest.y, 1e-6);
  for (auto* r : {b->FrontRenderer(), b->BackRenderer(), b->SelectRenderer()})
    EXPECT_EQ(r->sortingLayerName, "Game");
}

// Unlike SelectBlock, a hint leaves the highlight hidden and its renderer in the Game layer, and
// shows objSel as a child of the tile instead.
TEST(SelectionLook, AHintCarriesACopiedMarkInsteadOfTheHighlight) {
  GameWorld w = GameWorld::WithRecord(kTwoPairs);
  w.PlayUntilStarted();
  game::Block* b = w.TileAt(2, 2);
  b->SelectBlockByHint();
  ASSERT_TRUE(b->objSel);
  EXPECT_EQ(b->objSel->parent(), b->gameObject());
  EXPECT_EQ(b->objSel->transform().localPosition(), eng::Vec3(-0.1f, 0.1f, 100));
  EXPECT_FALSE(b->transSelect->activeSelf());
  EXPECT_EQ(b->FrontRenderer()->sortingLayerName, "UI");
  EXPECT_EQ(b->SelectRenderer()->sortingLayerName, "Game");
  // UnSelectBlock empties objSel, so a second reference is needed to follow the mark afterwards.
  const eng::Ref<eng::GameObject> mark = b->objSel;
  b->UnSelectBlock();
  EXPECT_FALSE(b->objSel);
  w.Frame();
  ASSERT_TRUE(mark) << "the mark is kept for the next hint";
  EXPECT_FALSE(mark->activeSelf()) << "and hidden";
  b->SelectBlockByHint();
  EXPECT_EQ(b->objSel.Get(), mark.Get()) << "the next hint shows the same mark";
  EXPECT_TRUE(mark->activeSelf());
  EXPECT_EQ(mark->transform().localPosition(), eng::Vec3(-0.1f, 0.1f, 100));
}

namespace {

// The screen rectangle a renderer was drawn in on the last frame; empty when it was not drawn.
eng::ScreenRect DrawnRect(const GameWorld& w, eng::ObjectId source) {
  const eng::DrawList& list = const_cast<GameWorld&>(w).renderer().Last();
  for (const eng::DrawItem& item : list.items) {
    if (item.source != source || item.vertexCount == 0) continue;
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (uint32_t v = item.firstVertex; v < item.firstVertex + item.vertexCount; ++v) {
      const eng::Vec2 p = list.vertices[v].pos;
      x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
  }
  return {};
}

struct HintCellCase {
  const char* name;
  int x, y;
};

class HintMarkPlace : public ::testing::TestWithParam<HintCellCase> {};

}  // namespace

TEST_P(HintMarkPlace, TheMarkCoversItsTileWhichStaysOnItsCell) {
  // Tiles in the left and right columns and in the top and bottom rows of a grown board.
  GameWorld w = GameWorld::WithRecord(
      Record({Cell(2, 2, 5), Cell(2, 5, 5), Cell(4, 2, 6), Cell(4, 5, 6), Cell(3, 3, 7), Cell(3, 4, 7)}));
  w.PlayUntilStarted();
  game::Block* b = w.TileAt(GetParam().x, GetParam().y);
  ASSERT_TRUE(b);
  const eng::ScreenRect rest = DrawnRect(w, b->FrontRenderer()->Id());
  ASSERT_GT(rest.w, 0);
  b->SelectBlockByHint();
  w.Frame();
  const eng::ScreenRect face = DrawnRect(w, b->FrontRenderer()->Id());
  const eng::ScreenRect mark = DrawnRect(w, b->objSel->GetComponent<eng::SpriteRenderer>()->Id());
  for (auto [got, want, what] : {std::tuple{face, rest, "the hinted face on its cell"},
                                 std::tuple{mark, face, "the mark on the face"}}) {
    EXPECT_NEAR(got.x, want.x, 0.5f) << what;
    EXPECT_NEAR(got.y, want.y, 0.5f) << what;
    EXPECT_NEAR(got.w, want.w, 0.5f) << what;
    EXPECT_NEAR(got.h, want.h, 0.5f) << what;
  }
  EXPECT_GE(mark.x, 0) << "inside the screen";
  EXPECT_LE(mark.x + mark.w, 1080);
  // Taps still land on the tile's own cell.
  w.Tap(GetParam().x, GetParam().y);
  EXPECT_EQ(w.board()->currentBlock.Get(), b);
  b->UnSelectBlock();
  w.Frame();
  const eng::ScreenRect back = DrawnRect(w, b->FrontRenderer()->Id());
  EXPECT_NEAR(back.x, rest.x, 0.5f);
  EXPECT_NEAR(back.y, rest.y, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Cells, HintMarkPlace,
                         ::testing::Values(HintCellCase{"LeftColumnBottom", 2, 2}, HintCellCase{"LeftColumnTop", 2, 5},
                                           HintCellCase{"RightColumn", 4, 5}, HintCellCase{"Inner", 3, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SelectionLook, HintsOnTilesDestroyedMeanwhileAreSkipped) {
  GameWorld w = GameWorld::WithRecord(kTwoPairs);
  w.PlayUntilStarted();
  game::Block* b = w.TileAt(2, 2);
  b->SelectBlockByHint();
  // This entry makes the coming tap visit the tile, and the list still names it after the
  // destruction.
  w.board()->lsHintBlock.push_back(b);
  w.board()->tileBlock(2, 2) = nullptr;
  eng::Destroy(b->gameObject());
  w.Frame();
  w.Tap(6, 6);  // clears the hint marks, one of them on a tile that is gone
  EXPECT_TRUE(w.board()->lsHintBlock.empty());
  EXPECT_EQ(w.board()->currentBlock.Get(), w.TileAt(6, 6));
}

TEST(Slide, APathOfFourPointsTakesFourTenthsAndEachArrivalReports) {
  GameWorld w = GameWorld::WithRecord(kTwoPairs);
  w.PlayUntilStarted();
  game::Board& board = *w.board();
  game::Block* a = w.TileAt(2, 2);
  game::Block* c = w.TileAt(6, 6);
  std::vector<game::Block*> arrived;
  for (game::Block* b : {a, c}) b->blockMoveActionComplete.Add(1, [&arrived, b] { arrived.push_back(b); });
  const std::vector<eng::Vec3> four{board.GetPoints(2, 3), board.GetPoints(2, 4), board.GetPoints(2, 5),
                                    board.GetPoints(2, 6)};
  // The slide gets only world positions, so the cell is set separately; the drawing order at the
  // end is worked out from it.
  a->SetPoint({2, 6});
  a->MoveActionByPath(four);
  c->MoveActionByPath({board.GetPoints(6, 7), board.GetPoints(6, 8)});
  EXPECT_TRUE(a->IsAction());
  EXPECT_EQ(board.nMoveActionCount, 2) << "the board counts the slides its tiles report";
  w.Step(0.21f);
  EXPECT_FALSE(c->IsAction());
  EXPECT_EQ(board.nMoveActionCount, 1);
  EXPECT_EQ(arrived, std::vector<game::Block*>{c});
  w.Step(0.17f);
  EXPECT_TRUE(a->IsAction());
  w.Step(0.03f);
  EXPECT_FALSE(a->IsAction());
  EXPECT_EQ(board.nMoveActionCount, 0);
  EXPECT_EQ(arrived, (std::vector<game::Block*>{c, a}));
  EXPECT_EQ(a->transform().position(), board.GetPoints(2, 6));
  EXPECT_EQ(a->FrontRenderer()->sortingOrder, 1500 - 600 + 6) << "the order follows the new cell";
}

// The count stays at 1 because the second slide replaces the first instead of adding to it. The
// first never reports an arrival, and 0.12 s covers the single 0.1 s leg of the second.
TEST(Slide, ANewSlideTakesOverTheRunningOneAsTheSameSlide) {
  GameWorld w = GameWorld::WithRecord(kTwoPairs);
  w.PlayUntilStarted();
  game::Board& board = *w.board();
  game::Block* a = w.TileAt(2, 2);
  int arrivals = 0;
  a->blockMoveActionComplete.Add(1, [&arrivals] { ++arrivals; });
  a->MoveActionByPath({board.GetPoints(2, 3), board.GetPoints(2, 4), board.GetPoints(2, 5)});
  w.Step(0.1f);
  a->MoveActionByPath({board.GetPoints(2, 3)});
  EXPECT_EQ(board.nMoveActionCount, 1) << "cut short, the first slide ended";
  w.Step(0.12f);
  EXPECT_FALSE(a->IsAction());
  EXPECT_EQ(board.nMoveActionCount, 0);
  EXPECT_EQ(arrivals, 1);
  EXPECT_EQ(a->transform().position(), board.GetPoints(2, 3));
}

TEST(Slide, ATileDestroyedWhileSlidingStopsCountingAsSliding) {
  GameWorld w = GameWorld::WithRecord(kTwoPairs);
  w.PlayUntilStarted();
  game::Block* a = w.TileAt(2, 2);
  a->MoveActionByPath({w.board()->GetPoints(2, 3)});
  EXPECT_EQ(w.board()->nMoveActionCount, 1);
  eng::Destroy(a->gameObject());
  // One frame is far shorter than the 0.1 s slide, so the count falls because of the destruction
  // and not an arrival.
  w.Frame();
  EXPECT_EQ(w.board()->nMoveActionCount, 0);
}

// The order is 1500 - 100 * y + 3 * x, so (11, 1) gives 1500 - 100 + 33 = 1433. Even column 11
// adds only 33, less than the 100 between rows, so the row decides first.
TEST(DrawingOrder, LowerRowsAndRightColumnsDrawInFront) {
  GameWorld w = GameWorld::WithRecord(
      Record({Cell(11, 1, 5), Cell(1, 12, 5), Cell(10, 1, 6), Cell(11, 2, 6), Cell(11, 1, 5, 9)}));
  struct Case {
    int x, y, order;
  };
  for (const Case c : {Case{11, 1, 1433}, Case{1, 12, 303}, Case{10, 1, 1430}, Case{11, 2, 1333}}) {
    const game::Block* b = w.TileAt(c.x, c.y);
    EXPECT_EQ(b->FrontRenderer()->sortingOrder, c.order);
    EXPECT_EQ(b->BackRenderer()->sortingOrder, c.order);
    EXPECT_EQ(b->SelectRenderer()->sortingOrder, c.order + 1);
  }
  EXPECT_EQ(w.IceAt(11, 1)->Renderer()->sortingOrder, 1434) << "just over its own tile";
  game::Block* lifted = w.TileAt(10, 1);
  lifted->ChangeOrderLayer(2);
  EXPECT_EQ(lifted->FrontRenderer()->sortingOrder, 5100);
  EXPECT_EQ(lifted->SelectRenderer()->sortingOrder, 5101);
}

// By cell alone the orders are 627 for (9, 9), 1015 for (5, 5), 1018 for (6, 5) and 1115 for (5,
// 4). The selected (5, 5) would draw beneath both neighbours if selection did not move it to the
// UI layer.
TEST(DrawingOrder, TheRecordedFrameDrawsTheBoardBackToFrontAndSelectedTilesAboveIt) {
  GameWorld w = GameWorld::WithRecord(Record({Cell(5, 5, 5), Cell(5, 4, 5), Cell(6, 5, 6), Cell(9, 9, 6)}));
  w.PlayUntilStarted();
  w.Tap(5, 5);
  w.Frame();
  const eng::DrawList& list = w.renderer().Last();
  auto index = [&](const game::Block* b) {
    const auto it = std::find_if(list.items.begin(), list.items.end(), [&](const eng::DrawItem& i) {
      return i.source == b->FrontRenderer()->Id();
    });
    return it - list.items.begin();
  };
  const auto low = index(w.TileAt(5, 4)), right = index(w.TileAt(6, 5)), high = index(w.TileAt(9, 9));
  const auto selected = index(w.TileAt(5, 5));
  // A tile missing from the list gets the list's size as its index, which would pass the last
  // comparison, so presence is checked first.
  ASSERT_LT(selected, static_cast<long>(list.items.size()));
  EXPECT_LT(high, right);
  EXPECT_LT(right, low) << "the row below overlaps the row above";
  EXPECT_GT(selected, low) << "a selected tile draws above the board";
}

// One way takes 0.8 s and a full round 1.6 s. At 2.4 s a clock that stopped after one round would
// have y at 1.
TEST(Decorations, TheClockBreathesBetweenItsScalesForEver) {
  GameWorld w = GameWorld::WithRecord(kTwoPairs);
  eng::GameObject* clock = eng::GameObject::Create("clock");
  clock->AddComponent<game::ClockAnimal>();
  w.Step(0.8f);
  EXPECT_NEAR(clock->transform().localScale().x, 0.95f, 1e-3);
  EXPECT_NEAR(clock->transform().localScale().y, 1.05f, 1e-3);
  w.Step(0.8f);
  EXPECT_NEAR(clock->transform().localScale().x, 1, 1e-3) << "and back";
  w.Step(0.8f);
  EXPECT_NEAR(clock->transform().localScale().y, 1.05f, 1e-3) << "again";
}

TEST(Decorations, TheSurfaceOffsetWrapsBackToOne) {
  GameWorld w = GameWorld::WithRecord(kTwoPairs);
  auto* uv = eng::GameObject::Create("sheen")->AddComponent<game::UVMove>();
  w.Frame();
  EXPECT_FLOAT_EQ(uv->textureOffset.x, 0.01f);
  // Adding 0.01 takes x further past 2, and it restarts at exactly 1 with the excess dropped.
  uv->textureOffset = {2.005f, 0.5f};
  w.Frame();
  EXPECT_FLOAT_EQ(uv->textureOffset.x, 1);
  EXPECT_FLOAT_EQ(uv->textureOffset.y, 0.51f);
  uv->horizontal = false;
  uv->textureOffset.x = -0.5f;
  w.Frame();
  EXPECT_FLOAT_EQ(uv->textureOffset.x, -0.5f);
  // y reached 0.52 in the frame before; if Run were ignored, another step would make it 0.53.
  uv->Run = false;
  w.Frame();
  EXPECT_FLOAT_EQ(uv->textureOffset.y, 0.52f);
}
