// Tile faces are composed on first use: a game that has started (headless, nothing uploaded to
// a card) has composed none, of either skin; a face read then is the picture laid on the
// skin's blank face.

#include <gtest/gtest.h>

#include "engine/render/Sprites.h"
#include "engine/render/Texture.h"
#include "game/GameScene.h"
#include "support/GameWorld.h"
#include "support/LevelText.h"
#include "tiles/ResourcesManage.h"

TEST(TileFaces, NoneIsComposedUntilItsPixelsAreNeeded) {
  GameWorld w = GameWorld::WithRecord(leveltext::Record({leveltext::Cell(2, 2, 1), leveltext::Cell(3, 2, 1)}));
  w.PlayUntilStarted();
  const game::ResourcesManage* art = game::ResourcesManage::Instance();
  ASSERT_NE(art, nullptr);
  for (size_t i = 0; i < art->MahjongSprite.size(); ++i) {
    EXPECT_FALSE(eng::Textures::Made(art->MahjongSprite[i].texture)) << "mahjong " << i + 1;
    EXPECT_FALSE(eng::Textures::Made(art->FruitSprite[i].texture)) << "fruit " << i + 1;
  }
  const eng::Sprite face = eng::Sprites::Load("Symbol/mahjong/tileface", game::kTilePixelsPerUnit);
  const eng::TextureData* blank = eng::Textures::Get(face.texture);
  const eng::TextureData* made = eng::Textures::Get(art->MahjongSprite[0].texture);
  ASSERT_TRUE(blank && made);
  EXPECT_EQ(made->width, blank->width);
  EXPECT_EQ(made->height, blank->height);
  ASSERT_EQ(made->rgba.size(), blank->rgba.size());
  EXPECT_EQ(made->rgba[0], blank->rgba[0]) << "the corner, outside the picture, is the blank face";
  EXPECT_NE(made->rgba, blank->rgba) << "the picture is on it";
}
