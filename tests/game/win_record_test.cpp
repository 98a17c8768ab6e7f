// What a won level writes to the player record: its result (stars, best score, the next level
// open) and a first win's gift coins, in one commit as the win dialog opens, so a game killed
// at any moment keeps all of it or none; the gift box opening later writes nothing more.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "dialogs/DlgManage.h"
#include "dialogs/WinDlg.h"
#include "endlevel_fixture.h"
#include "engine/store/PlayerPrefs.h"
#include "support/GameWorld.h"
#include "support/LevelText.h"

using game::DataManage;
using leveltext::Cell;
using leveltext::Record;

namespace {

// What another program reading the record's file sees of `key` (-1 when it is absent).
int OnDisk(const std::string& key) {
  sqlite3* db = nullptr;
  int v = -1;
  if (sqlite3_open_v2(eng::PlayerPrefs::FilePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT ival FROM prefs WHERE key = ?1", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(st) == SQLITE_ROW) v = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return v;
}

TEST(WinRecord, AFirstWinWritesItsResultAndItsGiftCoinsInOneCommit) {
  GameWorld w = GameWorld::WithRecord(Record({Cell(2, 2, 7), Cell(3, 2, 7), Cell(8, 8, 98)}, 60), {.level = 4});
  endlevel::PluginGuard bridge;
  DataManage& r = *DataManage::Instance();
  r.SetLevelState(4, 0);
  const int coins = r.GetCoinCount();
  w.PlayUntilStarted();
  w.ui()->nStarCount = 2;
  w.Tap(2, 2);
  const uint64_t before = eng::PlayerPrefs::CommitCount();
  w.Tap(3, 2);
  auto* win = game::DlgManage::Instance()->dlgWin->GetComponent<game::WinDlg>();
  for (int i = 0; i < 2000 && !win->IsActive(); ++i) w.Frame();
  ASSERT_TRUE(win->IsActive());
  EXPECT_EQ(eng::PlayerPrefs::CommitCount() - before, 1u) << "one commit for the whole result";
  EXPECT_EQ(OnDisk(DataManage::LevelStateKey(4)), 2);
  EXPECT_EQ(OnDisk(DataManage::LevelStateKey(5)), 0);
  EXPECT_GT(OnDisk(DataManage::LevelBestScoreKey(4)), 0);
  const int gift = OnDisk(DataManage::PassLevelGifKey(4));
  EXPECT_TRUE(gift == 20 || gift == 30 || gift == 40) << "the gift is on disk with the result: " << gift;
  EXPECT_EQ(OnDisk(std::string(DataManage::m_CoinCountKey)), coins + gift);

  w.Step(4);  // the stars fly in and the box opens
  EXPECT_EQ(win->PaidCoins(), gift) << "the box shows the coins stored";
  EXPECT_EQ(r.GetCoinCount(), coins + gift);
  EXPECT_EQ(eng::PlayerPrefs::CommitCount() - before, 1u) << "the box opening writes nothing more";
}

}  // namespace
