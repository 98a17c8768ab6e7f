// The frame-rate overlay: measuring once a second, spikes, resets, the label, and its life
// across scene loads.

#include <gtest/gtest.h>

#include "engine/backend/headless/TestWorld.h"
#include "engine/scene/Template.h"
#include "engine/time/Time.h"
#include "engine/ui/DebugLabel.h"
#include "screens/FPSCalculate.h"

namespace {

// The overlay is driven by simulated frames, so measured rates are exact rather than dependent on
// the machine. MakeOverlay adds it to a running scene, frames close its one-second intervals, and
// the tests read its statistics, its label and the number of debug labels drawn.
game::FPSCalculate* MakeOverlay() {
  return eng::Instantiate({"FPSCalculate", [](eng::GameObject& go) { go.AddComponent<game::FPSCalculate>(); }})
      ->GetComponent<game::FPSCalculate>();
}

}  // namespace

TEST(FrameRate, ASteadyThirtyIsMeasuredEachSecondAndCountsAsASpike) {
  eng::TestWorld w(1.f / 30);
  w.LoadScene("A", [](eng::Scene&) {});
  game::FPSCalculate* fps = MakeOverlay();
  w.Frame();  // the first interval ends at once: timeleft starts at 0
  // Discards what that first, empty interval recorded, so the next 30 frames make exactly one
  // measured second.
  fps->Reset();
  w.Frame(30);
  EXPECT_NEAR(fps->_currentFps, 30, 1e-3f);
  EXPECT_EQ(fps->SpikeCount(), 1);
  EXPECT_EQ(fps->Label(), "FPS:30");
  w.Frame(60);
  EXPECT_EQ(fps->SpikeCount(), 3) << "one spike every second";
  EXPECT_NEAR(fps->AverageFps(), 30, 1e-3f);
  EXPECT_NEAR(fps->MinimumFps(), 30, 1e-3f);
  EXPECT_NEAR(fps->MaximumFps(), 30, 1e-3f);
}

TEST(FrameRate, APausedClockResetsAndLongRunsStartOver) {
  eng::TestWorld w;
  w.LoadScene("A", [](eng::Scene&) {});
  game::FPSCalculate* fps = MakeOverlay();
  w.Frame(130);
  EXPECT_GT(fps->totalFPSCount, 1);
  eng::Time::SetTimeScale(0);
  w.Frame();
  eng::Time::SetTimeScale(1);
  EXPECT_EQ(fps->totalFPSCount, 0);
  // The reset leaves 99999 as the starting minimum, which any real rate undercuts; MinimumFps
  // reports it as 0.
  EXPECT_EQ(fps->_minimumFps, 99999);
  EXPECT_EQ(fps->MinimumFps(), 0) << "out of range for reporting";
  EXPECT_EQ(fps->AverageFps(), 0);

  // 3601 measured seconds start the statistics again.
  fps->Reset();
  fps->totalFPSCount = 3600;
  // With no time left the next frame closes an interval, taking the count from 3600 to 3601 and
  // triggering the restart.
  fps->timeleft = 0;
  w.Frame();
  EXPECT_EQ(fps->totalFPSCount, 0);
  EXPECT_EQ(fps->totalFPS, 0);
}

TEST(FrameRate, TheOverlayIsOffUntilMadeThenDrawsAndOutlivesSceneLoads) {
  eng::TestWorld w;
  w.LoadScene("A", [](eng::Scene&) {});
  w.Frame();
  EXPECT_EQ(game::FPSCalculate::Instance(), nullptr) << "nothing makes it by default";
  eng::DebugLabel::Clear();
  game::FPSCalculate* fps = MakeOverlay();
  w.Frame();
  EXPECT_EQ(eng::DebugLabel::Count(), 1u);
  w.LoadScene("B", [](eng::Scene&) {});
  w.Frame();
  EXPECT_EQ(game::FPSCalculate::Instance(), fps) << "it survives the load";
  MakeOverlay();  // a second copy arriving later removes itself
  w.Frame();
  EXPECT_EQ(game::FPSCalculate::Instance(), fps);
  // Still one label, so the second copy draws nothing and labels do not pile up from frame to
  // frame.
  EXPECT_EQ(eng::DebugLabel::Count(), 1u);
}
