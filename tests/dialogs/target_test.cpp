// The level preview: its time text, the miniature's cells and count from the level file, the
// skin's pictures reloaded after a skin change, and an empty cell where a picture is missing.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "dialogs/DlgManage.h"
#include "dialogs/TargetDlg.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Widgets.h"
#include "player/DataManage.h"
#include "support/GameWorld.h"

using game::DlgType;

namespace {

// Level 2 (the board puts file cell (x, y) at grid cell (x + 1, y + 1)): 4 normal tiles, a stone, a shape
// stone, an ice-only cell, a card, a gold lock.
constexpr const char* kLevel =
    R"({"Time":150,"BlockCount":0,"Tile":"0,0,1|0|0;1,0,1|0|0;2,0,1|107|0;3,0,1|0|0;0,1,99|0|0;1,1,103|0|0;2,1,-1|9|0;3,1,1|2|0"})";

struct TargetWorld {
  GameWorld w = GameWorld::WithRecord(kLevel);
  game::TargetDlg* dlg = nullptr;
  TargetWorld() {
    eng::GameObject* canvas = eng::ui::CreateCanvas("PreviewCanvas", 200)->gameObject();
    dlg = game::BuildTargetDlg(canvas);
    game::DlgManage::Instance()->dlgTarget = dlg->gameObject();
  }
  void Close() {
    game::DlgManage::Instance()->ShowDlg(DlgType::TARGET, false, false, true);
    w.Step(0.4f);
  }
  void Open() {
    game::OpenLevelPreview(2);
    w.Step(0.4f);
  }
  eng::Image* CellImage(const std::string& name) {
    eng::GameObject* go = dlg->objBoard->Find(name);
    return go ? go->GetComponent<eng::Image>() : nullptr;
  }
};

TEST(LevelPreview, TimeIsMinutesAndSecondsOfTwoDigits) {
  struct Case {
    int s;
    const char* text;
  };
  for (const Case c : {Case{150, "02:30"}, Case{65, "01:05"}, Case{0, "00:00"}, Case{3600, "60:00"}})
    EXPECT_EQ(game::TargetDlg::TimeText(c.s), c.text);
}

TEST(LevelPreview, TheMiniatureShowsEachCellsKindAndCountsWhatIsToClear) {
  TargetWorld t;
  t.Open();
  ASSERT_TRUE(t.dlg->IsActive());
  EXPECT_EQ(t.dlg->txtTime->text, "02:30");
  EXPECT_EQ(t.dlg->txtBlockCount->text, "*6") << "4 tiles, the shape stone, the card; not the stone";
  // Opened again, the old cells are replaced, not added to.
  t.Close();
  t.Open();
  EXPECT_EQ(t.dlg->txtBlockCount->text, "*6");
  t.w.Frame();
  int cells = 0;
  for (const auto& child : t.dlg->objBoard->children()) cells += child->activeSelf();
  EXPECT_EQ(cells, 9) << "7 tile pictures, the ice and the lock";
  eng::Image* card = t.CellImage("4x2");
  ASSERT_TRUE(card);
  EXPECT_EQ(card->sprite.texture, t.dlg->spFanBlock.texture);
  eng::Image* ice = t.CellImage("3x2");
  ASSERT_TRUE(ice);
  EXPECT_EQ(ice->sprite.texture, t.dlg->spBing.texture);
}

// Each shape stone, shape card and numbered card shows its own picture of the skin, by the
// picture's name in the skin's folder, and each counts as a tile to clear.
TEST(LevelPreview, ShapeStonesShapeCardsAndNumberedCardsShowTheirOwnPictures) {
  struct Cell {
    int x, y;  // in the level file
    std::string code;
    std::string picture;
  };
  std::vector<Cell> cells;
  const char* stones[4] = {"yuanzi", "fangkuaizi", "hexasymbolzi", "sanjiaozi"};
  for (int i = 0; i < 4; ++i) cells.push_back({i, 0, std::to_string(103 + i) + "|0|0", stones[i]});
  for (int i = 0; i < 6; ++i) cells.push_back({i, 1, "1|0|" + std::to_string(3 + i), "symbol" + std::to_string(203 + i)});
  for (int i = 0; i < 9; ++i)
    cells.push_back({i, 2, "1|0|" + std::to_string(501 + i), "number0" + std::to_string(i + 1) + "_close"});
  std::string tiles;
  for (const Cell& c : cells)
    tiles += (tiles.empty() ? "" : ";") + std::to_string(c.x) + "," + std::to_string(c.y) + "," + c.code;
  const std::string level = R"({"Time":90,"BlockCount":0,"Tile":")" + tiles + R"("})";
  for (const int skin : {0, 1}) {
    GameWorld w = GameWorld::WithRecord(level);
    game::DataManage::Instance()->SetGameSkinKey(skin);
    eng::GameObject* canvas = eng::ui::CreateCanvas("PreviewCanvas", 200)->gameObject();
    game::TargetDlg* dlg = game::BuildTargetDlg(canvas);
    game::DlgManage::Instance()->dlgTarget = dlg->gameObject();
    game::OpenLevelPreview(2);
    w.Step(0.4f);
    ASSERT_TRUE(dlg->IsActive());
    EXPECT_EQ(dlg->txtBlockCount->text, "*" + std::to_string(cells.size()));
    const std::string folder = skin == 0 ? "mahjong" : "fruit";
    std::set<decltype(eng::Sprite{}.texture)> distinct;
    for (const Cell& c : cells) {
      const std::string name = std::to_string(c.x + 1) + "x" + std::to_string(c.y + 1);
      eng::GameObject* go = dlg->objBoard->Find(name);
      const eng::Image* img = go ? go->GetComponent<eng::Image>() : nullptr;
      ASSERT_TRUE(img) << folder << " " << name;
      const eng::Sprite want = eng::Sprites::Load("Symbol/" + folder + "/" + c.picture);
      ASSERT_TRUE(want) << c.picture;
      EXPECT_EQ(img->sprite.texture, want.texture) << folder << " " << name << " shows " << c.picture;
      distinct.insert(img->sprite.texture);
    }
    EXPECT_EQ(distinct.size(), cells.size()) << "nineteen different pictures";
  }
}

TEST(LevelPreview, AMissingPictureLeavesAnEmptyCellAndTheSkinFollowsTheRecord) {
  TargetWorld t;
  game::DataManage::Instance()->SetGameSkinKey(0);
  t.Open();
  EXPECT_EQ(t.dlg->SkinName, "mahjong");
  const auto mahjongBlank = t.dlg->spBlock.texture;
  t.Close();
  game::DataManage::Instance()->SetGameSkinKey(1);
  t.Open();
  EXPECT_EQ(t.dlg->SkinName, "fruit");
  EXPECT_NE(t.dlg->spBlock.texture, mahjongBlank) << "reloaded from the other folder at once";

  t.Close();
  t.dlg->spBlock = {};  // as when the skin folder lacks the blank tile
  t.Open();
  t.w.Frame();
  eng::Image* blank = t.CellImage("1x1");
  ASSERT_TRUE(blank);
  EXPECT_FALSE(blank->enabled()) << "an empty cell, not another picture";
  EXPECT_FALSE(blank->sprite);
}

}  // namespace

// The tile count reads "×6" beside a tile of the player's skin, whichever skin it is.
TEST(LevelPreview, TheTileCountIsDrawnAsTimesBesideATileOfTheSkin) {
  for (const int key : {0, 1}) {
    TargetWorld t;
    game::DataManage::Instance()->SetGameSkinKey(key);
    const std::string skin = game::DataManage::Instance()->GetSkinName();
    t.Open();
    t.w.Frame();
    ASSERT_TRUE(t.dlg->imgTiles) << skin;
    EXPECT_EQ(t.dlg->imgTiles->sprite.name, "Symbol/" + skin + "/mahjong_kong") << skin;
    EXPECT_TRUE(t.dlg->imgTiles->sprite) << skin << ": the picture exists";
    eng::GameObject* face = t.dlg->txtBlockCount->gameObject()->Find("times");
    ASSERT_TRUE(face) << skin;
    EXPECT_EQ(face->GetComponent<eng::Text>()->text, "\u00D76") << skin;
  }
}
