// The bot of --autoplay reports a won level only once the player record holds it, so that the
// kill test can count every reported level as saved.

#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "game/AutoPlay.h"
#include "player/DataManage.h"
#include "support/GameWorld.h"
#include "support/LevelText.h"

TEST(AutoPlayReport, AWinIsReportedOnceTheRecordHoldsItsStarsAndTheNextLevel) {
  struct Case {
    bool waitForRecord;
    bool heldAtReport;  // without the wait the bot reports on the win, before the win dialog writes
  };
  for (const Case c : {Case{false, false}, Case{true, true}}) {
    GameWorld w = GameWorld::WithRecord(leveltext::Record(leveltext::RandomBlock(3, 3, 6, 5), 60, 3));
    auto* bot = eng::GameObject::Create("AutoPlay")->AddComponent<game::AutoPlay>();
    bot->Begin(game::AutoPlay::Pace::Fast, 7);
    bot->blReportWhenRecorded = c.waitForRecord;
    bool ended = false, held = false;
    bot->onEnd = [&](const game::AutoPlay::Result& r) {
      ended = true;
      const game::DataManage* record = game::DataManage::Instance();
      held = record->GetLevelState(2) >= r.stars && r.stars > 0 && record->GetLevelState(3) >= 0 &&
             record->GetBestScore() >= r.score;
    };
    for (int i = 0; i < 60 * 60 && !ended; ++i) w.Frame();
    ASSERT_TRUE(ended) << c.waitForRecord;
    EXPECT_EQ(held, c.heldAtReport) << c.waitForRecord;
  }
}
