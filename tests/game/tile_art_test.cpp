// The tile art lookup: pictures by id and by name, for the skin chosen at each request.

#include <gtest/gtest.h>

#include "engine/store/PlayerPrefs.h"
#include "support/GameWorld.h"
#include "support/LevelText.h"
#include "tiles/ResourcesManage.h"

using leveltext::Cell;
using leveltext::Record;

namespace {

// UseSkin writes the key straight to the record, 1 for fruit and 0 for mahjong, with no call to
// the lookup itself. The world is declared before art because members are built in that order, and
// art dereferences the instance as it is bound.
class TileArt : public ::testing::Test {
 protected:
  void UseSkin(int key) { eng::PlayerPrefs::SetInt("game_skin_key", key); }
  GameWorld w = GameWorld::WithRecord(Record({Cell(2, 2, 5), Cell(3, 2, 5)}));
  const game::ResourcesManage& art = *game::ResourcesManage::Instance();
};

}  // namespace

// Each group of numbers has its own offset into a list: 7 gives face index 6, 203 gives shape
// index 0, 208 gives shape index 5, and 509 gives number index 8.
TEST_F(TileArt, PicturesFollowTheSkinAtEachRequest) {
  UseSkin(1);
  EXPECT_EQ(game::DataManage::Instance()->GetSkinName(), "fruit");
  EXPECT_EQ(art.GetSpriteByNumber(7), art.FruitSprite[6]);
  EXPECT_EQ(art.GetSpriteByNumber(203), art.FruitShape[0]);
  EXPECT_EQ(art.GetSpriteByNumber(509), art.FruitNumber[8]);
  EXPECT_EQ(art.GetSpriteByName("carfront"), art.FruitCarFont);
  EXPECT_EQ(art.GetSpriteByName("fanpaiback"), art.FruitCarFanPai);
  UseSkin(0);
  EXPECT_EQ(game::DataManage::Instance()->GetSkinName(), "mahjong");
  EXPECT_EQ(art.GetSpriteByNumber(7), art.MahjongSprite[6]);
  EXPECT_EQ(art.GetSpriteByNumber(208), art.MahjongShape[5]);
  EXPECT_EQ(art.GetSpriteByNumber(501), art.MahjongNumber[0]);
  EXPECT_EQ(art.GetSpriteByName("carfront"), art.MahjongCarFont);
  EXPECT_FALSE(art.FruitSprite[6] == art.MahjongSprite[6]) << "the two skins differ";
}

TEST_F(TileArt, SkinFreePicturesAndTheNumbersWithoutOne) {
  for (int skin : {0, 1}) {
    UseSkin(skin);
    EXPECT_EQ(art.GetSpriteByNumber(103), art.StoneShape[0]);
    EXPECT_EQ(art.GetSpriteByNumber(106), art.StoneShape[3]);
    EXPECT_EQ(art.GetSpriteByNumber(107), art.SuoLian[0]);
    EXPECT_EQ(art.GetSpriteByNumber(108), art.SuoLian[1]);
    EXPECT_EQ(art.GetSpriteByName("zi"), art.ZhangAi);
    EXPECT_EQ(art.GetSpriteNumberClose(504), art.StoneNumber[3]);
    // These sit at the edges of the valid groups: 43 is just past the 42 faces, 102 and 109
    // enclose 103 to 108, 202 and 209 enclose 203 to 208, and 500 and 510 enclose 501 to 509. A
    // number without a picture gives an empty sprite, which tests as false.
    for (int none : {0, -3, 43, 49, 98, 99, 102, 109, 202, 209, 500, 510})
      EXPECT_FALSE(art.GetSpriteByNumber(none)) << none;
    for (const char* none : {"symbol107", "", "tileface"}) EXPECT_FALSE(art.GetSpriteByName(none)) << none;
    EXPECT_FALSE(art.GetSpriteNumberClose(510)) << "no closed face past the ninth";
  }
}

TEST_F(TileArt, EveryPictureOfBothSkinsLoaded) {
  // Messages print i + 1 because that is the tile id for list index i.
  for (int i = 0; i < 42; ++i) {
    EXPECT_TRUE(art.MahjongSprite[static_cast<size_t>(i)]) << i + 1;
    EXPECT_TRUE(art.FruitSprite[static_cast<size_t>(i)]) << i + 1;
    EXPECT_EQ(art.MahjongSprite[static_cast<size_t>(i)].pixelSize(), eng::Vec2(136, 160))
        << "laid on the tile face";
  }
  for (const auto* list : {&art.MahjongNumber, &art.FruitNumber, &art.StoneNumber})
    for (const eng::Sprite& s : *list) EXPECT_TRUE(s);
  for (const eng::Sprite& s : art.StoneShape) EXPECT_TRUE(s);
  EXPECT_TRUE(art.ZhangAi && art.MahjongCarFont && art.FruitCarFanPai && art.SuoLian[1]);
}

TEST_F(TileArt, ANewFaceTakesTheSkinOfTheMomentAndOldFacesKeepTheirs) {
  game::Block* a = w.TileAt(2, 2);
  game::Block* b = w.TileAt(3, 2);
  UseSkin(1);
  // Writing the id is what fetches the picture. Only this tile is written after the skin change,
  // so it shows fruit index 8, while its neighbour keeps mahjong index 4 from id 5.
  a->BlockID(9);
  EXPECT_EQ(a->FrontRenderer()->sprite, art.FruitSprite[8]);
  EXPECT_EQ(b->FrontRenderer()->sprite, art.MahjongSprite[4]);
}
