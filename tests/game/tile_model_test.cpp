// The tile model: the tap gate of each kind, tile equality, ids and pictures, numbered cards.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/GameWorld.h"
#include "support/LevelText.h"
#include "tiles/NumberCardBlock.h"
#include "tiles/ResourcesManage.h"
#include "tiles/StoneBlock.h"

using leveltext::Cell;
using leveltext::Record;

namespace {

// One row of the tap test. The test builds a fresh board from the cell, plays until the game has
// started, runs prepare, taps the tile and compares the board's selection with it. A new tile kind
// or state needs only another row here.
struct GateCase {
  const char* name;
  std::string cell;                         // the tile under test at grid (4, 4)
  std::function<void(GameWorld&)> prepare;  // puts the tile in the state under test
  bool picked;                              // ends up selected
};

class TapGate : public ::testing::TestWithParam<GateCase> {};

// Used where the state after the start is the one under test. An empty std::function would throw
// when the test calls it.
void Nothing(GameWorld&) {}

}  // namespace

TEST_P(TapGate, LetsThroughOnlyTheTapsTheKindTakes) {
  const GateCase& c = GetParam();
  GameWorld w = GameWorld::WithRecord(Record({c.cell, Cell(9, 9, 40), Cell(10, 9, 40)}));
  w.PlayUntilStarted();
  // This has to follow the start: normal tiles are created face down and are face up once play
  // begins, so a state set earlier could be overwritten.
  c.prepare(w);
  w.Tap(4, 4);
  w.Step(0.3f);  // a card's turn-over before it is picked
  // True only if the tapped tile itself is the selected one; with no selection the comparison is
  // false, which is what the refused taps expect.
  EXPECT_EQ(w.board()->currentBlock.Get() == w.TileAt(4, 4), c.picked);
}

// The arguments of Cell decide the kind: a fourth value of 2 makes a card, while a fifth makes a
// number card for 502 and a shape card for 5. The lambda at the end turns each name into part of
// the test's name, so names must be unique and hold no spaces or dashes.
INSTANTIATE_TEST_SUITE_P(
    Kinds, TapGate,
    ::testing::Values(
        GateCase{"FaceUpNormalTile", Cell(4, 4, 5), Nothing, true},
        GateCase{"FaceDownNormalTile", Cell(4, 4, 5),
                 [](GameWorld& w) {
                   // HideBlock is a coroutine, so it only makes progress as the world steps; 0.3 s
                   // lets the turn finish before the tap.
                   w.board()->StartCoroutine(w.TileAt(4, 4)->HideBlock(0, nullptr));
                   w.Step(0.3f);
                 },
                 false},
        GateCase{"MatchedTile", Cell(4, 4, 5), [](GameWorld& w) { w.TileAt(4, 4)->isDel = true; }, false},
        GateCase{"SlidingTile", Cell(4, 4, 5), [](GameWorld& w) { w.TileAt(4, 4)->isAction = true; }, false},
        GateCase{"FaceDownCard", Cell(4, 4, 5, 2), Nothing, true},
        GateCase{"ClosedNumberCard", Cell(4, 4, 0, 0, 502), Nothing, false},
        GateCase{"OpenNumberCard", Cell(4, 4, 0, 0, 502),
                 [](GameWorld& w) { static_cast<game::NumberCardBlock*>(w.TileAt(4, 4))->SetTouch(true); },
                 true},
        GateCase{"ShapeCard", Cell(4, 4, 0, 0, 5), Nothing, true},
        GateCase{"MatchedShapeCard", Cell(4, 4, 0, 0, 5), [](GameWorld& w) { w.TileAt(4, 4)->isDel = true; },
                 false},
        GateCase{"ShapeStone", Cell(4, 4, 105), Nothing, false},
        GateCase{"Stone", Cell(4, 4, 99), Nothing, false}),
    [](const ::testing::TestParamInfo<GateCase>& i) { return std::string(i.param.name); });

TEST(TileModel, AFaceUpCardIgnoresTapsUntilItIsTurnedDownAgain) {
  GameWorld w = GameWorld::WithRecord(Record({Cell(4, 4, 5, 2), Cell(9, 9, 40), Cell(10, 9, 40)}));
  w.PlayUntilStarted();
  game::Block* card = w.TileAt(4, 4);
  // The card is turned up directly, without a tap, so nothing is selected beforehand. The same tap
  // selects a face-down card in the gate test, so the face alone makes the difference.
  w.board()->StartCoroutine(card->ShowBlock(0, nullptr));
  w.Step(0.3f);
  w.Tap(4, 4);
  w.Step(0.3f);
  EXPECT_FALSE(w.board()->currentBlock);
}

// The game is not played until its start here, so these are the states the tiles are created with.
// That is why a normal tile is still face down although it already accepts taps.
TEST(TileModel, KindsStartInTheirOwnState) {
  GameWorld w =
      GameWorld::WithRecord(Record({Cell(2, 2, 5), Cell(3, 2, 5, 2), Cell(4, 2, 0, 0, 501), Cell(5, 2, 104),
                                    Cell(6, 2, 0, 0, 7), Cell(7, 2, 98), Cell(8, 2, 5)}));
  struct Want {
    int x;
    game::BlockType type;
    bool faceUp, touch;
    float flDuration;
  };
  using BT = game::BlockType;
  for (const Want& c : {Want{2, BT::Normal, false, true, 0.1f}, Want{3, BT::Card, false, true, 0.08f},
                        Want{4, BT::Number, false, false, 0.1f}, Want{5, BT::Shape, false, false, 0.1f},
                        Want{6, BT::ShapeCard, true, true, 0.1f}, Want{7, BT::Stone, false, false, 0.1f}}) {
    const game::Block* b = w.TileAt(c.x, 2);
    EXPECT_EQ(b->blockType, c.type) << c.x;
    EXPECT_EQ(b->isShowCard, c.faceUp) << c.x;
    EXPECT_EQ(b->CanTouch(), c.touch) << c.x;
    EXPECT_FLOAT_EQ(b->flDuration, c.flDuration) << c.x;
    // The visible side follows the kind, not isShowCard: shapes and stones show their front while
    // that flag is false.
    const bool frontShown = c.type == BT::Shape || c.type == BT::ShapeCard || c.type == BT::Stone;
    EXPECT_EQ(b->transFront->activeSelf(), frontShown) << c.x;
    EXPECT_EQ(b->transBack->activeSelf(), !frontShown) << c.x;
    // A hidden side is left narrowed to 0.04 of its width, not at zero, and a shown one has full
    // width.
    EXPECT_FLOAT_EQ(b->transFront->transform().localScale().x, frontShown ? 1 : 0.04f) << c.x;
  }
  // The cast is unchecked and relies on id 98 making a stone, which the last row above has just
  // compared.
  const auto* stone = static_cast<const game::StoneBlock*>(w.TileAt(7, 2));
  EXPECT_EQ(stone->spStone, game::ResourcesManage::Instance()->ZhangAi);
}

TEST(TileModel, EqualityIsTheSameCellAndTheSameId) {
  GameWorld w = GameWorld::WithRecord(Record({Cell(2, 2, 5), Cell(3, 2, 5)}));
  game::Block* a = w.TileAt(2, 2);
  game::Block* b = w.TileAt(3, 2);
  // Same takes pointers and so has to answer for null: two nulls are equal, and a null never
  // equals a tile.
  EXPECT_TRUE(game::Block::Same(nullptr, nullptr));
  EXPECT_FALSE(game::Block::Same(a, nullptr));
  EXPECT_FALSE(game::Block::Same(nullptr, a));
  EXPECT_TRUE(*a == *a);
  EXPECT_FALSE(*a == *b) << "same id, different cells";
  // The two conditions are varied one at a time: same id on different cells, then same id on the
  // same cell, then id 6 against 5 on that cell.
  b->SetPoint({2, 2});
  EXPECT_TRUE(*a == *b) << "two objects on one cell with one id";
  b->nBlockId = 6;
  EXPECT_FALSE(*a == *b);
}

TEST(TileModel, WritingTheIdChangesThePictureAtOnce) {
  GameWorld w = GameWorld::WithRecord(Record({Cell(2, 2, 5), Cell(3, 2, 5), Cell(4, 2, 0, 0, 503)}));
  const game::ResourcesManage& art = *game::ResourcesManage::Instance();
  game::Block* b = w.TileAt(2, 2);
  // No frame runs between this write and the checks, so the sprite must change inside the call.
  b->BlockID(17);
  EXPECT_EQ(b->BlockID(), 17);
  EXPECT_EQ(b->FrontRenderer()->sprite, art.GetSpriteByNumber(17));
  EXPECT_EQ(b->BackRenderer()->sprite, art.GetSpriteByName("carfront"));
  const game::Block* n = w.TileAt(4, 2);
  // A number card's back shows the closed face of its own number, where a normal tile has the
  // skin's common back.
  EXPECT_EQ(n->BackRenderer()->sprite, art.GetSpriteNumberClose(503));
  EXPECT_EQ(n->FrontRenderer()->sprite, art.GetSpriteByNumber(503));
}

TEST(TileModel, SetTouchOpensAndClosesANumberCardAtOnce) {
  GameWorld w = GameWorld::WithRecord(Record({Cell(2, 2, 0, 0, 501), Cell(3, 2, 5), Cell(4, 2, 5)}));
  auto* card = static_cast<game::NumberCardBlock*>(w.TileAt(2, 2));
  // Opening twice with a close between checks both directions, including a card that has been open
  // before. No time is stepped, so the flags, the active side and both widths must be set within
  // SetTouch and not by a turning animation.
  for (bool open : {true, false, true}) {
    card->SetTouch(open);
    EXPECT_EQ(card->CanTouch(), open);
    EXPECT_EQ(card->isShowCard, open);
    EXPECT_EQ(card->transFront->activeSelf(), open);
    EXPECT_EQ(card->transBack->activeSelf(), !open);
    EXPECT_FLOAT_EQ(card->transFront->transform().localScale().x, open ? 1 : 0.04f);
    EXPECT_FLOAT_EQ(card->transBack->transform().localScale().x, open ? 0.04f : 1);
  }
}
