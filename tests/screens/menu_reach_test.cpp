// What the menus let a player reach at once: "Level N" beside play goes into the newest open
// level, the main menu carries the selection screens' header and the daily gift, and a press on
// a locked level or chapter says what opens it.

#include <gtest/gtest.h>

#include <string>

#include "../support/TestDialog.h"
#include "MenuWorld.h"
#include "screens/BigLevel.h"
#include "screens/MenuKit.h"
#include "screens/MenuSceneUI.h"

namespace {

using game::DlgType;
using game::SceneLayerType;

constexpr const char* kToastText = "Toast/Text";
int ToastFrames() { return static_cast<int>((game::menukit::kToastSeconds + 0.3f) * 60); }

}  // namespace

TEST(MainMenu, LevelButtonGoesStraightIntoTheNewestOpenLevel) {
  struct Case {
    int chapter0, chapter1;  // levels open in the first two chapters
    const char* text;
    int bigLevel, level;
  };
  const Case cases[] = {
      {0, 0, "Level 1", 0, 1},      // a fresh install: level 1 is always open
      {20, 0, "Level 20", 0, 20},
      {120, 5, "Level 2-5", 1, 5},  // the last open chapter, its highest open level
  };
  for (const Case& c : cases) {
    MenuWorld w;
    w.OpenLevels(0, c.chapter0);
    w.OpenLevels(1, c.chapter1);
    w.Load();
    EXPECT_EQ(w.TextAt("Canvas/LayerMenu/btLevel/Text"), c.text);
    w.Press("Canvas/LayerMenu/btLevel");
    w.Frame();
    EXPECT_EQ(w.SceneName(), "GameScene") << c.text;
    EXPECT_EQ(w.record()->m_CurrentBigLevel, c.bigLevel) << c.text;
    EXPECT_EQ(w.record()->m_CurrentLevel, c.level) << c.text;
  }
}

TEST(MainMenu, LevelButtonWithoutLivesOffersLivesAndStays) {
  MenuWorld w;
  w.OpenLevels(0, 8);
  eng::PlayerPrefs::SetInt("life_count_key", 0);
  w.Load();
  RecordingDialog* lives = AddTestDialog(DlgType::LIVE);
  w.Press("Canvas/LayerMenu/btLevel");
  w.Frame();
  EXPECT_EQ(w.SceneName(), "MenuScene");
  EXPECT_TRUE(lives->Opened());
}

TEST(MainMenu, CarriesLivesCoinsSettingsAndTheDailyGift) {
  MenuWorld w;
  w.Load();
  for (const char* path : {"Canvas/LayerMenu/LifeAndCoin/btLife", "Canvas/LayerMenu/LifeAndCoin/btCoin",
                           "Canvas/LayerMenu/LifeAndCoin/btSetting", "Canvas/LayerMenu/btGift"})
    EXPECT_TRUE(w.Shown(path)) << path;
  // Today's gift was given on arrival: the button says when the next one comes.
  w.Press("Canvas/LayerMenu/btGift");
  w.Frame();
  EXPECT_EQ(w.TextAt(std::string("Canvas/LayerMenu/") + kToastText), game::MenuSceneUI::kNextGiftText);
  // A new day while the menu stays open: the button opens the gift.
  RecordingDialog* gift = AddTestDialog(DlgType::DAILYBOUNDS);
  w.clock.AdvanceDays(1);
  w.Press("Canvas/LayerMenu/btGift");
  w.Frame();
  EXPECT_TRUE(gift->Opened());
}

TEST(LockedPress, SaysWhatOpensTheLevelOrChapterAndGoesAway) {
  struct Case {
    const char* screen;  // the screen the toast shows on
    const char* button;
    SceneLayerType layer;
    const char* text;
  };
  const Case cases[] = {
      {"Canvas/LayerLevel/Level", "Canvas/LayerLevel/Level/Grid/Pages/lock7", SceneLayerType::Layer_Level,
       "Win level 6 to open"},
      {"Canvas/LayerLevel/Level", "Canvas/LayerLevel/Level/Grid/Pages/lock12", SceneLayerType::Layer_Level,
       "Win level 11 to open"},
      {"Canvas/LayerLevel/BigLevel", "Canvas/LayerLevel/BigLevel/ChapterList/Content/chapter2",
       SceneLayerType::Layer_BigLevel, "Win level 120 of Chapter 1 to open"},
  };
  for (const Case& c : cases) {
    MenuWorld w;
    w.OpenLevels(0, 6);
    w.record()->SetBuyDiscountStore();  // no offer over the screens on arrival
    w.Load(c.layer);
    w.Press(c.button);
    w.Frame();
    const std::string toast = std::string(c.screen) + "/" + kToastText;
    EXPECT_EQ(w.TextAt(toast), c.text) << c.button;
    EXPECT_EQ(w.SceneName(), "MenuScene") << c.button << ": nothing opens";
    EXPECT_EQ(w.Layer(), c.layer) << c.button;
    w.Frame(ToastFrames());
    EXPECT_FALSE(w.FindPath(std::string(c.screen) + "/Toast")) << c.button << ": the toast goes by itself";
  }
}
