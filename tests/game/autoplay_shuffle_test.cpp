// The bot's count of shuffles is the board's own, so it is the same whether the player's sound
// switch is on or off.

#include <gtest/gtest.h>

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/store/PlayerPrefs.h"
#include "game/AutoPlay.h"
#include "support/GameWorld.h"
#include "support/LevelText.h"

using leveltext::Cell;

TEST(AutoPlayShuffles, TheBotCountsTheBoardsShufflesWithSoundOnAndOff) {
  // Two crossed pairs in a square: no equal pair can link, so the reveal shuffles once, and the
  // re-deal always leaves a move that wins the level.
  const std::string crossed =
      leveltext::Record({Cell(2, 2, 5), Cell(3, 3, 5), Cell(3, 2, 6), Cell(2, 3, 6)}, 60);
  for (const bool soundOn : {true, false}) {
    GameWorld w = GameWorld::WithRecord(crossed);
    if (!soundOn) eng::PlayerPrefs::SetInt("key_sound", 1);
    auto* bot = eng::GameObject::Create("AutoPlay")->AddComponent<game::AutoPlay>();
    bot->Begin(game::AutoPlay::Pace::Fast, 7);
    bool ended = false;
    game::AutoPlay::Result result;
    bot->onEnd = [&](const game::AutoPlay::Result& r) {
      ended = true;
      result = r;
    };
    for (int i = 0; i < 60 * 30 && !ended; ++i) w.Frame();
    ASSERT_TRUE(ended) << "sound on " << soundOn;
    EXPECT_TRUE(result.won) << "sound on " << soundOn;
    EXPECT_EQ(w.board()->ShuffleCount(), 1) << "sound on " << soundOn;
    EXPECT_EQ(result.shuffles, 1) << "sound on " << soundOn;
    EXPECT_EQ(result.pairs, 2) << "sound on " << soundOn;
    if (!soundOn) {
      EXPECT_TRUE(w.Sounds().empty()) << "the shuffle made no sound to count";
    }
  }
}
