// The ready countdown and the reveal after it: the show's 1.4 s with the music switch at 1.0 s,
// the sign and the slide, and the tiles turning up 0.012 s apart before the clock starts.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/tween/Ease.h"
#include "support/GameWorld.h"
#include "support/LevelText.h"
#include "tiles/GameReady.h"

using leveltext::Cell;
using leveltext::RandomBlock;
using leveltext::Record;

namespace {

constexpr float kFrame = 1.f / 60;

bool AnyTileTurnedUp(const GameWorld& w) {
  for (int x = 0; x < game::kHeng; ++x)
    for (int y = 0; y < game::kShu; ++y)
      if (const game::Block* b = w.TileAt(x, y); b && b->isShowCard) return true;
  return false;
}

}  // namespace

TEST(ReadyCountdown, TheShowLastsOnePointFourSecondsAndSwitchesTheMusicAtOne) {
  GameWorld w = GameWorld::WithRecord(Record({Cell(2, 2, 5), Cell(3, 2, 5)}, 100), {.start = false});
  w.Frame();  // the board starts and with it the countdown
  game::GameReady* ready = w.board()->gameReady.Get();
  ASSERT_TRUE(ready);
  eng::GameObject* sign = ready->transReady.Get();
  ASSERT_TRUE(sign);
  EXPECT_TRUE(ready->gameObject()->activeSelf());

  // The countdown's own frame counts: after f frames the show has run f / 60 s.
  int frames = 1;
  std::vector<eng::Vec3> scales;
  while (frames < 59) {
    w.Frame();
    ++frames;
    if (frames == 24) {
      const float t = frames * kFrame / 0.8f;
      EXPECT_NEAR(sign->transform().localScale().x, eng::ease::OutBounce(t), 0.02f) << "bounce-out ease";
    }
  }
  EXPECT_FLOAT_EQ(sign->transform().localScale().x, 1) << "at full size from 0.8 s";
  EXPECT_TRUE(w.audio()->lsSwitchAudioBg.empty());
  w.Frame();  // 1.0 s
  ASSERT_EQ(w.audio()->lsSwitchAudioBg.size(), 1u);
  EXPECT_EQ(w.audio()->lsSwitchAudioBg[0], game::eAudioSceneBg::SCENEBG_GAME);
  EXPECT_NEAR(ready->transform().localPosition().x, 0, 0.01f) << "the slide starts after the music";

  w.Frame(12);  // 1.2 s: half way along the slide, linear
  EXPECT_NEAR(ready->transform().localPosition().x, -0.5f * ready->ScreenWidth(), 1);
  w.Frame(11);  // 1.383 s
  EXPECT_TRUE(ready->gameObject()->activeSelf());
  EXPECT_FALSE(AnyTileTurnedUp(w)) << "the tiles wait for the end of the show";
  w.Frame();  // 1.4 s
  EXPECT_FALSE(ready->gameObject()->activeSelf());
  EXPECT_NEAR(ready->transform().localPosition().x, -ready->ScreenWidth(), 1e-3)
      << "one screen off to the left";
  EXPECT_TRUE(AnyTileTurnedUp(w)) << "the reveal starts";

  w.Step(3);
  EXPECT_EQ(w.audio()->lsSwitchAudioBg.size(), 1u) << "the show runs once";
  EXPECT_EQ(w.board()->_GameType, game::GameType::Start);
}

TEST(Reveal, TilesTurnUpOneAfterAnotherAndTheClockStartsWhenAllAreUp) {
  // 60 normal tiles, the last one 59 x 0.012 = 0.708 s after the first.
  GameWorld w = GameWorld::WithRecord(Record(RandomBlock(2, 2, 7, 11), 100));
  game::Board& b = *w.board();
  std::vector<game::Block*> tiles;
  for (int x = 1; x <= game::kHeng - 2; ++x)
    for (int y = 1; y <= game::kShu - 2; ++y)
      if (game::Block* t = w.TileAt(x, y)) tiles.push_back(t);
  ASSERT_EQ(tiles.size(), 60u);

  std::vector<int> started(tiles.size(), -1);
  int frame = 0;
  while (frame < 300 && b._GameType != game::GameType::Start) {
    w.Frame();
    ++frame;
    for (size_t i = 0; i < tiles.size(); ++i)
      if (started[i] < 0 && tiles[i]->transBack->transform().localScale().x < 1) started[i] = frame;
    if (started[0] >= 0 && b._GameType != game::GameType::Start) {
      EXPECT_EQ(b.flMaxTime, 100) << "the clock waits for the whole reveal";
    }
  }
  ASSERT_EQ(b._GameType, game::GameType::Start);
  for (size_t i = 0; i < tiles.size(); ++i) {
    ASSERT_GE(started[i], 0) << "tile " << i;
    const float late = static_cast<float>(started[i] - started[0]) * kFrame;
    EXPECT_NEAR(late, static_cast<float>(i) * 0.012f, kFrame) << "tile " << i << " in scan order";
  }
  EXPECT_NEAR(static_cast<float>(started.back() - started.front()) * kFrame, 0.708f, kFrame);
  for (const game::Block* t : tiles) EXPECT_TRUE(t->transFront->activeSelf());

  w.Step(1);
  EXPECT_NEAR(b.flMaxTime, 99, 2 * kFrame) << "the clock runs once play has started";
  EXPECT_NEAR(b.timeProgressBar->GetValue(), b.flMaxTime / 100, 1e-3);
}
