// The scene flow and the menus: loading, the main menu's play button, the layers and their
// hand-over from the game, the back key, the chapter list, the level grid's pages and drags,
// the lives check, the offer countdown, the campaign map and the screen dump.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../support/TestDialog.h"
#include "MenuWorld.h"
#include "engine/backend/ScriptPlayer.h"
#include "engine/render/Sprites.h"
#include "engine/time/Time.h"
#include "engine/ui/Widgets.h"
#include "engine/ui/Image.h"
#include "dialogs/PopDlgBase.h"
#include "platform/AdjustTokens.h"
#include "screens/BtnLevels.h"
#include "screens/LoadScene.h"
#include "screens/ScreenDump.h"
#include "support/DevOptionsScope.h"

namespace {

using game::DlgType;
using game::SceneLayerType;

// Object paths below the scene's canvas, spelled as MenuWorld::FindPath takes them. The helpers
// below dereference what it returns, so renaming an object in the menu scene means changing these
// strings too.
constexpr const char* kGrid = "Canvas/LayerLevel/Level/Grid";
constexpr const char* kPages = "Canvas/LayerLevel/Level/Grid/Pages";

// Looks the component up anew on each call, so a test can use it again after a scene load has
// replaced the objects.
game::BtnLevels* Grid(MenuWorld& w) { return w.FindPath(kGrid)->GetComponent<game::BtnLevels>(); }
// Zero on the first page and 1000 less for each page further on, so page 2 rests at -1000 and page
// 6 at -5000.
float PagesX(MenuWorld& w) { return w.FindPath(kPages)->transform().localPosition().x; }
std::string PageText(MenuWorld& w) { return w.TextAt("Canvas/LayerLevel/Level/txtPageNumber"); }
// A point of the grid between buttons (left of the first column), in canvas space.
eng::Vec2 GridGap(MenuWorld& w) {
  const eng::Vec2 c = eng::RectTransform::Of(w.FindPath(kGrid))->position();
  return {c.x - 480, c.y + 20};
}

// One button, two results: on an untouched record play goes straight into the first level, and
// once that level has been entered it opens the chapter list instead.
TEST(SceneFlow, FirstPlayGoesIntoLevelOneLaterPressesOpenTheChapterList) {
  MenuWorld w;
  w.Load();
  EXPECT_EQ(w.Layer(), SceneLayerType::Layer_Menu);
  w.Press("Canvas/LayerMenu/btPlay");
  // The press only asks for the scene; the load happens at the end of a frame, so the name is read
  // after one.
  w.Frame();
  EXPECT_EQ(w.SceneName(), "GameScene");
  // Chapters count from 0 and levels from 1, so this pair is the very first level.
  EXPECT_EQ(w.record()->m_CurrentBigLevel, 0);
  EXPECT_EQ(w.record()->m_CurrentLevel, 1);
  EXPECT_EQ(w.plugin->Count("on_HideIconAd"), 1);

  // Back from the game: the level grid of that chapter; back twice to the main menu.
  w.Load(SceneLayerType::Layer_Level);
  EXPECT_EQ(w.Layer(), SceneLayerType::Layer_Level);
  EXPECT_TRUE(w.Shown(kGrid));
  w.Back();
  EXPECT_EQ(w.Layer(), SceneLayerType::Layer_BigLevel);
  w.Back();
  EXPECT_EQ(w.Layer(), SceneLayerType::Layer_Menu);
  w.Press("Canvas/LayerMenu/btPlay");
  w.Frame();
  EXPECT_EQ(w.SceneName(), "MenuScene");
  EXPECT_EQ(w.Layer(), SceneLayerType::Layer_BigLevel);
}

// Sets the record's fields and loads the scene by hand instead of through w.Load, because the test
// dialog has to be put in after the scene is built and before its first start, when the arrival
// opens it.
TEST(SceneFlow, MenuFromTheGameOpensThePlayedChaptersGridAndTheMarkedLivesDialog) {
  MenuWorld w;
  w.OpenLevels(0, 120);
  w.OpenLevels(1, 7);
  w.record()->m_CurrentBigLevel = 1;
  w.record()->ShowBuyLifeDlg = true;
  w.record()->CurrentSceneLayerType = SceneLayerType::Layer_Level;
  eng::SceneManager::LoadScene("MenuScene");
  w.Frame();  // built; nothing has started yet
  RecordingDialog* lives = AddTestDialog(DlgType::LIVE);
  w.Frame(2);
  EXPECT_EQ(w.Layer(), SceneLayerType::Layer_Level);
  // Chapter index 1 is the second chapter, hence "Chapter 2" in the title. Seven levels are open
  // there, so the breathing button is level7, the highest open one.
  EXPECT_EQ(Grid(w)->nBuiltChapter, 1);
  EXPECT_EQ(w.TextAt("Canvas/LayerLevel/Level/title/Text"), "Chapter 2");
  EXPECT_EQ(Grid(w)->btBreathing->gameObject()->name, "level7");
  EXPECT_TRUE(lives->Opened());
  EXPECT_FALSE(w.record()->ShowBuyLifeDlg);  // offered once
}

TEST(SceneFlow, BackKeyWaitsWhileADialogIsOpen) {
  MenuWorld w;
  w.Load(SceneLayerType::Layer_Level);
  RecordingDialog* dlg = AddTestDialog(DlgType::SETTING);
  w.dialogs()->ShowDlg(DlgType::SETTING, true, true, true);
  w.Back();
  EXPECT_EQ(w.Layer(), SceneLayerType::Layer_Level);
  w.dialogs()->ShowDlg(DlgType::SETTING, false, false, true);
  EXPECT_EQ(dlg->Names().back(), "PushEnd");
  // A header button whose dialog this scene lacks leaves nothing open to wait for.
  w.dialogs()->dlgSetting = nullptr;
  w.Press("Canvas/LayerLevel/Level/LifeAndCoin/btSetting");
  EXPECT_EQ(w.OpenDialog(), DlgType::NONE);
  w.Back();
  EXPECT_EQ(w.Layer(), SceneLayerType::Layer_BigLevel);
  w.Back();
  EXPECT_EQ(w.Layer(), SceneLayerType::Layer_Menu);
  EXPECT_EQ(w.plugin->Count("on_Exit"), 0);
  w.Back();  // the main menu asks the platform for its exit prompt
  EXPECT_EQ(w.plugin->Count("on_Exit"), 1);
  EXPECT_EQ(w.SceneName(), "MenuScene");
}

bool IsOpen(MenuWorld& w, DlgType type) {
  const eng::Ref<eng::GameObject>* field = w.dialogs()->Field(type);
  const game::PopDlgBase* dlg = field && *field ? (*field)->GetComponent<game::PopDlgBase>() : nullptr;
  return dlg && dlg->IsActive();
}

// Arriving from a refused restart opens the lives dialog and nothing else, even when the
// discount offer is due; arriving on the chapter list, the level grid entered later opens
// nothing either. The back key then closes the lives dialog before it moves a screen.
TEST(SceneFlow, ARefusedRestartOpensTheLivesDialogAloneOnArrival) {
  for (const SceneLayerType arrival : {SceneLayerType::Layer_Level, SceneLayerType::Layer_BigLevel}) {
    SCOPED_TRACE(game::LayerName(arrival));
    MenuWorld w;
    w.OpenLevels(0, 6);  // past five: the offer is due on the day's first arrival
    w.record()->ShowBuyLifeDlg = true;
    w.Load(arrival);
    EXPECT_TRUE(IsOpen(w, DlgType::LIVE));
    EXPECT_FALSE(IsOpen(w, DlgType::DISCOUNTSTORE)) << "one dialog on arrival";
    EXPECT_EQ(w.OpenDialog(), DlgType::LIVE);
    EXPECT_FALSE(w.record()->ShowBuyLifeDlg);
    w.Step(0.3f);
    if (arrival == SceneLayerType::Layer_BigLevel) {
      w.Back();
      w.Step(0.3f);
      w.Press("Canvas/LayerLevel/BigLevel/ChapterList/Content/chapter1");
      w.Frame(2);
      EXPECT_EQ(w.Layer(), SceneLayerType::Layer_Level);
      EXPECT_FALSE(IsOpen(w, DlgType::DISCOUNTSTORE)) << "the arrival was made once for this load";
      EXPECT_FALSE(IsOpen(w, DlgType::LIVE));
      continue;
    }
    w.Back();
    EXPECT_FALSE(IsOpen(w, DlgType::LIVE));
    EXPECT_EQ(w.Layer(), SceneLayerType::Layer_Level) << "the key went to the dialog";
    EXPECT_EQ(w.OpenDialog(), DlgType::NONE);
    w.Step(0.3f);
    w.Back();
    EXPECT_EQ(w.Layer(), SceneLayerType::Layer_BigLevel);
  }
}

// On every screen of the menu scene, with a dialog opened over another (help over the
// settings, the shop over the lives dialog): the back key closes the top one, then the one
// beneath, and only then moves the screen (or asks for the exit prompt on the main menu). The
// top one closed its own way leaves the lower one on top for the key, too.
TEST(SceneFlow, TheBackKeyClosesStackedDialogsTopFirstOnEveryScreen) {
  struct Screen {
    SceneLayerType layer, back;  // the screen and where its back key leads
  };
  struct Stack {
    DlgType lower, upper;
  };
  const Screen screens[] = {{SceneLayerType::Layer_Menu, SceneLayerType::Layer_Menu},
                            {SceneLayerType::Layer_BigLevel, SceneLayerType::Layer_Menu},
                            {SceneLayerType::Layer_Level, SceneLayerType::Layer_BigLevel}};
  const Stack stacks[] = {{DlgType::SETTING, DlgType::HELPINGAME}, {DlgType::LIVE, DlgType::SHOP}};
  for (const Screen& screen : screens)
    for (const Stack& stack : stacks)
      for (const bool upperByItself : {false, true}) {
        SCOPED_TRACE(std::string(game::LayerName(screen.layer)) + ", kinds " +
                     std::to_string(static_cast<int>(stack.lower)) + " and " +
                     std::to_string(static_cast<int>(stack.upper)) + (upperByItself ? ", top closed by itself" : ""));
        MenuWorld w;
        w.Load(screen.layer);
        ASSERT_EQ(w.OpenDialog(), DlgType::NONE);
        ASSERT_TRUE(w.dialogs()->ShowDlg(stack.lower, true, true, true));
        w.Step(0.3f);
        ASSERT_TRUE(w.dialogs()->ShowDlg(stack.upper, true, true, true));
        EXPECT_EQ(w.OpenDialog(), stack.upper);
        w.Step(0.3f);
        if (upperByItself)
          w.dialogs()->ShowDlg(stack.upper, false, true, true);
        else
          w.Back();
        EXPECT_FALSE(IsOpen(w, stack.upper));
        EXPECT_TRUE(IsOpen(w, stack.lower));
        EXPECT_EQ(w.OpenDialog(), stack.lower) << "the registry names the one beneath";
        w.Step(0.3f);
        w.Back();
        EXPECT_FALSE(IsOpen(w, stack.lower));
        EXPECT_EQ(w.OpenDialog(), DlgType::NONE);
        EXPECT_EQ(w.Layer(), screen.layer) << "no screen moved under the dialogs";
        EXPECT_EQ(w.plugin->Count("on_Exit"), 0);
        w.Step(0.3f);
        w.Back();
        EXPECT_EQ(w.Layer(), screen.back);
        EXPECT_EQ(w.plugin->Count("on_Exit"), screen.layer == SceneLayerType::Layer_Menu ? 1 : 0);
      }
}

// What each menu action sends to the bridge: the plug-in method with its arguments, and the
// analytics token where the action has one. Each action sends its call exactly once.
TEST(MenuBridge, EachActionSendsItsCallOnceWithItsArguments) {
  using Args = game::PluginArgs;
  const auto token = [](std::string_view t) { return Args{std::string(t)}; };
  struct Case {
    const char* name;
    SceneLayerType layer;
    std::function<void(MenuWorld&)> act;
    std::string method;
    Args args;
  };
  const std::string header = "Canvas/LayerLevel/Level/LifeAndCoin/";
  const Case cases[] = {
      {"play", SceneLayerType::Layer_Menu, [](MenuWorld& w) { w.Press("Canvas/LayerMenu/btPlay"); }, "on_HideIconAd",
       {}},
      {"leaderboard", SceneLayerType::Layer_Menu, [](MenuWorld& w) { w.Press("Canvas/LayerMenu/btRank"); }, "on_Rank",
       {}},
      {"back on the main menu", SceneLayerType::Layer_Menu, [](MenuWorld& w) { w.Back(); }, "on_Exit", {}},
      {"rate in the rating prompt", SceneLayerType::Layer_Menu,
       [](MenuWorld& w) {
         w.Press("Canvas/LayerMenu/btRate");
         w.Step(0.3f);
         w.Press("DialogCanvas/RatingDlg/obj/btRate");
       },
       "on_Rate", {}},
      {"the chapter list opens", SceneLayerType::Layer_Menu,
       [](MenuWorld& w) {
         w.record()->GetOncePlayGame();  // not the first press ever
         w.Press("Canvas/LayerMenu/btPlay");
       },
       "SetAdjustEvent", token(game::AdjustToken::kChapterListOpened)},
      {"lives button", SceneLayerType::Layer_Level, [header](MenuWorld& w) { w.Press(header + "btLife"); },
       "SetAdjustEvent", token(game::AdjustToken::kLivesButton)},
      {"coins button", SceneLayerType::Layer_Level, [header](MenuWorld& w) { w.Press(header + "btCoin"); },
       "SetAdjustEvent", token(game::AdjustToken::kCoinsButton)},
      {"the lives dialog asks for a video", SceneLayerType::Layer_Level,
       [header](MenuWorld& w) {
         eng::PlayerPrefs::SetInt("life_count_key", 2);
         w.Press(header + "btLife");
         w.Step(1);
       },
       "hasVideo", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MenuWorld w;
    w.Load(c.layer);
    const size_t before = w.plugin->calls.size();
    c.act(w);
    int n = 0;
    for (size_t i = before; i < w.plugin->calls.size(); ++i)
      n += w.plugin->calls[i].method == c.method && w.plugin->calls[i].args == c.args;
    EXPECT_EQ(n, 1) << c.method;
  }
}

// The bar takes at least three seconds. A load of 1 s is held until 3 s (still loading at 2.9, in
// the menu at 3.1), while a load of 5 s holds the bar until 5 s.
TEST(SceneFlow, TheLoadingBarLetsTheMenuInAfterThreeSecondsOrWhenTheLoadEnds) {
  struct Case {
    float loadSeconds, before, after;
  };
  for (const Case c : {Case{1, 2.9f, 3.1f}, Case{5, 4.9f, 5.1f}}) {
    MenuWorld w;
    // The case is copied into the builder and again into the load step, since both run in later
    // frames and not here.
    eng::SceneManager::Register("TestLoad", [c](eng::Scene&) {
      eng::GameObject* go = eng::GameObject::Create("LoadScene");
      auto* load = go->AddComponent<game::LoadScene>();
      eng::Canvas* canvas = eng::ui::CreateCanvas("Canvas");
      load->m_imgProgress = eng::ui::CreateImage("bar", canvas->gameObject());
      // A single step that is asked again until it returns true. It compares the engine's absolute
      // time, while the loops below count from `start`; the two agree only because `start` lies
      // one short frame after zero, within the 0.1 s margins.
      load->lsLoadStep = {[c] { return eng::Time::time() >= c.loadSeconds; }};
    });
    eng::SceneManager::LoadScene("TestLoad");
    w.Frame();
    const double start = eng::Time::time();
    while (eng::Time::time() - start < c.before) w.Frame();
    EXPECT_EQ(w.SceneName(), "TestLoad") << c.loadSeconds;
    while (eng::Time::time() - start < c.after) w.Frame();
    EXPECT_EQ(w.SceneName(), "MenuScene") << c.loadSeconds;
    // The splash is hidden a single time, however many frames the loading took.
    EXPECT_EQ(w.plugin->Count("HideSplash"), 1);
  }
}

TEST(SceneFlow, RealLoadingSceneShowsItsBarFillingAndHandsOverToTheMainMenu) {
  MenuWorld w;
  w.Load(SceneLayerType::Layer_None, "LoadScene");
  w.Step(1.5f);
  auto* bar = w.FindPath("Canvas/m_panel/barFrame/m_imgProgress")->GetComponent<eng::Image>();
  // 1.5 s of the three-second bar is half. The tolerance of 0.05 allows about 0.15 s for the
  // frames spent on loading the scene.
  EXPECT_NEAR(bar->fillAmount, 0.5f, 0.05f);
  // Brings the total to 3.1 s, just past the bar's three seconds.
  w.Step(1.6f);
  EXPECT_EQ(w.SceneName(), "MenuScene");
  EXPECT_EQ(w.Layer(), SceneLayerType::Layer_Menu);
}

// A page holds 20 levels, so 120 levels make 6 pages and level n is on page (n - 1) / 20 + 1.
// Level 20 gives 19 / 20 = 0, page 1; level 21 gives page 2; level 120 gives 119 / 20 = 5, page 6,
// with the content at -5000.
TEST(LevelGrid, OpensOnThePageOfTheHighestOpenLevel) {
  struct Case {
    int open;
    const char* page;
    float x;  // the content's local x, in viewport widths
  };
  for (const Case c : {Case{1, "1/6", 0}, Case{20, "1/6", 0}, Case{21, "2/6", -1}, Case{120, "6/6", -5}}) {
    MenuWorld w;
    w.OpenLevels(0, c.open);
    w.Load(SceneLayerType::Layer_Level);
    game::BtnLevels* grid = Grid(w);
    EXPECT_EQ(PageText(w), c.page) << c.open;
    EXPECT_FLOAT_EQ(PagesX(w), c.x * 1000) << c.open;
    // Asserted, not just expected, because the lines below index into the list and take its last
    // element.
    ASSERT_EQ(grid->lsBtn.size(), 120u);
    EXPECT_EQ(grid->btBreathing->gameObject()->name, "level" + std::to_string(c.open)) << c.open;
    const std::string last = c.open == 120 ? "level120" : "lock120";
    EXPECT_EQ(grid->lsBtn.back()->gameObject()->name, last) << c.open;
    // The list counts from 0 and the names from 1, so level n sits at n - 1.
    EXPECT_EQ(grid->lsBtn[static_cast<size_t>(c.open - 1)]->gameObject()->name, "level" + std::to_string(c.open));
  }
}

TEST(LevelGrid, ShowsTheStarsOfEachLevel) {
  MenuWorld w;
  w.OpenLevels(0, 4);
  // Takes the level, from 1, and its stars. Levels 3 and 4 stay open without stars, and level 5,
  // at index 4 below, is beyond the four open ones and shows the lock.
  w.record()->SetLevelState(1, 3);
  w.record()->SetLevelState(2, 1);
  w.Load(SceneLayerType::Layer_Level);
  game::BtnLevels* grid = Grid(w);
  auto face = [&](int k) { return grid->lsBtn[static_cast<size_t>(k)]->GetComponent<eng::Image>()->sprite.name; };
  EXPECT_EQ(face(0), eng::Sprites::Load("Sprites/Menu/level_star3").name);
  EXPECT_EQ(face(1), eng::Sprites::Load("Sprites/Menu/level_star1").name);
  EXPECT_EQ(face(2), eng::Sprites::Load("Sprites/Menu/level_star0").name);
  EXPECT_EQ(face(4), eng::Sprites::Load("Sprites/Menu/level_locked").name);
}

// Tries both sides of the threshold in both directions: 5 units leave the page alone and exactly
// 10 turn it. With 20 levels open the grid starts on page 1, so a left drag has a page to go to.
TEST(LevelGrid, DragsOfTenUnitsTurnThePageAndShorterOnesDoNot) {
  MenuWorld w;
  w.OpenLevels(0, 20);
  w.record()->SetBuyDiscountStore();  // the offer would open over the grid on arrival
  w.Load(SceneLayerType::Layer_Level);
  w.Drag(GridGap(w), -5);
  // Long enough for the slide to end; read earlier, the position would still be on its way between
  // two pages.
  w.Step(0.6f);
  EXPECT_EQ(PageText(w), "1/6");
  EXPECT_FLOAT_EQ(PagesX(w), 0);
  w.Drag(GridGap(w), 10);  // to the right on the first page: nowhere to go
  w.Step(0.6f);
  EXPECT_EQ(PageText(w), "1/6");
  EXPECT_NEAR(PagesX(w), 0, 0.01f);
  w.Drag(GridGap(w), -10);
  w.Step(0.6f);
  EXPECT_EQ(PageText(w), "2/6");
  EXPECT_NEAR(PagesX(w), -1000, 0.01f);
  w.Drag(GridGap(w), 5);
  w.Step(0.6f);
  EXPECT_EQ(PageText(w), "2/6");
  w.Drag(GridGap(w), 40);
  w.Step(0.6f);
  EXPECT_EQ(PageText(w), "1/6");
  EXPECT_NEAR(PagesX(w), 0, 0.01f);
}

TEST(LevelGrid, TheLastPageSpringsBackFromALeftDrag) {
  MenuWorld w;
  w.OpenLevels(0, 120);
  w.Load(SceneLayerType::Layer_Level);
  w.Drag(GridGap(w), -60);
  w.Step(0.6f);
  EXPECT_EQ(PageText(w), "6/6");
  EXPECT_NEAR(PagesX(w), -5000, 0.01f);
}

TEST(LevelGrid, ALevelPressStartsTheLevelOrOffersLivesWhenNoneAreLeft) {
  MenuWorld w;
  w.OpenLevels(0, 5);
  // Lives are kept in the player prefs. With none left the press must open the dialog and leave
  // the scene as it is.
  eng::PlayerPrefs::SetInt("life_count_key", 0);
  w.Load(SceneLayerType::Layer_Level);
  RecordingDialog* lives = AddTestDialog(DlgType::LIVE);
  w.Press(std::string(kPages) + "/level3");
  w.Frame();
  EXPECT_EQ(w.SceneName(), "MenuScene");
  EXPECT_TRUE(lives->Opened());
  w.dialogs()->ShowDlg(DlgType::LIVE, false, false, true);
  w.Press(std::string(kPages) + "/lock7");  // locked: nothing
  w.Frame();
  EXPECT_EQ(w.SceneName(), "MenuScene");

  // Changed without reloading the scene: the count is read when a level is pressed, not when the
  // grid is built.
  eng::PlayerPrefs::SetInt("life_count_key", 2);
  w.Press(std::string(kPages) + "/level3");
  w.Frame();
  EXPECT_EQ(w.SceneName(), "GameScene");
  EXPECT_EQ(w.record()->m_CurrentLevel, 3);
}

// The grid object survives the step back to the chapter list, so it must notice the new chapter
// and rebuild. Keeping the first grid would leave page 6/6; 30 open levels belong on page 2, as 29
// / 20 = 1.
TEST(LevelGrid, AnotherChapterPickedInTheSameVisitGetsItsOwnGrid) {
  MenuWorld w;
  w.OpenLevels(0, 120);
  w.OpenLevels(1, 30);
  w.record()->SetBuyDiscountStore();  // the offer would open over the grid on arrival
  w.Load(SceneLayerType::Layer_BigLevel);
  w.Press("Canvas/LayerLevel/BigLevel/ChapterList/Content/chapter1");
  EXPECT_EQ(w.Layer(), SceneLayerType::Layer_Level);
  EXPECT_EQ(PageText(w), "6/6");
  w.Back();
  w.Press("Canvas/LayerLevel/BigLevel/ChapterList/Content/chapter2");
  EXPECT_EQ(Grid(w)->nBuiltChapter, 1);
  EXPECT_EQ(PageText(w), "2/6");
  EXPECT_EQ(Grid(w)->btBreathing->gameObject()->name, "level30");
}

TEST(LevelGrid, TheBackArrowAndTheBackKeyGoToTheSamePlace) {
  struct Case {
    const char* name;
    std::function<void(MenuWorld&)> back;
  };
  const Case cases[] = {
      {"back arrow", [](MenuWorld& w) { w.Press("Canvas/LayerLevel/Level/btnBack"); }},
      {"back key", [](MenuWorld& w) { w.Back(); }},
  };
  for (const Case& c : cases) {
    MenuWorld w;
    w.Load(SceneLayerType::Layer_Level);
    c.back(w);
    w.Frame();
    EXPECT_EQ(w.SceneName(), "MenuScene") << c.name;
    EXPECT_EQ(w.Layer(), SceneLayerType::Layer_BigLevel) << c.name << ": the chapter list";
  }
}

TEST(ChapterList, LocksCountsAndTheScrollForFarPlayers) {
  struct Case {
    int open;  // levels open from the first on
    float y;
  };
  for (const Case c : {Case{240, 0}, Case{241, 190}}) {
    MenuWorld w;
    for (int n = 1; n <= c.open; ++n) w.record()->SetLevelState(n, n <= 5 ? 3 : 0);
    w.Load(SceneLayerType::Layer_BigLevel);
    eng::GameObject* content = w.FindPath("Canvas/LayerLevel/BigLevel/ChapterList/Content");
    EXPECT_FLOAT_EQ(eng::RectTransform::Of(content)->anchoredPosition.y, c.y) << c.open;
    const std::string card = "Canvas/LayerLevel/BigLevel/ChapterList/Content/chapter";
    EXPECT_EQ(w.TextAt(card + "1/txtLevel"), "120/120");
    EXPECT_EQ(w.TextAt(card + "1/txtStar"), "15/360");
    EXPECT_EQ(w.TextAt(card + "3/txtLevel"), c.open == 241 ? "1/120" : "0/120");
    EXPECT_FALSE(w.Shown(card + "2/lock"));
    EXPECT_EQ(w.Shown(card + "3/lock"), c.open == 240) << c.open;
    EXPECT_TRUE(w.Shown(card + "4/lock"));
    EXPECT_EQ(w.TextAt(card + "1/txtLevelCaption"), "open") << "the count says what it counts";
  }
}

TEST(ChapterList, OpenAllOpensEveryChapterAndLevel) {
  MenuWorld w;
  const DevOptionsScope openAll({.blOpenAll = true});
  w.record()->m_CurrentBigLevel = 5;
  w.Load(SceneLayerType::Layer_Level);
  EXPECT_EQ(PageText(w), "6/6");
  EXPECT_EQ(Grid(w)->lsBtn[119]->gameObject()->name, "level120");
  w.Back();
  EXPECT_FALSE(w.Shown("Canvas/LayerLevel/BigLevel/ChapterList/Content/chapter6/lock"));
}

TEST(OfferButton, CountsTheTwoHourWindowDownAndNeverBelowZero) {
  struct Case {
    int seconds;
    bool shown;
    const char* text;
  };
  // The window is 7200 s. After 1 s, 7199 remain, shown as 01:59:59; at 7200 the button still
  // shows zero; at 7201 it is gone. At -600 the clock stands before the window's start, which
  // hides the button too.
  for (const Case c : {Case{1, true, "01:59:59"}, Case{7200, true, "00:00:00"}, Case{7201, false, ""},
                       Case{-600, false, ""}}) {
    MenuWorld w;
    w.OpenLevels(0, 3);  // five or fewer: the offer itself never opens on arrival
    ASSERT_TRUE(w.record()->GetShowDiscountStore());  // the window starts now
    w.clock.AdvanceSeconds(c.seconds);
    w.Load(SceneLayerType::Layer_Level);
    const std::string button = "Canvas/LayerLevel/Level/btSpinGift";
    EXPECT_EQ(w.Shown(button), c.shown) << c.seconds;
    if (c.shown) {
      EXPECT_EQ(w.TextAt(button + "/txtSaleTime"), c.text) << c.seconds;
      w.clock.AdvanceSeconds(1);
      w.Frame();
      // One second more, without a reload: the case at 7200 crosses the end and must hide its
      // button while the scene runs.
      EXPECT_EQ(w.Shown(button), c.seconds < 7200) << c.seconds;
    }
    EXPECT_EQ(w.OpenDialog(), DlgType::NONE);
  }
}

TEST(OfferButton, TheOfferOpensOnTheFirstArrivalOfTheDayPastFiveLevels) {
  MenuWorld w;
  w.OpenLevels(0, 6);
  RecordingDialog* offer = nullptr;
  w.record()->CurrentSceneLayerType = SceneLayerType::Layer_Level;
  eng::SceneManager::LoadScene("MenuScene");
  w.Frame();
  offer = AddTestDialog(DlgType::DISCOUNTSTORE);
  w.Frame(2);
  EXPECT_TRUE(offer->Opened());
  // Buying removes the button on the next frame, with no new arrival on the layer.
  w.record()->SetBuyDiscountStore();
  w.Frame();
  EXPECT_FALSE(w.Shown("Canvas/LayerLevel/Level/btSpinGift"));
}

TEST(MainMenu, PlacesTheIconAdUnlessTheDailyGiftOpens) {
  MenuWorld w;
  w.plugin->blIcon = true;
  w.Load();
  const RecordingPlugin::Call* icon = w.plugin->Last("on_ShowIcon");
  ASSERT_TRUE(icon);
  ASSERT_EQ(icon->args.size(), 4u);
  EXPECT_GT(std::get<float>(icon->args[2]), 0);  // width
  EXPECT_GT(std::get<float>(icon->args[3]), 0);  // height
  // Counted before the second load, so the test can tell that the icon is placed again only after
  // the gift closes, and just once.
  const int before = w.plugin->Count("on_ShowIcon");
  w.clock.AdvanceDays(1);  // a new day: the gift opens, the icon waits for it to close
  w.Load();
  EXPECT_EQ(w.OpenDialog(), DlgType::DAILYBOUNDS);
  EXPECT_EQ(w.plugin->Count("on_ShowIcon"), before);
  w.Step(0.3f);  // the panel slides in
  w.Press("DialogCanvas/dlgDailyBounds/obj/btClose");
  w.Step(0.4f);
  EXPECT_FALSE(w.Shown("DialogCanvas/dlgDailyBounds"));
  EXPECT_EQ(w.plugin->Count("on_ShowIcon"), before + 1);
}

TEST(MainMenu, ThePlayButtonBreathesAfterAPause) {
  MenuWorld w;
  w.Load();
  eng::GameObject* play = w.FindPath("Canvas/LayerMenu/btPlay");
  // The pause ends between 0.7 and 0.9 s after the load: the scale is still exactly 1 here and has
  // begun to grow at the next reading.
  w.Step(0.7f);
  EXPECT_FLOAT_EQ(play->transform().localScale().x, 1);
  w.Step(0.2f);
  EXPECT_GT(play->transform().localScale().x, 1);
}

TEST(CampaignMap, ChaptersLeadToTheirGridAndHomeToTheMainMenu) {
  MenuWorld w;
  w.OpenLevels(0, 120);
  w.OpenLevels(1, 12);
  w.record()->CurrentSceneLayerType = SceneLayerType::Layer_Level;  // as after a game
  w.Load(SceneLayerType::Layer_Level, "BigLevelScene");
  EXPECT_FALSE(w.Shown("Canvas/objBanner"));
  EXPECT_EQ(w.TextAt("Canvas/chapter2/stats/txtLevel"), "12/120");
  EXPECT_TRUE(w.Shown("Canvas/chapter3/lock"));
  EXPECT_FALSE(w.FindPath("Canvas/chapter3")->GetComponent<eng::Button>()->interactable());
  w.Press("Canvas/chapter2");
  // One frame ends with the load; the others let the new scene build and start, so that its layer
  // and grid can be read.
  w.Frame(3);
  EXPECT_EQ(w.SceneName(), "MenuScene");
  EXPECT_EQ(w.Layer(), SceneLayerType::Layer_Level);
  EXPECT_EQ(Grid(w)->nBuiltChapter, 1);

  w.Load(SceneLayerType::Layer_Level, "BigLevelScene");
  // The record still asked for the level layer, yet leaving the map with the back key has to end
  // on the main menu.
  w.Back();
  w.Frame(3);
  EXPECT_EQ(w.SceneName(), "MenuScene");
  EXPECT_EQ(w.Layer(), SceneLayerType::Layer_Menu);
}

TEST(CampaignMap, AFinishedCampaignShowsTheBannerAndAValidLevel) {
  MenuWorld w;
  // Valid chapters are 0 to 5, so 6 is one past the end. The map has to pull the record back to
  // the last level, chapter 5 and level 120, so that later readers find a level that exists.
  w.record()->m_CurrentBigLevel = 6;  // the game moved past the last level of the last chapter
  w.record()->m_CurrentLevel = 1;
  w.Load(SceneLayerType::Layer_Level, "BigLevelScene");
  EXPECT_TRUE(w.Shown("Canvas/objBanner"));
  EXPECT_EQ(w.record()->m_CurrentBigLevel, 5);
  EXPECT_EQ(w.record()->m_CurrentLevel, 120);
}

TEST(ScreenDump, ListsTheVisibleButtonsWithTextsAndCanvasRectangles) {
  MenuWorld w;
  w.OpenLevels(0, 15);
  w.Load();
  const std::string menu = game::ScreenDumpJson();
  EXPECT_NE(menu.find(R"("scene":"MenuScene","layer":"Layer_Menu","dialog":"NONE")"), std::string::npos) << menu;
  EXPECT_NE(menu.find(R"({"path":"Canvas/LayerMenu/btPlay","text":"Play","interactable":true,"rect":[140.0,1020.0,480.0,200.0]})"),
            std::string::npos)
      << menu;
  EXPECT_EQ(menu.find("level1"), std::string::npos);  // the hidden layer is left out

  w.Load(SceneLayerType::Layer_Level);
  const std::string grid = game::ScreenDumpJson();
  EXPECT_NE(grid.find(R"("path":"Canvas/LayerLevel/Level/Grid/Pages/level15","text":"15","interactable":true)"),
            std::string::npos)
      << grid;
  EXPECT_NE(grid.find(R"("path":"Canvas/LayerLevel/Level/Grid/Pages/lock16","interactable":true)"),
            std::string::npos);                        // on the first page, greyed
  EXPECT_EQ(grid.find("lock21"), std::string::npos);   // on a page out of sight
  EXPECT_EQ(grid.find("m_btn\""), std::string::npos);  // the hidden templates
}

TEST(ScreenDump, ADumpLineRunsOnceItsFrameWasPlayed) {
  eng::ScriptPlayer script;
  std::string error;
  ASSERT_TRUE(script.Parse("0.5 dump\n1.0 end\n", error)) << error;
  EXPECT_FALSE(script.Parse("0.5 dump now\n", error));
  EXPECT_NE(error.find("line 1"), std::string::npos);
  // Parsing again starts afresh: the `end` at 1.0 from the first script is gone, or the script
  // could not be finished at 0.52 below.
  ASSERT_TRUE(script.Parse("0.5 dump\n", error));
  int dumps = 0;
  eng::ScriptPlayer::onDump = [&dumps] { ++dumps; };
  script.Pump(0.4);
  // The line's own time is not enough. The frame at 0.5 has yet to be played, so the dump waits
  // for the next pump and shows that frame's result.
  script.Pump(0.5);
  EXPECT_EQ(dumps, 0);
  EXPECT_FALSE(script.Finished());
  script.Pump(0.52);
  EXPECT_EQ(dumps, 1);
  EXPECT_TRUE(script.Finished());
  // The callback is static and holds a reference to the local counter, so it must be cleared
  // before the counter goes out of scope.
  eng::ScriptPlayer::onDump = nullptr;
}

}  // namespace
