// The desktop's own behaviour in the game scene: a window that loses the focus pauses the game
// (or holds the clock where there is no game running) and loses no play time; the arrow keys
// move a cursor over the tiles and Enter or Space taps the tile under it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/DlgManage.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "engine/ui/EventSystem.h"
#include "game/KeyCursor.h"
#include "game/WindowPause.h"
#include "support/GameWorld.h"
#include "support/LevelText.h"

using game::DlgType;
using game::GameType;
using game::KeyCursor;
using game::Point;
using leveltext::Cell;
using leveltext::Record;

namespace {

// Pair 10 on (2,2) and (5,2) with a stone (98) between them on (4,2); pair 11 on (2,5) and
// (6,6). The pair 10 still links round the stone through the empty row below.
std::string Gaps(int time = 100) {
  return Record({Cell(2, 2, 10), Cell(5, 2, 10), Cell(4, 2, 98), Cell(2, 5, 11), Cell(6, 6, 11)}, time);
}

void Focus(GameWorld& w, bool focused) {
  eng::Input::QueueFocus(focused);
  w.Frame();
}

void Press(GameWorld& w, eng::Key key) {
  eng::Input::QueueKey(key);
  w.Frame();
}

eng::GameObject* PauseDialog() {
  game::DlgManage* dlg = game::DlgManage::Instance();
  return dlg ? dlg->dlgPause.Get() : nullptr;
}

}  // namespace

TEST(WindowPause, LosingTheFocusInPlayOpensThePauseDialogAndStopsTheClock) {
  GameWorld w = GameWorld::WithRecord(Gaps());
  w.PlayUntilStarted();
  game::Board& b = *w.board();
  ASSERT_TRUE(PauseDialog()) << "the game scene has its pause dialog";
  w.Step(1);
  const float left = b.flMaxTime;

  Focus(w, false);
  EXPECT_EQ(b._GameType, GameType::Pause);
  w.Step(30);  // a window hidden for half a minute
  EXPECT_EQ(b.flMaxTime, left) << "no play time lost to a hidden window";
  EXPECT_TRUE(PauseDialog()->activeSelf());
  EXPECT_EQ(game::DlgManage::Instance()->GetCurrentDlgType(), DlgType::PAUSE);

  Focus(w, true);
  w.Step(2);
  EXPECT_EQ(b._GameType, GameType::Pause) << "the player resumes, not the window";
  EXPECT_TRUE(PauseDialog()->activeSelf());
  EXPECT_EQ(b.flMaxTime, left);
  EXPECT_FALSE(game::WindowPause::ClockHeld()) << "the dialog pauses play; the clock itself runs";
}

TEST(WindowPause, WithoutAPauseDialogTheBoardPausesAndResumesWithTheFocus) {
  GameWorld w = GameWorld::WithRecord(Gaps());
  w.PlayUntilStarted();
  game::Board& b = *w.board();
  game::DlgManage::Instance()->dlgPause = nullptr;
  const float left = b.flMaxTime;

  Focus(w, false);
  EXPECT_EQ(b._GameType, GameType::Pause);
  w.Step(20);
  EXPECT_EQ(b.flMaxTime, left);
  Focus(w, true);
  EXPECT_EQ(b._GameType, GameType::Start);
  w.Step(1);
  EXPECT_NEAR(b.flMaxTime, left - 1, 0.05f) << "the clock runs on from where it stopped";
}

// Outside play (the countdown before it, or a game already paused) the scaled clock is held, so
// nothing timed moves on; it runs again at the same rate with the focus.
TEST(WindowPause, OutsidePlayTheClockIsHeldUntilTheFocusReturns) {
  GameWorld w = GameWorld::WithRecord(Gaps(), {.start = false});
  w.Frame(3);
  game::Board& b = *w.board();
  ASSERT_NE(b._GameType, GameType::Start) << "still counting down";
  Focus(w, false);
  EXPECT_TRUE(game::WindowPause::ClockHeld());
  const double before = eng::Time::time();
  w.Step(60);
  EXPECT_EQ(eng::Time::time(), before);
  EXPECT_NE(b._GameType, GameType::Start) << "the countdown waits for the window";
  Focus(w, true);
  EXPECT_FALSE(game::WindowPause::ClockHeld());
  EXPECT_EQ(eng::Time::timeScale(), 1.f);
  w.PlayUntilStarted();

  // Paused already (the dialog is open): the focus loss holds the clock, the return frees it.
  Focus(w, false);
  ASSERT_EQ(b._GameType, GameType::Pause);
  Focus(w, true);
  Focus(w, false);
  EXPECT_TRUE(game::WindowPause::ClockHeld());
  Focus(w, true);
  EXPECT_EQ(eng::Time::timeScale(), 1.f);
}

TEST(KeyCursor, ArrowsJumpOverEmptyCellsAndStonesToTheNearestTile) {
  GameWorld w = GameWorld::WithRecord(Gaps());
  w.PlayUntilStarted();
  const game::Board& b = *w.board();
  struct Case {
    Point from;
    int dx, dy;
    Point to;
  };
  for (const Case c : {
           Case{{2, 2}, 1, 0, {5, 2}},   // over an empty cell and the stone
           Case{{2, 2}, 0, 1, {2, 5}},   // the same column, three rows up
           Case{{2, 5}, 1, 0, {6, 6}},   // nothing in the row: the smallest turn aside
           Case{{6, 6}, 0, -1, {5, 2}},  // down: one column aside beats four
           Case{{5, 2}, -1, 0, {2, 2}},
           Case{{2, 2}, -1, 0, {2, 2}},  // nothing that way: it stays
           Case{{6, 6}, 0, 1, {6, 6}},
       }) {
    const Point to = KeyCursor::Step(b, c.from, c.dx, c.dy);
    EXPECT_EQ(to._x, c.to._x) << c.from._x << "," << c.from._y << " by " << c.dx << "," << c.dy;
    EXPECT_EQ(to._y, c.to._y) << c.from._x << "," << c.from._y << " by " << c.dx << "," << c.dy;
  }
}

TEST(KeyCursor, KeysMoveAVisibleCursorAndSelectingTwoTilesMakesAMatch) {
  GameWorld w = GameWorld::WithRecord(Gaps());
  w.PlayUntilStarted();
  game::Board& b = *w.board();
  KeyCursor* cursor = KeyCursor::Instance();
  ASSERT_TRUE(cursor);
  EXPECT_FALSE(cursor->objFrame->activeSelf()) << "no cursor before the first arrow";

  Press(w, eng::Key::Down);  // the first arrow shows it on the tile nearest the centre
  ASSERT_TRUE(cursor->IsShown());
  EXPECT_EQ(cursor->GetCell()._x, 6);
  EXPECT_EQ(cursor->GetCell()._y, 6);
  EXPECT_TRUE(cursor->objFrame->activeSelf());
  const eng::Vec3 at = cursor->objFrame->transform().position();
  EXPECT_NEAR(at.x, b.GetPoints(6, 6).x, 1e-4f);
  EXPECT_NEAR(at.y, b.GetPoints(6, 6).y, 1e-4f);

  Press(w, eng::Key::Down);
  EXPECT_EQ(cursor->GetCell()._x, 5);
  Press(w, eng::Key::Enter);
  w.Frame();  // the tap, like a finger's, lands in the next frame
  ASSERT_EQ(b.currentBlock.Get(), w.TileAt(5, 2)) << "Enter selects the tile under the cursor";

  Press(w, eng::Key::Tab);  // the focus on a HUD button; the next arrow takes it back
  ASSERT_TRUE(eng::EventSystem::focusedButton());
  Press(w, eng::Key::Left);
  EXPECT_EQ(cursor->GetCell()._x, 2);
  EXPECT_FALSE(eng::EventSystem::focusedButton());
  const int before = b.nBlockCount;
  Press(w, eng::Key::Space);
  w.Step(1);
  EXPECT_EQ(b.nBlockCount, before - 2) << "the second tile makes the match";
  EXPECT_FALSE(w.TileAt(2, 2));
  EXPECT_FALSE(w.TileAt(5, 2));
  EXPECT_TRUE(KeyCursor::Targetable(b, cursor->GetCell()._x, cursor->GetCell()._y))
      << "a cursor whose tile left moves to one still there";

  // Paused (the pause dialog over the board): no cursor and no taps through the dialog.
  ASSERT_TRUE(b.OnPause());
  w.Step(0.5f);
  EXPECT_FALSE(cursor->objFrame->activeSelf());
}
