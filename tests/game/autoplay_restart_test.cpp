// The bot on a board that no re-deal can save: the game starts the level again for free, and
// the bot plays it again, counting the restarts in its result and its JSON line.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/AutoPlay.h"
#include "support/GameWorld.h"
#include "support/LevelText.h"

using leveltext::Cell;
using leveltext::Record;

TEST(AutoPlayBot, PlaysTheLevelAgainAfterEachFreeRestartAndCountsThem) {
  // An open pair, and a pair walled in by stones that no path and no re-deal can reach: every
  // play ends on a dead board once the open pair is gone.
  std::vector<std::string> cells = {Cell(2, 2, 5), Cell(3, 2, 5)};
  for (const auto& [x, y] : {std::pair{6, 6}, {9, 9}}) {
    cells.push_back(Cell(x, y, 7));
    for (const auto& [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) cells.push_back(Cell(x + dx, y + dy, 98));
  }
  GameWorld w = GameWorld::WithRecord(Record(cells, 60));
  const int lives = game::DataManage::Instance()->GetLifeCount();
  eng::GameObject* go = eng::GameObject::Create("AutoPlay");
  game::AutoPlay* bot = go->AddComponent<game::AutoPlay>();
  bot->Begin(game::AutoPlay::Pace::Fast, 7);
  bool ended = false;
  bot->onEnd = [&](const game::AutoPlay::Result&) { ended = true; };
  for (int i = 0; i < 60 * 40 && bot->GetResult().restarts < 2; ++i) w.Frame();
  EXPECT_FALSE(ended) << "a free restart is no end of the level";
  EXPECT_EQ(bot->GetResult().restarts, 2);
  EXPECT_GE(bot->GetResult().pairs, 2) << "the open pair, once a play";
  EXPECT_EQ(game::DataManage::Instance()->GetLifeCount(), lives);
  const std::string line = game::AutoPlayJson(1, 2, 5, bot->GetResult());
  EXPECT_NE(line.find("\"shuffles\":0,\"restarts\":2}"), std::string::npos) << line;
}
