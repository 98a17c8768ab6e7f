// What the clock and the props may cost the player: a prop pressed when it can no longer count
// (before play, after the winning pair, during the loss hint) costs nothing and moves no clock;
// anything that covers the board (a dialog, the plug-in's video, purchase panel or exit prompt)
// holds the clock, the ready countdown and the shuffle where they stood, and gives them back
// exactly when it goes.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/BuyPropDlg.h"
#include "dialogs/DlgManage.h"
#include "dialogs/PauseDlg.h"
#include "endlevel_fixture.h"
#include "platform/DesktopPlugin.h"
#include "platform/PlatformPlugin.h"
#include "platform/PluginOverlay.h"
#include "support/GameWorld.h"
#include "support/LevelText.h"

using endlevel::Press;
using game::DataManage;
using game::DlgType;
using game::GameType;
using leveltext::Cell;
using leveltext::Record;

namespace {

constexpr float kFrame = 1.f / 60;

// Three pairs side by side and a stone, on a 60 s clock.
std::string ThreePairs() {
  return Record({Cell(2, 1, 10), Cell(3, 1, 10), Cell(2, 2, 11), Cell(3, 2, 11), Cell(2, 3, 12),
                 Cell(3, 3, 12), Cell(8, 8, 98)},
                60);
}

// The game scene of level 8 with eight levels open (every prop counted from the store), laid
// out and in its ready countdown; `desktop` puts the desktop plug-in with its screens behind the
// bridge, otherwise a test plug-in that answers videos on request.
struct HoldWorld {
  explicit HoldWorld(bool desktop = false)
      : w(GameWorld::WithRecord(ThreePairs(), {.level = 8, .start = false})) {
    if (desktop) {
      game::PluginHost::SetLogFolder({});
      game::InstallPlatform(true);
    } else {
      bridge.emplace();
    }
    for (int i = 1; i <= 8; ++i) record().SetLevelState(i, 0);
    w.Frame(2);
  }
  ~HoldWorld() { game::PluginHost::UnregisterAll(); }
  game::GameUI& ui() { return *w.ui(); }
  game::Board& board() { return *w.board(); }
  DataManage& record() { return *DataManage::Instance(); }
  game::DlgManage& dialogs() { return *game::DlgManage::Instance(); }
  eng::GameObject* root(DlgType kind) { return dialogs().Field(kind)->Get(); }
  game::BuyPropDlg* buy() { return root(DlgType::BUYPROP)->GetComponent<game::BuyPropDlg>(); }
  game::PluginOverlay* overlay() { return game::PluginOverlay::Instance(); }

  // Each prop's stored count set to n.
  void Stock(int n) {
    DataManage& r = record();
    r.SetPropFindCount(n - r.GetPropFindCount());
    r.SetPropShuffaCount(n - r.GetPropShuffaCount());
    r.SetPropTimeCount(n - r.GetPropTimeCount());
    ui().UpdatePropButton();
  }
  std::vector<int> Counts() {
    return {record().GetPropFindCount(), record().GetPropShuffaCount(), record().GetPropTimeCount()};
  }
  bool AllFaceDown() {
    for (int y = 1; y <= 3; ++y)
      for (int x = 2; x <= 3; ++x)
        if (w.TileAt(x, y)->isShowCard || w.TileAt(x, y)->transFront->activeSelf()) return false;
    return true;
  }

  GameWorld w;
  std::optional<endlevel::PluginGuard> bridge;
};

// The three prop buttons, in the HUD's order.
std::vector<std::pair<const char*, eng::Ref<eng::Button>>> Props(game::GameUI& ui) {
  return {{"find", ui.btFind}, {"shuffle", ui.btShuffa}, {"add time", ui.btTime}};
}

}  // namespace

// Each prop pressed at a moment when it can no longer count, or cannot count yet: the store and
// the clock stay as they were, and nothing is offered for sale once the level is decided.
TEST(PropsOutOfPlay, ArePressedForNothingBeforePlayAfterTheWinAndDuringTheLossHint) {
  struct Moment {
    const char* name;
    std::function<void(HoldWorld&)> reach;
    bool decided;  // the level's result is settled
  };
  const std::vector<Moment> moments = {
      {"in the ready countdown", [](HoldWorld&) {}, false},
      {"in the reveal after the countdown",
       [](HoldWorld& h) {
         for (int i = 0; i < 600 && !h.w.TileAt(2, 1)->isShowCard; ++i) h.w.Frame();
       },
       false},
      {"after the winning pair",
       [](HoldWorld& h) {
         h.w.PlayUntilStarted();
         for (int y = 1; y <= 3; ++y) {
           h.w.Tap(2, y);
           h.w.Tap(3, y);
           if (y < 3) h.w.Step(0.3f);  // each pair gone before the next
         }
         h.w.Step(0.3f);
         ASSERT_EQ(h.board()._GameType, GameType::Win);
       },
       true},
      {"in the win sequence, just before its dialog",
       [](HoldWorld& h) {
         h.w.PlayUntilStarted();
         for (int y = 1; y <= 3; ++y) {
           h.w.Tap(2, y);
           h.w.Tap(3, y);
           if (y < 3) h.w.Step(0.3f);  // each pair gone before the next
         }
         h.w.Step(2.4f);
         ASSERT_FALSE(h.root(DlgType::WIN)->activeSelf());
       },
       true},
      {"during the loss hint",
       [](HoldWorld& h) {
         h.w.PlayUntilStarted();
         h.board().reliveType = game::ReliveType::Coins;  // no continue left: the time-out is final
         for (int i = 0; i < 6000 && h.board()._GameType == GameType::Start; ++i) h.w.Frame();
         h.w.Step(0.5f);
         ASSERT_EQ(h.board()._GameType, GameType::GameOver);
         ASSERT_FALSE(h.root(DlgType::GAMEOVER)->activeSelf());
       },
       true},
  };
  for (const Moment& m : moments)
    for (int stock : {2, 0}) {
      for (size_t p = 0; p < 3; ++p) {
        HoldWorld h;
        h.Stock(stock);
        m.reach(h);
        if (HasFatalFailure()) return;
        const std::string name = std::string(Props(h.ui())[p].first) + " " + m.name + " with " +
                                 std::to_string(stock) + " in store";
        h.Stock(stock);
        const std::vector<int> counts = h.Counts();
        const float left = h.board().flMaxTime;
        const float fill = h.board().timeProgressBar->GetValue();
        const GameType state = h.board()._GameType;
        Press(h.w, Props(h.ui())[p].second);
        EXPECT_EQ(h.Counts(), counts) << name;
        EXPECT_EQ(h.board().flMaxTime, left) << name;
        EXPECT_EQ(h.board().timeProgressBar->GetValue(), fill) << name;
        EXPECT_EQ(h.board()._GameType, state) << name << ": no shuffle starts";
        if (stock > 0) {
          EXPECT_TRUE(h.board().lsHintBlock.empty() || m.decided) << name << ": no hint is shown";
        }
        if (m.decided) {
          EXPECT_FALSE(h.buy()->IsActive()) << name << ": nothing is offered for sale";
        }
      }
    }
}

// The clock under each thing that can cover the board during play: while it shows, the seconds
// left stand still; once it has gone they are the same as when it came, and the clock runs on.
TEST(ClockHold, SecondsLeftAreTheSameBeforeAndAfterEveryDialogAndOverlay) {
  struct Cover {
    const char* name;
    std::function<void(HoldWorld&)> open, close;
    std::function<bool(HoldWorld&)> shown;
  };
  auto dialog = [](DlgType kind) {
    return std::function<bool(HoldWorld&)>(
        [kind](HoldWorld& h) { return h.root(kind)->GetComponent<game::PopDlgBase>()->IsActive(); });
  };
  auto openDlg = [](DlgType kind) {
    return std::function<void(HoldWorld&)>(
        [kind](HoldWorld& h) { h.dialogs().ShowDlg(kind, true, true, true); });
  };
  auto closeDlg = [](DlgType kind) {
    return std::function<void(HoldWorld&)>(
        [kind](HoldWorld& h) { h.dialogs().ShowDlg(kind, false, true, true); });
  };
  const std::vector<Cover> covers = {
      {"the video gift's video", [](HoldWorld& h) { Press(h.w, h.ui().btVideo); },
       [](HoldWorld& h) { Press(h.w, h.overlay()->btVideoClose); },
       [](HoldWorld& h) { return h.overlay() && h.overlay()->VideoShown(); }},
      {"the purchase panel", [](HoldWorld&) { game::PluginOverlay::Ensure()->ShowPurchase(0); },
       [](HoldWorld& h) { Press(h.w, h.overlay()->btCancel); },
       [](HoldWorld& h) { return h.overlay() && h.overlay()->PurchaseShown(); }},
      {"the exit prompt", [](HoldWorld&) { game::PluginOverlay::Ensure()->ShowQuit(); },
       [](HoldWorld& h) { Press(h.w, h.overlay()->btQuitNo); },
       [](HoldWorld& h) { return h.overlay() && h.overlay()->QuitShown(); }},
      {"the leaderboard", [](HoldWorld&) { game::PluginOverlay::Ensure()->ShowRanks(); },
       [](HoldWorld& h) { Press(h.w, h.overlay()->btRanksClose); },
       [](HoldWorld& h) { return h.overlay() && h.overlay()->RanksShown(); }},
      {"the prop purchase dialog",
       [](HoldWorld& h) {
         h.Stock(0);
         Press(h.w, h.ui().btTimePlus);
       },
       [](HoldWorld& h) { Press(h.w, h.buy()->btClose); }, dialog(DlgType::BUYPROP)},
      {"the pause dialog", [](HoldWorld& h) { Press(h.w, h.ui().btPause); },
       [](HoldWorld& h) { Press(h.w, h.root(DlgType::PAUSE)->GetComponent<game::PauseDlg>()->btResume); },
       dialog(DlgType::PAUSE)},
      {"the help dialog", openDlg(DlgType::HELPINGAME), closeDlg(DlgType::HELPINGAME),
       dialog(DlgType::HELPINGAME)},
      {"the settings dialog", openDlg(DlgType::SETTING), closeDlg(DlgType::SETTING),
       dialog(DlgType::SETTING)},
      {"the coin shop", openDlg(DlgType::SHOP), closeDlg(DlgType::SHOP), dialog(DlgType::SHOP)},
  };
  for (const Cover& c : covers) {
    HoldWorld h(true);
    h.w.PlayUntilStarted();
    h.w.Step(2);
    const float left = h.board().flMaxTime;
    c.open(h);
    ASSERT_TRUE(c.shown(h)) << c.name;
    h.w.Step(game::PluginOverlay::kVideoSeconds - 1);  // the video still shows
    EXPECT_EQ(h.board().flMaxTime, left) << c.name << ": the clock stands while it shows";
    c.close(h);
    EXPECT_NEAR(h.board().flMaxTime, left, 1.5f * kFrame) << c.name << ": given back as it was";
    h.w.Step(1);
    EXPECT_FALSE(c.shown(h)) << c.name;
    EXPECT_EQ(h.board()._GameType, GameType::Start) << c.name;
    EXPECT_NEAR(h.board().flMaxTime, left - 1, 0.5f) << c.name << ": and runs on";
  }
}

// The prop purchase dialog opened while the board is not in plain play: the countdown, and a
// shuffle, stop where they stand behind it; nothing turns face-up and no second passes, and when
// it closes the board carries on from there.
TEST(ClockHold, ThePropPurchaseDialogHoldsTheCountdownAndAShuffleWhereTheyStood) {
  struct Case {
    const char* name;
    std::function<void(HoldWorld&)> reach;
  };
  const std::vector<Case> cases = {
      {"in the ready countdown", [](HoldWorld& h) { h.w.Step(0.5f); }},
      {"in a shuffle",
       [](HoldWorld& h) {
         h.w.PlayUntilStarted();
         h.w.Step(1);
         ASSERT_TRUE(h.board().onShuffle());
         h.w.Step(0.2f);
       }},
  };
  for (const Case& c : cases) {
    HoldWorld h;
    h.Stock(0);
    c.reach(h);
    if (HasFatalFailure()) return;
    const float left = h.board().flMaxTime;
    const GameType state = h.board()._GameType;
    Press(h.w, h.ui().btFindPlus);
    ASSERT_TRUE(h.buy()->IsActive()) << c.name;
    h.w.Step(6);
    EXPECT_EQ(h.board().flMaxTime, left) << c.name << ": no second passes behind the dialog";
    EXPECT_EQ(h.board()._GameType, state) << c.name << ": the board waits where it stood";
    EXPECT_TRUE(h.AllFaceDown()) << c.name << ": nothing turns face-up behind the dialog";

    Press(h.w, h.buy()->btClose);
    EXPECT_EQ(h.board().flMaxTime, left) << c.name;
    h.w.PlayUntilStarted();
    EXPECT_NEAR(h.board().flMaxTime, left, 2 * kFrame) << c.name << ": play starts with the seconds it had";
    h.w.Step(1);
    EXPECT_NEAR(h.board().flMaxTime, left - 1, 3 * kFrame) << c.name << ": and the clock runs";
  }
}

// Find pressed while a shuffle turns the faces: the re-deal would leave its marks on tiles that
// no longer match, so the prop waits in store until the shuffle is over.
TEST(PropsOutOfPlay, FindPressedInAShuffleWaitsInStore) {
  HoldWorld h;
  h.Stock(2);
  h.w.PlayUntilStarted();
  Press(h.w, h.ui().btShuffa);
  ASSERT_EQ(h.record().GetPropShuffaCount(), 1);
  for (float at : {0.05f, 0.5f}) {
    h.w.Step(at);
    ASSERT_EQ(h.board()._GameType, GameType::Pause) << at;
    Press(h.w, h.ui().btFind);
    EXPECT_EQ(h.record().GetPropFindCount(), 2) << at << " s into the shuffle";
    EXPECT_TRUE(h.board().lsHintBlock.empty()) << at;
  }
  h.w.PlayUntilStarted();
  Press(h.w, h.ui().btFind);
  EXPECT_EQ(h.record().GetPropFindCount(), 1) << "spent once the new faces show";
  ASSERT_EQ(h.board().lsHintBlock.size(), 2u);
  EXPECT_EQ(h.board().lsHintBlock[0]->nBlockId, h.board().lsHintBlock[1]->nBlockId) << "a pair that matches";
}

// The last-ten-seconds ticks count the clock's seconds: under the pause dialog they wait with it.
TEST(ClockHold, TheLastTenSecondsTicksWaitWithTheClock) {
  HoldWorld h;
  h.w.PlayUntilStarted();
  for (int i = 0; i < 6000 && h.board().flMaxTime > 8.5f; ++i) h.w.Frame();
  auto ticks = [&h] {
    int n = 0;
    for (const auto& s : h.w.Sounds()) n += s.type == game::eAudioType::SOUND_DAOJISHI;
    return n;
  };
  ASSERT_EQ(ticks(), 2) << "00:09 and 00:08";
  Press(h.w, h.ui().btPause);
  ASSERT_TRUE(h.root(DlgType::PAUSE)->activeSelf());
  h.w.Step(5);
  EXPECT_EQ(ticks(), 2) << "no tick while the clock stands";
  Press(h.w, h.root(DlgType::PAUSE)->GetComponent<game::PauseDlg>()->btResume);
  h.w.Step(0.2f);
  EXPECT_EQ(ticks(), 3) << "they go on with the clock";
}
