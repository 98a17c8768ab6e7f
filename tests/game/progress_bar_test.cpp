// The fill bar: held within 0..1, linear runs with their actions, pause and replacement.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "support/GameWorld.h"
#include "support/LevelText.h"

using leveltext::Cell;
using leveltext::Record;

namespace {

// Puts a ProgressBar on an object of its own and moves a game world forward by frames or seconds,
// then checks the bar's value and the callbacks of its runs. The last test takes the HUD's combo
// bar instead, since it looks at a fill image. The world is declared before the bar because
// members are built in that order.
class FillBar : public ::testing::Test {
 protected:
  GameWorld w = GameWorld::WithRecord(Record({Cell(2, 2, 5), Cell(3, 2, 5)}));
  game::ProgressBar* bar = eng::GameObject::Create("bar")->AddComponent<game::ProgressBar>();
};

}  // namespace

TEST_F(FillBar, ValuesAreHeldWithinZeroAndOne) {
  bar->SetValue(1.3f);
  EXPECT_EQ(bar->GetValue(), 1);
  bar->SetValue(-0.2f);
  EXPECT_EQ(bar->GetValue(), 0);
  bar->SetValue(0.25f);
  EXPECT_EQ(bar->GetValue(), 0.25f);
  // Writes the field past SetValue to show that Init keeps a value that is already there.
  bar->_Value = 0.6f;
  bar->Init();
  EXPECT_EQ(bar->GetValue(), 0.6f);
}

TEST_F(FillBar, ARunCallsItsUpdateEveryFrameAndItsCompletionOnce) {
  int updates = 0, completions = 0;
  bar->SetValue(1);
  bar->Run(
      0, 3, [&] { ++completions; }, [&] { ++updates; });
  w.Frame(90);
  EXPECT_NEAR(bar->GetValue(), 0.5f, 1e-3) << "linear";
  EXPECT_EQ(updates, 90);
  // 179 of the 180 frames in 3 s, one short of the end.
  w.Frame(89);
  EXPECT_EQ(completions, 0);
  w.Frame(2);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(bar->GetValue(), 0);
  w.Frame(30);
  EXPECT_EQ(completions, 1);
  // The finishing frame counts as an update too; the 31 frames after it do not.
  EXPECT_EQ(updates, 180);
}

TEST_F(FillBar, PausingDelaysTheCompletion) {
  int completions = 0;
  bar->SetValue(1);
  bar->Run(
      0, 3, [&] { ++completions; }, nullptr);
  w.Step(1);
  bar->Pause();
  w.Step(5);
  // 1 s of 3 has run, so 1 - 1/3 is left; the 5 paused seconds count for nothing.
  EXPECT_NEAR(bar->GetValue(), 2.f / 3, 1e-3);
  bar->Resume();
  w.Step(1.9f);
  EXPECT_EQ(completions, 0);
  w.Step(0.2f);
  EXPECT_EQ(completions, 1);
}

TEST_F(FillBar, ANewRunDropsTheFirstRunsCompletion) {
  int first = 0, second = 0;
  bar->SetValue(1);
  bar->Run(
      0, 1, [&] { ++first; }, nullptr);
  w.Step(0.5f);
  bar->SetValue(1);
  bar->Run(
      0, 2, [&] { ++second; }, nullptr);
  w.Step(2.1f);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST_F(FillBar, StoppingSkipsTheCompletionAndAValueSetMidRunKeepsItRunning) {
  int completions = 0;
  bar->SetValue(1);
  bar->Run(
      0, 1, [&] { ++completions; }, nullptr);
  w.Step(0.5f);
  bar->SetValue(0.9f);
  w.Frame();
  // A value worked out from elapsed time alone would have jumped back to just under 0.5 here.
  EXPECT_LT(bar->GetValue(), 0.9f);
  EXPECT_GT(bar->GetValue(), 0.8f) << "the run goes on from the value set";
  bar->SkillAll();
  w.Step(2);
  EXPECT_EQ(completions, 0);
}

TEST_F(FillBar, ACompletionThatStartsANewRunKeepsIt) {
  int laps = 0;
  bar->SetValue(1);
  bar->Run(
      0, 0.5f,
      [&] {
        // Runs inside the first run's completion at 0.5 s. If the bar cleared its run after this
        // call, the second lap, due at 1.0 s, would be lost and laps would stay at 1.
        ++laps;
        bar->SetValue(1);
        bar->Run(
            0, 0.5f, [&] { ++laps; }, nullptr);
      },
      nullptr);
  w.Step(1.2f);
  EXPECT_EQ(laps, 2);
}

TEST_F(FillBar, TheFillImageShowsTheValue) {
  game::ProgressBar* combo = w.ui()->comboProgressBar.Get();
  ASSERT_TRUE(combo->_CurrentImage);
  EXPECT_EQ(combo->_CurrentImage->fillAmount, 0) << "the HUD starts the combo bar empty";
  combo->SetValue(0.7f);
  EXPECT_FLOAT_EQ(combo->_CurrentImage->fillAmount, 0.7f);
}

// A hold stops the bar whatever its owner does meanwhile; letting go leaves it as the owner's
// last call asked: running after a run or a resume, standing after a pause.
TEST_F(FillBar, AHoldStandsOverTheOwnersCallsAndGivesBackTheLastOne) {
  struct Case {
    const char* name;
    std::function<void(game::ProgressBar&)> whileHeld;
    bool runsAfter;
  };
  const std::vector<Case> cases = {
      {"nothing", [](game::ProgressBar&) {}, true},
      {"a pause", [](game::ProgressBar& b) { b.Pause(); }, false},
      {"a pause, then a resume", [](game::ProgressBar& b) { b.Pause(), b.Resume(); }, true},
      {"a new run", [](game::ProgressBar& b) { b.Run(0, 2, nullptr, nullptr); }, true},
      {"a new run, then a pause", [](game::ProgressBar& b) { b.Run(0, 2, nullptr, nullptr), b.Pause(); },
       false},
      {"a value set", [](game::ProgressBar& b) { b.SetValue(0.9f); }, true},
  };
  for (const Case& c : cases) {
    bar->SetValue(1);
    bar->Run(0, 2, nullptr, nullptr);
    w.Step(0.5f);
    bar->Hold(true);
    c.whileHeld(*bar);
    const float held = bar->GetValue();
    w.Step(1);
    EXPECT_EQ(bar->GetValue(), held) << c.name << ": stands while held";
    bar->Hold(false);
    w.Step(0.25f);
    EXPECT_EQ(bar->GetValue() < held, c.runsAfter) << c.name;
    bar->SkillAll();
  }
}
