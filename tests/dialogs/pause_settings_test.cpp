// Pause, settings, help and rating in the game scene: the pause ads and the ways out through
// the lost-life question, the skin strip and its arrows, the help page by level with the board
// paused until the release that closes it, and the rating prompt reaching the store page only
// through the bridge.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "board/GameType.h"
#include "dialogs/DlgManage.h"
#include "dialogs/PopDlgBase.h"
#include "dialogs/BuyPropDlg.h"
#include "engine/input/Input.h"
#include "platform/PluginOverlay.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "dialogs/HelpInGameDlg.h"
#include "dialogs/LostLifeDlg.h"
#include "dialogs/PauseDlg.h"
#include "dialogs/RatingDlg.h"
#include "dialogs/SettingDlg.h"
#include "game/endlevel_fixture.h"
#include "player/DataManage.h"
#include "support/GameWorld.h"

using endlevel::Press;
using game::DataManage;
using game::DlgType;
using game::GameType;

namespace {

constexpr const char* kLevel =
    R"({"Time":60,"BlockCount":0,"Tile":"0,0,5|0|0;1,0,5|0|0;0,1,6|0|0;1,1,6|0|0"})";

// Members are built in the order they are declared, whatever the constructor lists: the clock
// guard before the world, the plug-in guard after it. They are destroyed in reverse, so keep this
// order when adding one.
struct DlgWorld {
  explicit DlgWorld(LevelChoice choice = {}) : w(GameWorld::WithRecord(kLevel, choice)) {}
  endlevel::ClockGuard time;
  GameWorld w;
  endlevel::PluginGuard bridge;

  DataManage& record() { return *DataManage::Instance(); }
  game::DlgManage& registry() { return *game::DlgManage::Instance(); }
  // Opens the dialog through the HUD button, as a player does, and gives it 0.4 s to come up. The
  // result is null when the registered dialog is not a PauseDlg.
  game::PauseDlg* Pause() {
    Press(w, w.ui()->btPause);
    w.Step(0.4f);
    return dynamic_cast<game::PauseDlg*>(registry().dlgPause->GetComponent<game::PopDlgBase>());
  }
};

TEST(PauseDialog, AsksForBothInterstitialsOrTheNativeAdInstead) {
  // Each pass has a world of its own, so the calls counted in the first do not add to the second.
  for (const bool native : {false, true}) {
    SCOPED_TRACE(native ? "native ad ready" : "no native ad");
    DlgWorld s;
    s.w.PlayUntilStarted();
    // Set before the dialog opens, because the choice of ads is made on opening.
    s.bridge.plugin->blNative = native;
    game::PauseDlg* pause = s.Pause();
    ASSERT_TRUE(pause && pause->IsActive());
    EXPECT_EQ(s.w.board()->_GameType, GameType::Pause);
    EXPECT_EQ(s.bridge.plugin->Count("on_ShowPauseDlgAd0"), 1);
    // The first ad is asked for either way; only the second gives way to the native ad.
    EXPECT_EQ(s.bridge.plugin->Count("on_ShowPauseDlgAd1"), native ? 0 : 1);
    EXPECT_EQ(pause->m_bShowNativeAd, native);
    Press(s.w, pause->btResume);
    s.w.Step(0.4f);
    EXPECT_FALSE(pause->IsActive());
    // At least one, as the test does not fix how often the ad is hidden on the way out.
    EXPECT_GE(s.bridge.plugin->Count("on_HideNativeAd"), 1);
    EXPECT_EQ(s.w.board()->_GameType, GameType::Start);
  }
}

// In the game the back key belongs to the dialog on top: it resumes from the pause dialog,
// declines the lost-life question, closes the shop over the prop purchase and then the
// purchase itself; with nothing open it pauses.
TEST(BackKey, InTheGameItAnswersTheTopDialogAndPausesOnlyWithNoneOpen) {
  DlgWorld s;
  s.w.PlayUntilStarted();
  auto back = [&] {
    eng::Input::QueueKey(eng::Key::Back);
    s.w.Frame();
  };
  auto open = [&](DlgType type) {
    const eng::Ref<eng::GameObject>* field = s.registry().Field(type);
    return field && *field && (*field)->GetComponent<game::PopDlgBase>()->IsActive();
  };
  back();
  EXPECT_TRUE(open(DlgType::PAUSE)) << "nothing open: the key pauses";
  s.w.Step(0.4f);
  back();
  EXPECT_FALSE(open(DlgType::PAUSE));
  s.w.Step(0.6f);
  EXPECT_EQ(s.w.board()->_GameType, GameType::Start) << "the key resumed the game";

  game::PauseDlg* pause = s.Pause();
  // The plug-in's video over the dialog takes the key first; the dialog stays.
  game::PluginOverlay::Ensure()->ShowVideo();
  back();
  EXPECT_TRUE(open(DlgType::PAUSE)) << "the key went to the video above it";
  EXPECT_FALSE(game::PluginOverlay::Instance()->AnyShown());
  s.w.Step(0.4f);
  Press(s.w, pause->btRestart);
  s.w.Step(0.4f);
  ASSERT_TRUE(open(DlgType::LOSTLIFE));
  back();
  EXPECT_FALSE(open(DlgType::LOSTLIFE));
  s.w.Step(0.6f);
  EXPECT_EQ(s.w.board()->_GameType, GameType::Start) << "declined: play goes on";
  EXPECT_EQ(s.record().GetLifeCount(), 5);

  // As a prop button with none left opens it.
  auto* buy = dynamic_cast<game::BuyPropDlg*>(s.registry().ShowDlg(DlgType::BUYPROP, true, true, true));
  ASSERT_TRUE(buy);
  buy->ShowDlgByType(0, [] {});
  s.w.Step(0.4f);
  ASSERT_TRUE(open(DlgType::BUYPROP));
  ASSERT_TRUE(s.registry().ShowDlg(DlgType::SHOP, true, true, true));
  s.w.Step(0.4f);
  back();
  EXPECT_FALSE(open(DlgType::SHOP));
  EXPECT_TRUE(open(DlgType::BUYPROP));
  EXPECT_EQ(s.registry().GetCurrentDlgType(), DlgType::BUYPROP);
  s.w.Step(0.4f);
  back();
  EXPECT_FALSE(open(DlgType::BUYPROP));
  EXPECT_FALSE(open(DlgType::PAUSE)) << "the key closed the purchase and paused nothing";
  s.w.Step(0.6f);
  EXPECT_EQ(s.w.board()->_GameType, GameType::Start);
}

// The lost-life question says what leaving costs: a life, or none while lives are unlimited
// or none are left.
TEST(PauseDialog, TheLostLifeQuestionSaysWhetherLeavingCostsALife) {
  struct Case {
    const char* name;
    int lives;
    bool unlimited;
    bool minusOne;
    const char* info;
  };
  for (const Case& c : {Case{"lives", 3, false, true, "Leaving now costs a life."},
                        Case{"unlimited", 3, true, false, "Lives are unlimited: leaving costs no life."},
                        Case{"none left", 0, false, false, "Leaving now costs no life."}}) {
    SCOPED_TRACE(c.name);
    DlgWorld s;
    eng::PlayerPrefs::SetInt("life_count_key", c.lives);
    if (c.unlimited) s.record().SetFullLifeEndDate(2);
    s.w.PlayUntilStarted();
    game::PauseDlg* pause = s.Pause();
    Press(s.w, pause->btMenu);
    s.w.Step(0.4f);
    auto* lost = s.registry().dlgLostLife->GetComponent<game::LostLifeDlg>();
    ASSERT_TRUE(lost->IsActive());
    eng::GameObject* minus = lost->gameObject()->Find("obj/heart/txtLost");
    ASSERT_TRUE(minus);
    EXPECT_EQ(minus->activeSelf(), c.minusOne);
    eng::GameObject* info = lost->gameObject()->Find("obj/lbInfo");
    ASSERT_TRUE(info && info->GetComponent<eng::Text>());
    EXPECT_EQ(info->GetComponent<eng::Text>()->text, c.info);
  }
}

TEST(PauseDialog, RestartAndMenuGoThroughTheLostLifeQuestion) {
  struct Case {
    bool menu;
    game::LostOkType type;
  };
  // Both buttons lead to the same dialog, and the stored LostOkType is all that tells the two
  // requests apart.
  for (const Case c : {Case{false, game::LostOkType::RESTART}, Case{true, game::LostOkType::MENU}}) {
    DlgWorld s;
    s.w.PlayUntilStarted();
    game::PauseDlg* pause = s.Pause();
    Press(s.w, c.menu ? pause->btMenu : pause->btRestart);
    s.w.Step(0.4f);
    auto* lost = s.registry().dlgLostLife->GetComponent<game::LostLifeDlg>();
    EXPECT_TRUE(lost->IsActive());
    EXPECT_EQ(lost->_lostOkType, c.type);
    EXPECT_FALSE(pause->IsActive());
    EXPECT_EQ(s.registry().GetCurrentDlgType(), DlgType::LOSTLIFE);
    // Staying resumes play; no life is spent.
    const int lives = s.record().GetLifeCount();
    Press(s.w, lost->btClose);
    s.w.Step(0.4f);
    EXPECT_EQ(s.w.board()->_GameType, GameType::Start);
    EXPECT_EQ(s.record().GetLifeCount(), lives);
  }
}

// Restart asks about restarting, not leaving, and says what it costs; the menu keeps the
// leaving words.
TEST(PauseDialog, TheQuestionIsWordedForWhatConfirmingDoes) {
  struct Case {
    const char* name;
    bool restart;
    int lives;
    bool unlimited;
    const char* title;
    const char* info;
    const char* ok;
  };
  const Case cases[] = {
      {"restart", true, 3, false, "Restart the Level?", "Restarting now costs a life.", "Restart"},
      {"restart unlimited", true, 3, true, "Restart the Level?", "Lives are unlimited: restarting costs no life.",
       "Restart"},
      {"restart none left", true, 0, false, "Restart the Level?", "No lives left: a restart needs one.", "Restart"},
      {"menu", false, 3, false, "Leave the Level?", "Leaving now costs a life.", "Leave"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DlgWorld s;
    eng::PlayerPrefs::SetInt("life_count_key", c.lives);
    if (c.unlimited) s.record().SetFullLifeEndDate(2);
    s.w.PlayUntilStarted();
    game::PauseDlg* pause = s.Pause();
    Press(s.w, c.restart ? pause->btRestart : pause->btMenu);
    s.w.Step(0.4f);
    auto* lost = s.registry().dlgLostLife->GetComponent<game::LostLifeDlg>();
    ASSERT_TRUE(lost->IsActive());
    auto text = [&](const char* path) {
      eng::GameObject* go = lost->gameObject()->Find(path);
      const eng::Text* t = go ? go->GetComponent<eng::Text>() : nullptr;
      return t ? t->text : std::string("<none>");
    };
    EXPECT_EQ(text("obj/title/txtTitle"), c.title);
    EXPECT_EQ(text("obj/lbInfo"), c.info);
    EXPECT_EQ(text("obj/btOk/Text"), c.ok);
  }
}

// No two of the pause dialog's buttons touch, even with the resume button at the top of its
// pulse.
TEST(PauseDialog, NoTwoButtonsTouch) {
  DlgWorld s;
  s.w.PlayUntilStarted();
  game::PauseDlg* pause = s.Pause();
  ASSERT_TRUE(pause && pause->IsActive());
  s.w.Step(1);
  struct Box {
    const char* name;
    eng::Vec2 lo, hi;
  };
  std::vector<Box> boxes;
  const std::pair<const char*, eng::Ref<eng::Button>> buttons[] = {
      {"resume", pause->btResume}, {"restart", pause->btRestart}, {"menu", pause->btMenu},
      {"music", pause->btMusic},   {"sound", pause->btSound},     {"help", pause->btHelp},
      {"settings", pause->btSetting}};
  for (const auto& [name, bt] : buttons) {
    ASSERT_TRUE(bt) << name;
    eng::Vec2 c[4];
    bt->GetComponent<eng::RectTransform>()->GetCanvasCorners(c);
    // The pulse grows a button by 5% about its middle.
    const eng::Vec2 mid{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
    const eng::Vec2 half{std::abs(c[2].x - c[0].x) * 0.525f, std::abs(c[2].y - c[0].y) * 0.525f};
    boxes.push_back({name, {mid.x - half.x, mid.y - half.y}, {mid.x + half.x, mid.y + half.y}});
  }
  constexpr float kGap = 12;  // canvas units of panel between any two
  for (size_t i = 0; i < boxes.size(); ++i)
    for (size_t j = i + 1; j < boxes.size(); ++j) {
      const Box &a = boxes[i], &b = boxes[j];
      const bool apart = a.hi.x + kGap <= b.lo.x || b.hi.x + kGap <= a.lo.x || a.hi.y + kGap <= b.lo.y ||
                         b.hi.y + kGap <= a.lo.y;
      EXPECT_TRUE(apart) << a.name << " and " << b.name;
    }
}

// Help and settings open over the pause dialog; the back key closes the one on top first, and
// only then resumes the game.
TEST(PauseDialog, HelpAndSettingsOpenOverItAndBackClosesTheTopOneFirst) {
  DlgWorld s;  // level 2: the game's help copy has no page of its own for it
  s.w.PlayUntilStarted();
  auto back = [&] {
    eng::Input::QueueKey(eng::Key::Back);
    s.w.Frame();
    s.w.Step(0.5f);
  };
  auto open = [&](DlgType type) { return (*s.registry().Field(type))->GetComponent<game::PopDlgBase>()->IsActive(); };
  struct Case {
    const char* name;
    DlgType kind;
    eng::Ref<eng::Button> game::PauseDlg::*button;
  };
  const Case cases[] = {{"help", DlgType::HELPINGAME, &game::PauseDlg::btHelp},
                        {"settings", DlgType::SETTING, &game::PauseDlg::btSetting}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game::PauseDlg* pause = s.Pause();
    ASSERT_TRUE(pause && pause->IsActive());
    Press(s.w, pause->*c.button);
    s.w.Step(0.5f);
    ASSERT_TRUE(open(c.kind));
    EXPECT_TRUE(pause->IsActive()) << "the pause dialog stays beneath";
    EXPECT_EQ(s.registry().GetCurrentDlgType(), c.kind);
    if (c.kind == DlgType::HELPINGAME) {
      auto* help = s.registry().dlgHelpInGame->GetComponent<game::HelpInGameDlg>();
      EXPECT_TRUE(help->objLevel01->activeSelf()) << "a page to read, not an empty panel";
    }
    back();
    EXPECT_FALSE(open(c.kind));
    EXPECT_TRUE(pause->IsActive());
    EXPECT_EQ(s.registry().GetCurrentDlgType(), DlgType::PAUSE);
    EXPECT_EQ(s.w.board()->_GameType, GameType::Pause) << "still paused under the pause dialog";
    back();
    EXPECT_FALSE(pause->IsActive());
    EXPECT_EQ(s.w.board()->_GameType, GameType::Start);
  }
}

TEST(Settings, TheArrowsStoreTheSkinAtOnceAndSlideTheStrip) {
  DlgWorld s;
  // Starting from skin 0 puts the strip at its left end, so only the right arrow may be live.
  s.record().SetGameSkinKey(0);
  auto* dlg = dynamic_cast<game::SettingDlg*>(s.registry().ShowDlg(DlgType::SETTING, true, true, true));
  ASSERT_TRUE(dlg);
  s.w.Step(0.4f);
  eng::GameObject* strip = dlg->objScrollContent.Get();
  EXPECT_FLOAT_EQ(strip->transform().localPosition().x, 0);
  EXPECT_TRUE(dlg->btRight->interactable());
  EXPECT_FALSE(dlg->btLeft->interactable());

  Press(s.w, dlg->btRight);
  EXPECT_EQ(s.record().GetGameSkinKey(), 1) << "stored at once";
  EXPECT_FALSE(dlg->btRight->interactable());
  EXPECT_TRUE(dlg->btLeft->interactable());
  // Two samples of one slide: after 0.3 s it must have left 0, and after 0.8 s in all it must rest
  // at -196, the place of skin 1.
  s.w.Step(0.3f);
  EXPECT_NE(strip->transform().localPosition().x, 0) << "sliding";
  s.w.Step(0.5f);
  EXPECT_NEAR(strip->transform().localPosition().x, -196, 0.01);

  Press(s.w, dlg->btLeft);
  EXPECT_EQ(s.record().GetGameSkinKey(), 0);
  s.w.Step(0.8f);
  EXPECT_NEAR(strip->transform().localPosition().x, 0, 0.01);

  // Reopened, it reads the stored skin again.
  s.registry().ShowDlg(DlgType::SETTING, false, true, true);
  s.w.Step(0.4f);
  // Changed while the dialog is closed and the strip stands at 0, so only reading the record on
  // opening can bring it to -196.
  s.record().SetGameSkinKey(1);
  s.registry().ShowDlg(DlgType::SETTING, true, true, true);
  s.w.Step(0.4f);
  EXPECT_NEAR(strip->transform().localPosition().x, -196, 0.01);
  EXPECT_TRUE(dlg->btLeft->interactable());
  EXPECT_FALSE(dlg->btRight->interactable());
}

TEST(Help, ThePageFollowsTheLevelInTheGameAndIsPageOneInTheMenu) {
  struct Case {
    bool inGame;
    int chapter, level, page;
  };
  // In the menu the chapter and level are ignored. In the game only levels 1, 7 and 14 of chapter
  // 0 have a page; 0 means none, which is why level 7 of chapter 1 gives 0.
  const Case cases[] = {{false, 3, 9, 1}, {true, 0, 1, 1}, {true, 0, 7, 2},
                        {true, 0, 14, 3}, {true, 0, 8, 0}, {true, 1, 7, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(game::HelpInGameDlg::PageFor(c.inGame, c.chapter, c.level), c.page)
        << c.inGame << " " << c.chapter << ":" << c.level;
}

TEST(Help, LevelSevenOpensPageTwoAndTheBoardWaitsForTheReleaseThatClosesIt) {
  DlgWorld s({.chapter = 0, .level = 7});
  // Three seconds take the scene past the countdown, at whose end the help opens by itself.
  s.w.Step(3);
  auto* help = s.registry().dlgHelpInGame->GetComponent<game::HelpInGameDlg>();
  ASSERT_TRUE(help->IsActive()) << "opened at the end of the countdown";
  EXPECT_TRUE(help->objLevel02->activeSelf());
  EXPECT_FALSE(help->objLevel01->activeSelf());
  EXPECT_EQ(s.w.board()->_GameType, GameType::Pause);
  // A further five seconds without input show that the page does not close on a timer.
  s.w.Step(5);
  EXPECT_TRUE(help->IsActive());
  // A queued event is handled in the next Frame, so press and release get a frame each and can be
  // checked apart.
  eng::Input::QueuePointer(eng::PointerEvent::Type::Down, {100, 100});
  s.w.Frame();
  EXPECT_TRUE(help->IsActive()) << "a press alone does not close it";
  eng::Input::QueuePointer(eng::PointerEvent::Type::Up, {100, 100});
  s.w.Frame();
  EXPECT_FALSE(help->IsActive());
  EXPECT_EQ(s.w.board()->_GameType, GameType::Start);
}

TEST(Rating, EachOpeningCountsAndRateGoesThroughTheBridge) {
  DlgWorld s;
  // Counts are compared with this starting value, so the test does not depend on what the record
  // holds.
  const int shown = s.record().GetRateShowCount();
  auto* rating = dynamic_cast<game::RatingDlg*>(s.registry().ShowDlg(DlgType::RATING, true, true, true));
  ASSERT_TRUE(rating);
  s.w.Step(0.4f);
  EXPECT_EQ(s.record().GetRateShowCount(), shown + 1);
  Press(s.w, rating->btLater);
  EXPECT_FALSE(rating->IsActive());
  EXPECT_EQ(s.bridge.plugin->Count("on_Rate"), 0) << "later opens nothing";

  s.registry().ShowDlg(DlgType::RATING, true, true, true);
  // The wobble is sampled in mid-motion, well after its 0.8 s delay, so any scale other than 1
  // will do.
  s.w.Step(1.5f);
  EXPECT_NE(rating->btRate->gameObject()->transform().localScale().x, 1)
      << "the rate button wobbles after 0.8 s";
  Press(s.w, rating->btRate);
  EXPECT_EQ(s.bridge.plugin->Count("on_Rate"), 1);
  // IsRate() goes false once the player has rated: it tells whether to ask, not whether it was
  // done.
  EXPECT_FALSE(s.record().IsRate()) << "marked done: the win dialog will not ask again";
  EXPECT_FALSE(rating->IsActive());
  // Two openings, two counts; neither button adds one of its own.
  EXPECT_EQ(s.record().GetRateShowCount(), shown + 2);
}

}  // namespace
