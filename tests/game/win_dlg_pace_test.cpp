// The win dialog's pace: the stars, the coin's rise and the buttons' pop keep their timings; the
// gift box, whose opening the next button waits for, opens quickly.

#include <gtest/gtest.h>

#include <string>

#include "dialogs/DlgManage.h"
#include "dialogs/WinDlg.h"
#include "endlevel_fixture.h"
#include "support/GameWorld.h"
#include "support/LevelText.h"

using leveltext::Cell;
using leveltext::Record;

namespace {

constexpr float kFrame = 1.f / 60;

game::WinDlg* WinDialog() { return game::DlgManage::Instance()->dlgWin->GetComponent<game::WinDlg>(); }

}  // namespace

// With three stars the dialog's stars have landed 1.46 s after it opens; the box's opening (0.4 s),
// the coin's rise (0.16 s) and the button's first step follow.
TEST(WinDlgPace, NextComesTwoSecondsAfterTheDialogOpensOnAFirstWin) {
  GameWorld w = GameWorld::WithRecord(Record({Cell(2, 2, 7), Cell(3, 2, 7), Cell(8, 8, 98)}), {.level = 4});
  endlevel::PluginGuard bridge;
  w.PlayUntilStarted();
  w.ui()->nStarCount = 3;
  w.Tap(2, 2);
  w.Tap(3, 2);
  game::WinDlg* win = WinDialog();
  for (int i = 0; i < 600 && !win->IsActive(); ++i) w.Frame();
  ASSERT_TRUE(win->IsActive());
  float t = 0;
  const eng::GameObject* next = win->btNext->gameObject();
  for (; t < 5 && next->transform().localScale().x <= 0.01f; t += kFrame) w.Frame();
  EXPECT_GT(t, 1.46f + 0.16f) << "the stars and the coin keep their pace";
  EXPECT_LT(t, 2.15f);
  EXPECT_GT(win->PaidCoins(), 0) << "the box still paid first";
}
