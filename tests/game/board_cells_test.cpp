// The cells the board builds from the level's codes, and their precedence.

#include <gtest/gtest.h>

#include <optional>

#include "engine/render/SpriteRenderer.h"
#include "support/GameWorld.h"
#include "support/LevelText.h"
#include "support/LogCapture.h"
#include "tiles/ResourcesManage.h"

using leveltext::Cell;
using leveltext::Record;

namespace {

// Checks which tile and overlay the board builds from the codes of a level cell. Most of the work
// is a table of cases: each one is written into a small level record, a GameWorld lays it out, and
// the tile, the overlay and the tile counter at grid cell (5, 5) are compared with the row. The
// remaining tests use whole records to check the empty ring, the centring of the grid and the log
// lines for codes that name nothing.
struct CellCase {
  const char* name;
  // The tile, effect and extra codes, passed to Cell in this order.
  int t, e, a;
  std::optional<game::BlockType> type;  // none: no tile
  int id;
  // Whether the tile adds to nBlockCount; a stone is built but does not.
  bool counted;
  int overlay;  // IceID, 0 for none
};

class CellCodes : public ::testing::TestWithParam<CellCase> {};

}  // namespace

TEST_P(CellCodes, BuildTheTileAndOverlayOfTheirRule) {
  const CellCase& c = GetParam();
  // A linkable pair elsewhere keeps every level playable; the cell under test is grid (5, 5).
  GameWorld w = GameWorld::WithRecord(Record({Cell(1, 12, 40), Cell(2, 12, 40), Cell(5, 5, c.t, c.e, c.a)}));
  const game::Block* b = w.TileAt(5, 5);
  // Stops the case when a tile is missing or unexpected, so the details below are only compared
  // when both sides have one.
  ASSERT_EQ(b != nullptr, c.type.has_value());
  if (b) {
    EXPECT_EQ(b->blockType, *c.type);
    EXPECT_EQ(b->BlockID(), c.id);
    EXPECT_EQ(b->gameObject()->name, "5x5");
    EXPECT_EQ(b->gameObject()->parent(), w.board()->gameObject());
    const eng::Vec3 centre = w.board()->GetPoints(5, 5);
    EXPECT_EQ(b->transform().position(), centre);
  }
  // The linkable pair always gives 2, so a counted tile under test makes 3 and a stone or an empty
  // cell leaves 2.
  EXPECT_EQ(w.board()->nBlockCount, 2 + (c.counted ? 1 : 0));
  EXPECT_EQ(w.ui()->txtCanClearBlock->text, "*" + std::to_string(w.board()->nBlockCount));
  const game::IceBlock* ice = w.IceAt(5, 5);
  ASSERT_EQ(ice != nullptr, c.overlay != 0);
  if (ice) {
    EXPECT_EQ(ice->IceID, c.overlay);
    eng::Vec3 at = w.board()->GetPoints(5, 5);
    // Overlay 9 is drawn slightly off the cell's centre, while the two locks sit exactly on it.
    if (c.overlay == 9) at += eng::Vec3(-0.11f, 0.081f, 0);
    EXPECT_NEAR(ice->transform().position().x, at.x, 1e-6);
    EXPECT_NEAR(ice->transform().position().y, at.y, 1e-6);
    if (c.overlay != 9) {
      // Lock 107 takes the first SuoLian sprite and lock 108 the second.
      EXPECT_EQ(ice->Renderer()->sprite,
                game::ResourcesManage::Instance()->SuoLian[c.overlay == 107 ? 0 : 1]);
    }
  }
}

using BT = game::BlockType;
// A shape card's id is 200 plus its extra code, so 4 gives 204, while a number card keeps its code
// as its id. Effect 2 turns the cell into a Card that carries the id of what it hides: 5 for
// picture 5, 203 for extra code 3. The last two rows sit on the limit of int: 2147483647 - 200
// plus 200 just fits, one more would overflow, and then no tile is built. An extra code without a
// rule leaves the cell empty instead of falling back to its picture.
INSTANTIATE_TEST_SUITE_P(
    Codes, CellCodes,
    ::testing::Values(
        CellCase{"FixedPicture", 5, 0, 0, BT::Normal, 5, true, 0},
        CellCase{"HighestNormalId", 49, 0, 0, BT::Normal, 49, true, 0},
        CellCase{"StoneIsNotCounted", 98, 0, 0, BT::Stone, 98, false, 0},
        CellCase{"SecondStone", 99, 0, 0, BT::Stone, 99, false, 0},
        CellCase{"StoneUnderIce", 98, 9, 0, BT::Stone, 98, false, 9},
        CellCase{"ShapeStone", 104, 0, 0, BT::Shape, 104, true, 0},
        CellCase{"ShapeCardWinsOverAPicture", 7, 0, 4, BT::ShapeCard, 204, true, 0},
        CellCase{"ShapeCardOnAnEmptyCell", 0, 0, 8, BT::ShapeCard, 208, true, 0},
        CellCase{"NumberCard", 0, 0, 503, BT::Number, 503, true, 0},
        CellCase{"CardHidesItsPicture", 5, 2, 0, BT::Card, 5, true, 0},
        CellCase{"CardHidesAShapeCard", 0, 2, 3, BT::Card, 203, true, 0},
        CellCase{"CardMakesNothingElse", 98, 2, 0, BT::Card, 98, true, 0},
        CellCase{"GoldLockOverAPicture", 5, 107, 0, BT::Normal, 5, true, 107},
        CellCase{"SilverLockOverAPicture", 5, 108, 0, BT::Normal, 5, true, 108},
        CellCase{"IceAlone", -1, 9, 0, std::nullopt, 0, false, 9},
        CellCase{"EmptyCell", 0, 0, 0, std::nullopt, 0, false, 0},
        CellCase{"UnknownTileCode", 50, 0, 0, std::nullopt, 0, false, 0},
        CellCase{"UnknownEffectIsIgnored", 5, 5, 0, BT::Normal, 5, true, 0},
        CellCase{"ExtraCodeWithoutARule", 5, 0, 2, std::nullopt, 0, false, 0},
        CellCase{"LastNumberCard", 0, 0, 509, BT::Number, 509, true, 0},
        CellCase{"NoNumberCardPastTheLast", 0, 0, 510, std::nullopt, 0, false, 0},
        CellCase{"ExtraCodeAtTheTopOfTheRange", 0, 0, 2147483647, std::nullopt, 0, false, 0},
        CellCase{"CardHidingTheLastExtraCodeThatFits", 0, 2, 2147483647 - 200, BT::Card, 2147483647, true, 0},
        CellCase{"CardWhoseHiddenIdWouldOverflow", 0, 2, 2147483647 - 199, std::nullopt, 0, false, 0}),
    [](const ::testing::TestParamInfo<CellCase>& i) { return std::string(i.param.name); });

TEST(BoardCells, TheRingAroundThePlayingAreaStaysEmpty) {
  // The two tiles stand in opposite corners of the playing area, right beside the ring, where an
  // index off by one would show.
  GameWorld w = GameWorld::WithRecord(Record({Cell(1, 1, 5), Cell(11, 12, 5)}));
  for (int x = 0; x < game::kHeng; ++x)
    for (int y = 0; y < game::kShu; ++y)
      if (x == 0 || y == 0 || x == game::kHeng - 1 || y == game::kShu - 1) {
        EXPECT_EQ(w.TileAt(x, y), nullptr) << x << "," << y;
        EXPECT_EQ(w.IceAt(x, y), nullptr) << x << "," << y;
      }
  // An empty ring would prove nothing if the record had built no tiles.
  EXPECT_TRUE(w.TileAt(1, 1) && w.TileAt(11, 12));
}

TEST(BoardCells, TheGridOriginCentresTheBoard) {
  GameWorld w = GameWorld::WithRecord(Record({Cell(1, 1, 5), Cell(11, 12, 5)}));
  const game::Board& b = *w.board();
  EXPECT_GT(b.tile_width, 0.6f);
  EXPECT_GT(b.tile_height, b.tile_width);
  // Halfway between the centres of two opposite corner cells is the middle of the board, whatever
  // size the tiles get.
  const eng::Vec3 mid = (b.GetPoints(1, 1) + b.GetPoints(11, 12)) * 0.5f;
  EXPECT_NEAR(mid.x, 0.09f, 1e-5);
  EXPECT_NEAR(mid.y, 0.52f, 1e-5);
  EXPECT_FLOAT_EQ(w.data()->GetBoardRect().w, 11 * b.tile_width);
}

TEST(BoardCells, CodesThatNameNoTileAreSkippedWithALogLineNamingLevelAndCell) {
  LogCapture log;
  GameWorld w =
      GameWorld::WithRecord(Record({Cell(1, 12, 40), Cell(2, 12, 40), Cell(5, 5, 0, 2, 2147483647),
                                    Cell(6, 6, 0, 0, 600), Cell(7, 7, 5, 4, 0), Cell(8, 8, 0, 0, 0)}),
                            {.level = 9});
  // The log counts cells from zero as the level text does, so grid cell (5, 5) appears as 4,4; the
  // chapter is printed from one. Adding 200 to this extra code would overflow, so the card has
  // nothing to hide.
  EXPECT_TRUE(log.Contains("level 1-9: cell 4,4,0|2|2147483647 hides no tile; skipped"));
  // Extra code 600 lies beyond 509, the last number card.
  EXPECT_TRUE(log.Contains("level 1-9: cell 5,5,0|0|600 names no tile; skipped"));
  EXPECT_TRUE(log.Contains("level 1-9: cell 6,6,5|4|0 has no overlay of code 4; the overlay is ignored"));
  EXPECT_FALSE(log.Contains("cell 7,7")) << "an empty cell of the board is no fault";
  EXPECT_TRUE(w.TileAt(7, 7)) << "the tile under an unknown overlay is built";
}
