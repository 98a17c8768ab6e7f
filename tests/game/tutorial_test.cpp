// The guided first level: the marker's place and bobbing hand, the pause after each guided pair,
// and the guidance on a replay.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/GameWorld.h"
#include "support/LevelText.h"
#include "tiles/Hand.h"

using leveltext::Cell;
using leveltext::Record;

namespace {

constexpr int kCells[8][2] = {{5, 7}, {6, 7}, {4, 6}, {7, 6}, {4, 5}, {5, 4}, {7, 5}, {6, 4}};

GameWorld FirstLevel() {
  std::vector<std::string> rec;
  for (const auto& c : kCells) rec.push_back(Cell(c[0], c[1], 1));
  return GameWorld::WithRecord(Record(rec, 60, 3), {.level = 1});
}

void ExpectMarkerOn(const game::Board& b, int step) {
  const eng::Vec3 at = b.GetPoints(kCells[step][0], kCells[step][1]);
  EXPECT_TRUE(b.objTutorial->activeSelf()) << "step " << step;
  EXPECT_NEAR(b.objTutorialBlock->transform().position().x, at.x - 0.03f, 1e-5) << "step " << step;
  EXPECT_NEAR(b.objTutorialBlock->transform().position().y, at.y + 0.05f, 1e-5) << "step " << step;
  EXPECT_NEAR(b.objHand->transform().position().x, at.x - 0.02f, 1e-5) << "step " << step;
}

}  // namespace

TEST(Tutorial, EachGuidedPairHidesTheMarkerForOnePointTwoSecondsThenShowsTheNextStep) {
  GameWorld w = FirstLevel();
  w.PlayUntilStarted();
  game::Board& b = *w.board();
  ExpectMarkerOn(b, 0);
  for (int pair = 0; pair < 3; ++pair) {
    SCOPED_TRACE(pair);
    const int first = 2 * pair;
    w.Tap(kCells[first][0], kCells[first][1]);
    EXPECT_EQ(b.nTutorialStep, first + 1);
    ExpectMarkerOn(b, first + 1);
    w.Tap(kCells[first + 1][0], kCells[first + 1][1]);
    EXPECT_FALSE(b.objTutorial->activeSelf());
    w.Step(1.15f);
    EXPECT_FALSE(b.objTutorial->activeSelf()) << "still waiting";
    w.Tap(kCells[6][0], kCells[6][1]);
    EXPECT_FALSE(b.currentBlock) << "every tap is ignored meanwhile";
    w.Step(0.06f);
    if (pair < 2) {
      EXPECT_EQ(b.nTutorialStep, first + 2);
      ExpectMarkerOn(b, first + 2);
    }
  }
  EXPECT_FALSE(b.blTutorial);
  EXPECT_FALSE(b.objTutorial->activeSelf()) << "the marker stays hidden after the third pair";
  w.Tap(6, 4);
  w.Tap(7, 5);
  w.Step(0.3f);
  EXPECT_EQ(b._GameType, game::GameType::Win) << "the fourth pair, in either order";
}

TEST(Tutorial, TheHandBobsUpAndBackAtTheMarkedCell) {
  GameWorld w = FirstLevel();
  w.PlayUntilStarted();
  const game::Board& b = *w.board();
  ASSERT_TRUE(b.objHand->GetComponent<game::Hand>());
  const float rest = b.GetPoints(5, 7).y + 0.04f;
  float top = rest, low = rest + 1;
  for (int i = 0; i < 72; ++i) {  // 1.2 s: one rise and one fall
    w.Frame();
    top = std::max(top, b.objHand->transform().position().y);
    low = std::min(low, b.objHand->transform().position().y);
  }
  EXPECT_NEAR(top, rest + 0.3f, 0.01f);
  EXPECT_NEAR(low, rest, 0.01f);
  w.Tap(5, 7);
  const float next = b.GetPoints(6, 7).y + 0.04f;
  EXPECT_NEAR(b.objHand->transform().position().y, next, 0.005f) << "moved, the bob restarts there";
  w.Step(0.6f);
  EXPECT_NEAR(b.objHand->transform().position().y, next + 0.3f, 0.02f);
}

TEST(Tutorial, ReplayingTheFirstLevelGuidesAgainFromTheFirstStep) {
  GameWorld w = FirstLevel();
  w.PlayUntilStarted();
  w.Tap(5, 7);
  w.Tap(6, 7);
  w.Step(1.3f);
  ASSERT_EQ(w.board()->nTutorialStep, 2);
  eng::SceneManager::LoadScene("GameScene");
  w.Frame(3);
  w.PlayUntilStarted();
  game::Board& b = *w.board();
  EXPECT_TRUE(b.blTutorial);
  EXPECT_EQ(b.nTutorialStep, 0);
  ExpectMarkerOn(b, 0);
  w.Tap(6, 7);
  EXPECT_FALSE(b.currentBlock);
}

TEST(Tutorial, APauseBetweenTheTwoTapsOfAGuidedPairStartsThatPairOver) {
  GameWorld w = FirstLevel();
  w.PlayUntilStarted();
  game::Board& b = *w.board();
  w.Tap(kCells[0][0], kCells[0][1]);
  ASSERT_EQ(b.nTutorialStep, 1);
  ASSERT_TRUE(b.OnPause());
  w.Step(0.5f);
  b.OnResume();
  w.Step(0.5f);
  EXPECT_FALSE(b.currentBlock) << "the pause put the tile down";
  EXPECT_EQ(b.nTutorialStep, 0);
  ExpectMarkerOn(b, 0);
  for (int pair = 0; pair < 3; ++pair) {
    SCOPED_TRACE(pair);
    ExpectMarkerOn(b, 2 * pair);
    w.Tap(kCells[2 * pair][0], kCells[2 * pair][1]);
    w.Tap(kCells[2 * pair + 1][0], kCells[2 * pair + 1][1]);
    EXPECT_FALSE(w.TileAt(kCells[2 * pair][0], kCells[2 * pair][1])) << "the guided pair links";
    w.Step(1.3f);
  }
  EXPECT_FALSE(b.blTutorial) << "all three pairs were guided";
}
