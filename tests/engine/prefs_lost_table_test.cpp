// A record whose table was dropped (by hand, or by a tool) is no new record: the store says so,
// keeps the file aside as it does a damaged one, and starts afresh.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/store/PlayerPrefs.h"
#include "support/LogCapture.h"

namespace fs = std::filesystem;
using eng::PlayerPrefs;

TEST(PrefsLostTable, ADroppedTableIsSaidAndKeptAsideAndANewFileIsNot) {
  const fs::path folder = fs::temp_directory_path() / ("tilelink-lost-table-" + std::to_string(getpid()));
  fs::remove_all(folder);
  {
    LogCapture log;
    ASSERT_TRUE(PlayerPrefs::Open(folder));
    EXPECT_TRUE(log.lines.empty()) << "a new record is nothing to say";
  }
  PlayerPrefs::SetInt("coin_count_key", 90000);
  PlayerPrefs::Close();

  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((folder / "prefs.db").c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "DROP TABLE prefs", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);

  {
    LogCapture log;
    EXPECT_TRUE(PlayerPrefs::Open(folder));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.Contains("prefs table is gone")) << log.lines[0];
    EXPECT_TRUE(log.Contains("broken-")) << log.lines[0];
  }
  EXPECT_EQ(PlayerPrefs::GetInt("coin_count_key", 1500), 1500);
  int aside = 0;
  for (const auto& e : fs::directory_iterator(folder))
    aside += e.path().filename().string().starts_with("prefs.db.broken-");
  EXPECT_GE(aside, 1) << "the emptied file is kept";
  PlayerPrefs::Close();
  fs::remove_all(folder);
}
