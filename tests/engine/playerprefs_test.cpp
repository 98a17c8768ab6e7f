#include "engine/store/PlayerPrefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "support/EnvGuard.h"
#include "support/LogCapture.h"

namespace {

namespace fs = std::filesystem;
using eng::PlayerPrefs;

// The process id separates test processes running at the same time, and the counter separates
// folders within one process. A leftover with the same name, from an earlier process that had this
// id, is removed first, so the folder starts empty.
fs::path FreshTempFolder(std::string_view tag) {
  static int counter = 0;
  fs::path p = fs::temp_directory_path() / ("tilelink-" + std::string(tag) + "-" + std::to_string(getpid()) +
                                            "-" + std::to_string(counter++));
  fs::remove_all(p);
  fs::create_directories(p);
  return p;
}

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string, not
// an error.
std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole file. The stream is a temporary, so it is flushed and closed by the end of
// the statement and the next line can already read the file.
void WriteBytes(const fs::path& p, std::string_view bytes) {
  std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Builds a database file with the given SQL, as some other program (or an older build) would.
void MakeDatabase(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  // A failed ASSERT leaves only this helper; the calling test goes on.
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// Matches on the file name alone and gives the paths in directory order, which is not sorted.
std::vector<fs::path> FilesStartingWith(const fs::path& folder, std::string_view prefix) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().starts_with(prefix)) found.push_back(entry.path());
  }
  return found;
}

// The store outlives a test object, so it is closed on both sides of each test. folder_ is made
// anew for each test.
class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override { PlayerPrefs::Close(); }
  void TearDown() override {
    // Closed before the folder is removed, so the store has no file open in it.
    PlayerPrefs::Close();
    // With an error code, a failed cleanup does not throw out of TearDown.
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  fs::path folder_ = FreshTempFolder("prefs");
};

TEST_F(PrefsTest, ValuesSurviveCloseAndOpen) {
  ASSERT_TRUE(PlayerPrefs::Open(folder_));
  EXPECT_EQ(PlayerPrefs::FilePath(), folder_ / "prefs.db");
  // 1 << 20 is 1,048,576 bytes, far more than one database page holds.
  const std::string big(1 << 20, 'x');
  // The length 4 is given because the text contains a zero byte; without it the string would end
  // after "a".
  const std::string binary("a\0b\xff", 4);
  PlayerPrefs::SetInt("min", INT_MIN);
  PlayerPrefs::SetInt("max", INT_MAX);
  PlayerPrefs::SetFloat("tenth", 0.1f);
  PlayerPrefs::SetFloat("tiny", std::numeric_limits<float>::denorm_min());
  PlayerPrefs::SetFloat("inf", -std::numeric_limits<float>::infinity());
  PlayerPrefs::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
  PlayerPrefs::SetString("empty", "");
  PlayerPrefs::SetString("big", big);
  PlayerPrefs::SetString("binary", binary);
  PlayerPrefs::SetString("unicode", "Größe ✓ 漢字");
  PlayerPrefs::SetInt("overwritten", 1);
  PlayerPrefs::SetInt("overwritten", 2);
  PlayerPrefs::Save();
  PlayerPrefs::Close();

  // Reopening forces the reads below to come from the file and not from memory.
  ASSERT_TRUE(PlayerPrefs::Open(folder_));
  EXPECT_EQ(PlayerPrefs::GetInt("min"), INT_MIN);
  EXPECT_EQ(PlayerPrefs::GetInt("max"), INT_MAX);
  EXPECT_EQ(PlayerPrefs::GetFloat("tenth"), 0.1f);
  EXPECT_EQ(PlayerPrefs::GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
  EXPECT_EQ(PlayerPrefs::GetFloat("inf"), -std::numeric_limits<float>::infinity());
  // The default is 1, so a NaN that was lost on the way would come back as an ordinary number and
  // fail.
  EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("nan", 1)));
  EXPECT_TRUE(PlayerPrefs::HasKey("empty"));
  // The default differs from the stored value, which tells an empty string that is present from a
  // key that is missing.
  EXPECT_EQ(PlayerPrefs::GetString("empty", "default"), "");
  EXPECT_EQ(PlayerPrefs::GetString("big"), big);
  EXPECT_EQ(PlayerPrefs::GetString("binary"), binary);
  EXPECT_EQ(PlayerPrefs::GetString("unicode"), "Größe ✓ 漢字");
  EXPECT_EQ(PlayerPrefs::GetInt("overwritten"), 2);
}

TEST_F(PrefsTest, MissingKeysAndOtherTypesGiveTheDefault) {
  ASSERT_TRUE(PlayerPrefs::Open(folder_));
  PlayerPrefs::SetInt("int", 5);
  PlayerPrefs::SetFloat("float", 2.5f);
  PlayerPrefs::SetString("string", "7");
  // Tries each getter on each key: only the getter of the stored type sees the value. The string
  // "7" is not parsed as a number, and the int 5 is not converted to a float, while HasKey ignores
  // the type.
  for (const char* key : {"int", "float", "string", "missing"}) {
    // A std::string, because == on two const char* would compare addresses, not text.
    const std::string k = key;
    EXPECT_EQ(PlayerPrefs::GetInt(key, -1), k == "int" ? 5 : -1) << key;
    EXPECT_EQ(PlayerPrefs::GetFloat(key, -1.5f), k == "float" ? 2.5f : -1.5f) << key;
    EXPECT_EQ(PlayerPrefs::GetString(key, "dflt"), k == "string" ? "7" : "dflt") << key;
    EXPECT_EQ(PlayerPrefs::HasKey(key), k != "missing") << key;
  }
  // Without a given default the getters fall back to zero and the empty string.
  EXPECT_EQ(PlayerPrefs::GetInt("missing"), 0);
  EXPECT_EQ(PlayerPrefs::GetFloat("missing"), 0.0f);
  EXPECT_EQ(PlayerPrefs::GetString("missing"), "");

  // Writing another type replaces the value and its type.
  PlayerPrefs::SetString("int", "now text");
  EXPECT_EQ(PlayerPrefs::GetInt("int", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetString("int"), "now text");
}

TEST_F(PrefsTest, DeletesAreStored) {
  ASSERT_TRUE(PlayerPrefs::Open(folder_));
  PlayerPrefs::SetInt("a", 1);
  PlayerPrefs::SetInt("b", 2);
  PlayerPrefs::SetInt("c", 3);
  PlayerPrefs::DeleteKey("b");
  PlayerPrefs::DeleteKey("never there");
  // There is no Save call here, so the delete has to reach the file without one.
  PlayerPrefs::Close();
  ASSERT_TRUE(PlayerPrefs::Open(folder_));
  EXPECT_TRUE(PlayerPrefs::HasKey("a"));
  EXPECT_FALSE(PlayerPrefs::HasKey("b"));
  PlayerPrefs::DeleteAll();
  PlayerPrefs::Close();
  ASSERT_TRUE(PlayerPrefs::Open(folder_));
  EXPECT_FALSE(PlayerPrefs::HasKey("a"));
  EXPECT_FALSE(PlayerPrefs::HasKey("c"));
  PlayerPrefs::SetInt("a", 4);  // the store still works after DeleteAll
  EXPECT_EQ(PlayerPrefs::GetInt("a"), 4);
}

// A reader may keep a value while its key's revision stays, so every change that value may see
// must raise it; reads never do.
TEST_F(PrefsTest, AKeysRevisionRisesWithEveryChangeItsValueMaySee) {
  ASSERT_TRUE(PlayerPrefs::Open(folder_));
  // A lambda can capture a local variable but not a member by name, hence this copy.
  const fs::path folder = folder_;
  // The order matters, since each step starts from the state the last one left: the second write
  // repeats the first, and the store is closed before it is opened again. Writing an equal value
  // counts as a change too.
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"an int written", [] { PlayerPrefs::SetInt("k", 1); }},
      {"the same int again", [] { PlayerPrefs::SetInt("k", 1); }},
      {"a float written", [] { PlayerPrefs::SetFloat("k", 2); }},
      {"a string written", [] { PlayerPrefs::SetString("k", "x"); }},
      {"deleted", [] { PlayerPrefs::DeleteKey("k"); }},
      {"every key deleted", [] { PlayerPrefs::DeleteAll(); }},
      {"the store closed", [] { PlayerPrefs::Close(); }},
      {"a store opened", [folder] { PlayerPrefs::Open(folder); }},
  };
  for (const auto& [name, change] : changes) {
    const uint64_t before = PlayerPrefs::Revision("k");
    // Both reads run before the change, and their results do not matter; only the revision is
    // compared. In the last round they run while the store is closed.
    PlayerPrefs::GetInt("k");
    PlayerPrefs::HasKey("k");
    EXPECT_EQ(PlayerPrefs::Revision("k"), before) << "reads before " << name;
    change();
    // Strictly greater, even over closing and opening, so the number may not start again from zero
    // with a new store.
    EXPECT_GT(PlayerPrefs::Revision("k"), before) << name;
  }
}

TEST_F(PrefsTest, KeysAndValuesAreStoredLiterally) {
  // Covers SQL text, quotes, the LIKE wildcards % and _, a parameter name, the empty key,
  // non-ASCII letters and a long key. "nul" with a zero byte and more after it must stay a
  // different key from plain "nul".
  const std::vector<std::string> keys = {
      "x'); DROP TABLE prefs;--",
      "' OR '1'='1",
      "\"quoted\"",
      "%",
      "_",
      "a%",
      "?1",
      "",
      std::string("nul\0inside", 10),
      std::string("nul"),
      "ключ",
      std::string(5000, 'k'),
  };
  ASSERT_TRUE(PlayerPrefs::Open(folder_));
  // The value holds the key and its index, so a mix-up between two keys shows: plain "nul" has to
  // read back as "nul=9".
  for (size_t i = 0; i < keys.size(); ++i) PlayerPrefs::SetString(keys[i], keys[i] + "=" + std::to_string(i));
  // Taken as a pattern, % would match every key; taken literally, it removes one.
  PlayerPrefs::DeleteKey("%");
  PlayerPrefs::Close();

  ASSERT_TRUE(PlayerPrefs::Open(folder_));
  for (size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] == "%") {
      EXPECT_FALSE(PlayerPrefs::HasKey(keys[i]));
    } else {
      EXPECT_EQ(PlayerPrefs::GetString(keys[i]), keys[i] + "=" + std::to_string(i)) << i;
    }
  }
}

// Each case leaves a prefs.db the store cannot use as it is.
struct Damage {
  const char* name;
  // Gets an existing, empty folder and must leave the store closed, because the test reads the
  // file and opens it right after.
  std::function<void(const fs::path& folder)> make;
};

// Makes the same bytes on each run, so a failure can be repeated.
std::string NoiseBytes(size_t n) {
  std::string s(n, '\0');
  uint32_t x = 12345;
  // The unsigned arithmetic wraps at 32 bits, and the top byte is used because the low bits of
  // such a generator repeat after short cycles. The first step gives 87628868, whose top byte is
  // 5.
  for (char& c : s) c = static_cast<char>((x = x * 1664525u + 1013904223u) >> 24);
  return s;
}

const Damage kDamages[] = {
    {"random bytes", [](const fs::path& f) { WriteBytes(f / "prefs.db", NoiseBytes(8192)); }},
    {"short text", [](const fs::path& f) { WriteBytes(f / "prefs.db", "definitely not a database\n"); }},
    {"header then noise",
     [](const fs::path& f) {
       // The length 16 keeps the closing zero byte of the header text, so the file begins like a
       // real database. 16 + 8176 makes 8192 bytes, the same size as the pure noise case.
       WriteBytes(f / "prefs.db", std::string("SQLite format 3\0", 16) + NoiseBytes(8176));
     }},
    {"noise with a stale -wal",
     [](const fs::path& f) {
       // Here the damaged database has a companion file, which has to be moved away with it; left
       // behind, it would sit next to the fresh prefs.db.
       WriteBytes(f / "prefs.db", NoiseBytes(4096));
       WriteBytes(f / "prefs.db-wal", NoiseBytes(1000));
     }},
    {"another program's database",
     [](const fs::path& f) {
       // A valid database without a prefs table: the file opens without trouble, and only a look
       // at its tables shows that it is not a prefs record.
       MakeDatabase(f / "prefs.db", "CREATE TABLE scores(name TEXT, points INTEGER)");
     }},
    {"prefs table with other columns",
     [](const fs::path& f) {
       // The row 'old' is there so the test can check that nothing from the rejected table shows
       // up in the fresh store.
       MakeDatabase(f / "prefs.db",
                    "CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT); INSERT INTO prefs "
                    "VALUES('old', 'x')");
     }},
    {"prefs table without a primary key",
     [](const fs::path& f) {
       // Without a primary key the table does not keep keys unique, so a second write could add a
       // row instead of replacing one.
       MakeDatabase(f / "prefs.db",
                    "CREATE TABLE prefs(key TEXT, kind INTEGER, ival INTEGER, fval REAL, sval TEXT)");
     }},
    {"prefs is a view",
     [](const fs::path& f) { MakeDatabase(f / "prefs.db", "CREATE VIEW prefs AS SELECT 1 AS key"); }},
    {"damaged table page",
     [](const fs::path& f) {
       ASSERT_TRUE(PlayerPrefs::Open(f));
       // 300 values of 100 bytes are 30,000 bytes of text, enough to spread over several pages.
       for (int i = 0; i < 300; ++i) PlayerPrefs::SetString("key" + std::to_string(i), std::string(100, 'v'));
       PlayerPrefs::Close();
       std::string bytes = ReadBytes(f / "prefs.db");
       // More than 12,288 bytes means that the overwritten range lies well inside the file and
       // data pages follow it.
       ASSERT_GT(bytes.size(), 3 * 4096u);
       for (size_t i = 4096; i < 4096 + 64; ++i) bytes[i] = '\x7f';  // the table's root page header
       WriteBytes(f / "prefs.db", bytes);
     }},
};

TEST_F(PrefsTest, DamagedFileIsKeptAsideAndAFreshStoreStarts) {
  for (const Damage& damage : kDamages) {
    SCOPED_TRACE(damage.name);
    // Each case gets its own folder, since the files moved aside in one would be found by the
    // search in the next.
    const fs::path folder = FreshTempFolder("damaged");
    damage.make(folder);
    // Taken before Open, which renames the file; this is what the copy set aside is compared with.
    const std::string original = ReadBytes(folder / "prefs.db");
    const bool hadWal = fs::exists(folder / "prefs.db-wal");

    {
      LogCapture log;
      EXPECT_TRUE(PlayerPrefs::Open(folder));
      // One line for the whole recovery; the find below also checks that a message from elsewhere
      // has not brought a line break into it.
      ASSERT_EQ(log.lines.size(), 1u);
      EXPECT_TRUE(log.Contains("prefs.db is unusable")) << log.lines[0];
      EXPECT_EQ(log.lines[0].find('\n'), std::string::npos) << log.lines[0];
      EXPECT_TRUE(log.Contains("broken-")) << log.lines[0];
    }
    const auto aside = FilesStartingWith(folder, "prefs.db.broken-");
    // The -wal and -shm companions share the prefix, so the database itself is the match without
    // either ending.
    const auto asideDb = std::find_if(aside.begin(), aside.end(), [](const fs::path& p) {
      return !p.string().ends_with("-wal") && !p.string().ends_with("-shm");
    });
    ASSERT_NE(asideDb, aside.end());
    // Compared inside EXPECT_TRUE so that a failure does not print thousands of raw bytes.
    EXPECT_TRUE(ReadBytes(*asideDb) == original) << "the damaged file was changed";
    if (hadWal) {
      // SQLite looks for the companion under the database's name plus "-wal", so the two must be
      // renamed alike to stay a pair.
      EXPECT_TRUE(fs::exists(asideDb->string() + "-wal"));
    }

    EXPECT_EQ(PlayerPrefs::FilePath(), folder / "prefs.db");
    EXPECT_FALSE(PlayerPrefs::HasKey("old"));
    PlayerPrefs::SetInt("fresh", 1);
    PlayerPrefs::Close();
    {
      // The second start has to be silent: the replacement is itself a good record.
      LogCapture log;
      EXPECT_TRUE(PlayerPrefs::Open(folder));
      EXPECT_TRUE(log.lines.empty());
    }
    EXPECT_EQ(PlayerPrefs::GetInt("fresh"), 1);
    PlayerPrefs::Close();
    fs::remove_all(folder);
  }
}

TEST_F(PrefsTest, UnusableLocationFallsBackToMemoryWithoutMovingAnything) {
  WriteBytes(folder_ / "plain-file", "x");
  fs::create_directories(folder_ / "db-is-a-folder" / "prefs.db");
  // In the first place no folder can be made below a plain file; in the second, prefs.db is itself
  // a folder and cannot be opened as a database.
  for (const fs::path& location : {folder_ / "plain-file" / "prefs", folder_ / "db-is-a-folder"}) {
    SCOPED_TRACE(location.string());
    {
      LogCapture log;
      EXPECT_FALSE(PlayerPrefs::Open(location));
      ASSERT_EQ(log.lines.size(), 1u);
      EXPECT_TRUE(log.Contains("in memory only")) << log.lines[0];
    }
    // An empty path tells the caller that no file stands behind the values.
    EXPECT_EQ(PlayerPrefs::FilePath(), fs::path());
    PlayerPrefs::SetString("still", "works");
    EXPECT_EQ(PlayerPrefs::GetString("still"), "works");
    PlayerPrefs::Close();
  }
  EXPECT_TRUE(fs::is_directory(folder_ / "db-is-a-folder" / "prefs.db"));
  // A folder in the way is not a damaged record, so it must not be renamed like one.
  EXPECT_TRUE(FilesStartingWith(folder_ / "db-is-a-folder", "prefs.db.broken").empty());
}

TEST_F(PrefsTest, UseBeforeOpenKeepsValuesInMemoryAndLogsOnce) {
  LogCapture log;
  EXPECT_EQ(PlayerPrefs::GetInt("level", 3), 3);
  PlayerPrefs::SetInt("level", 9);
  EXPECT_EQ(PlayerPrefs::GetInt("level"), 9);
  // Three calls were made without Open, but just the first adds a line.
  EXPECT_EQ(log.lines.size(), 1u);
  EXPECT_TRUE(log.Contains("before Open"));
  PlayerPrefs::Close();
  // Values held only in memory end with Close.
  EXPECT_FALSE(PlayerPrefs::HasKey("level"));
}

// A game can be killed at any moment; every write that returned must be on disk.
TEST_F(PrefsTest, KilledWriterLosesNothing) {
  constexpr int kKeys = 200;
  // Neither way of ending runs destructors or exit handlers, so the store gets no chance to write
  // anything late.
  for (bool sigkill : {true, false}) {
    SCOPED_TRACE(sigkill ? "SIGKILL" : "_exit");
    const fs::path folder = FreshTempFolder("killed");
    // Closed before the fork, because an SQLite connection must not be carried over into a child
    // process.
    PlayerPrefs::Close();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child has to end inside this block; if it returned, it would go on running the test
    // program as a second copy. Code 3 marks a failed Open.
    if (child == 0) {
      if (!PlayerPrefs::Open(folder)) _exit(3);
      for (int i = 0; i < kKeys; ++i) PlayerPrefs::SetInt("key" + std::to_string(i), i * 7);
      if (sigkill) raise(SIGKILL);
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Makes sure that the child died in the way this case is about, not earlier for another
    // reason.
    if (sigkill) {
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    } else {
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    ASSERT_TRUE(PlayerPrefs::Open(folder));
    int found = 0;
    // The default -1 is never a multiple of 7 used here. With 0 as the default, a lost "key0"
    // would count as found, since its value is 0 * 7.
    for (int i = 0; i < kKeys; ++i) found += PlayerPrefs::GetInt("key" + std::to_string(i), -1) == i * 7;
    EXPECT_EQ(found, kKeys);
    PlayerPrefs::Close();
    fs::remove_all(folder);
  }
}

// Runs `body` in a child process that cannot write `folder` (made read-only; a root test
// process also gives up root, which ignores permissions) and returns the child's report: empty
// when every check held, else what failed.
std::string RunWithoutWriteAccess(const fs::path& folder, const std::function<std::string()>& body) {
  const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  // A folder needs the execute bits to be entered; without them its files could not even be read.
  const fs::perms exec = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
  for (const auto& e : fs::directory_iterator(folder)) fs::permissions(e.path(), readOnly);
  fs::permissions(folder, readOnly | exec);
  int fds[2];
  if (pipe(fds) != 0) return "pipe failed";
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    std::string report;
    if (getuid() == 0 && setuid(65534) != 0) report = "cannot leave root";
    if (report.empty()) report = body();
    if (write(fds[1], report.data(), report.size()) < 0) _exit(2);
    _exit(0);
  }
  // The parent's copy of the write end must be closed, or the read loop would never see the end of
  // the data.
  close(fds[1]);
  std::string report;
  char buf[512];
  // The pipe is emptied before waitpid: a child with more to report than the pipe holds would
  // block in write while the parent waited for it.
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) report.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  // Gives write access back so that the caller can open the store again and remove the folder; the
  // add option leaves the other bits as they are.
  fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
  for (const auto& e : fs::directory_iterator(folder))
    fs::permissions(e.path(), fs::perms::owner_write, fs::perm_options::add);
  // A child that crashed may have sent nothing, and an empty report means success, so its status
  // is added to make the report non-empty.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    report += " (child ended with status " + std::to_string(status) + ")";
  return report;
}

// A record the player cannot write (a read-only folder) is still theirs: it is read, played
// with in memory, reported once, and left byte for byte as it was.
TEST_F(PrefsTest, ARecordInAReadOnlyFolderIsReadAndLeftUntouched) {
  struct Case {
    const char* name;
    bool killedWriter;  // the last run was killed, so the -wal file still holds the values
  };
  for (const Case c : {Case{"closed cleanly", false}, Case{"last run killed", true}}) {
    SCOPED_TRACE(c.name);
    const fs::path folder = FreshTempFolder("readonly");
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
      if (!PlayerPrefs::Open(folder)) _exit(3);
      PlayerPrefs::SetInt("coin_count_key", 2345);
      PlayerPrefs::SetString("life_time_key", "2024-01-01 10:00:00");
      PlayerPrefs::SetFloat("buy_dollar_count_key", 4.99f);
      // Skipping Close leaves the values in the -wal file, which is the state this case needs.
      if (c.killedWriter) raise(SIGKILL);
      PlayerPrefs::Close();
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(writer, &status, 0), writer);
    // Proves the starting state: a clean close removes the -wal file, a kill leaves it.
    EXPECT_EQ(fs::exists(folder / "prefs.db-wal"), c.killedWriter);
    std::vector<std::pair<fs::path, std::string>> before;
    // Records every name and its content, so a file that is added, removed or changed will be
    // noticed.
    for (const auto& e : fs::directory_iterator(folder)) before.emplace_back(e.path(), ReadBytes(e.path()));

    const std::string report = RunWithoutWriteAccess(folder, [&folder] {
      std::vector<std::string> lines;
      const eng::LogSink old = eng::SetLogSink([&lines](std::string_view l) { lines.emplace_back(l); });
      // Open gives false although the old values can be read: true would promise that writes reach
      // the file.
      const bool inFile = PlayerPrefs::Open(folder);
      std::string r;
      if (inFile) r += "Open claimed the file is in use; ";
      if (!PlayerPrefs::IsReadOnly()) r += "not marked read-only; ";
      if (PlayerPrefs::GetInt("coin_count_key") != 2345) r += "coins not read; ";
      if (PlayerPrefs::GetString("life_time_key") != "2024-01-01 10:00:00") r += "date not read; ";
      if (std::fabs(PlayerPrefs::GetFloat("buy_dollar_count_key") - 4.99f) > 1e-4f) r += "dollars not read; ";
      PlayerPrefs::SetInt("coin_count_key", 2000);  // play goes on, in memory
      if (PlayerPrefs::GetInt("coin_count_key") != 2000) r += "a write in play was lost; ";
      // Closed before the lines are counted, so a message logged while closing would count as
      // well.
      PlayerPrefs::Close();
      // The sink refers to the local variable lines, so the old one goes back before lines is
      // destroyed.
      eng::SetLogSink(old);
      if (lines.size() != 1 || lines[0].find("progress cannot be saved") == std::string::npos)
        r += "expected one line saying progress cannot be saved, got " + std::to_string(lines.size());
      return r;
    });
    EXPECT_EQ(report, "");
    std::vector<std::pair<fs::path, std::string>> after;
    for (const auto& e : fs::directory_iterator(folder)) after.emplace_back(e.path(), ReadBytes(e.path()));
    // Directory order is not fixed, so both lists are sorted before they are compared.
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_TRUE(before == after) << "the folder changed";
    // Once the folder is writable again, the next run finds the values the writer left.
    ASSERT_TRUE(PlayerPrefs::Open(folder));
    EXPECT_FALSE(PlayerPrefs::IsReadOnly());
    // 2345 and not 2000: the value set during the read-only run stayed in memory and was not
    // carried over.
    EXPECT_EQ(PlayerPrefs::GetInt("coin_count_key"), 2345);
    PlayerPrefs::Close();
    fs::remove_all(folder);
  }
}

TEST_F(PrefsTest, AZeroByteRecordIsAFreshRecord) {
  // The file exists but holds nothing, so there is no content to rescue and no reason to call it
  // damaged.
  WriteBytes(folder_ / "prefs.db", "");
  {
    LogCapture log;
    EXPECT_TRUE(PlayerPrefs::Open(folder_));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.Contains("is empty (0 bytes)")) << log.lines[0];
  }
  EXPECT_EQ(PlayerPrefs::FilePath(), folder_ / "prefs.db");
  EXPECT_EQ(PlayerPrefs::GetInt("coin_count_key", 1500), 1500);
  PlayerPrefs::SetInt("coin_count_key", 1400);
  PlayerPrefs::Close();
  EXPECT_TRUE(FilesStartingWith(folder_, "prefs.db.broken").empty()) << "nothing to keep aside";
  LogCapture log;
  // Quiet this time, because the write above has given the file content.
  ASSERT_TRUE(PlayerPrefs::Open(folder_));
  EXPECT_TRUE(log.lines.empty());
  EXPECT_EQ(PlayerPrefs::GetInt("coin_count_key"), 1400);
}

// The writer is killed while it is writing: every write it reported as done (over a pipe, after
// the call returned) is read back by the next start, and the file passes the integrity check.
TEST_F(PrefsTest, KilledInTheMiddleOfWritingKeepsEveryAcknowledgedWrite) {
  // The limits are 40, 77 and 114 acknowledged steps, so the kill falls at different stages of the
  // file's growth.
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    const fs::path folder = FreshTempFolder("midwrite");
    PlayerPrefs::Close();
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      if (!PlayerPrefs::Open(folder)) _exit(3);
      // Has no end of its own: the child stops when it is killed, or with code 4 if the pipe
      // fails.
      for (int i = 0;; ++i) {
        // The values run 1, 2, 3 and are never 0, so a missing key, which reads as 0, cannot pass
        // for a stored one.
        PlayerPrefs::SetInt("LevelState_" + std::to_string(i), i % 3 + 1);
        PlayerPrefs::SetString("date_" + std::to_string(i), std::string(200, 'a' + i % 26));
        // Sent only after both writes have returned, so receiving i means that both values of step
        // i must be on disk.
        if (write(fds[1], &i, sizeof i) != sizeof i) _exit(4);
      }
    }
    // With the parent's write end closed, the reads below end once the child is gone.
    close(fds[1]);
    int acked = -1;
    const int killAfter = 40 + round * 37;
    for (int v; acked < killAfter && read(fds[0], &v, sizeof v) == sizeof v;) acked = v;
    kill(child, SIGKILL);
    // The child may have got further before the signal struck, so the numbers still in the pipe
    // count as promises too.
    for (int v; read(fds[0], &v, sizeof v) == sizeof v;) acked = v;  // sent before it died
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    ASSERT_GE(acked, killAfter);

    ASSERT_TRUE(PlayerPrefs::Open(folder));
    int found = 0;
    // Steps are numbered from 0, so an acked of 40 stands for 41 pairs. The step after it may be
    // half written and is not checked.
    for (int i = 0; i <= acked; ++i)
      found += PlayerPrefs::GetInt("LevelState_" + std::to_string(i)) == i % 3 + 1 &&
               PlayerPrefs::GetString("date_" + std::to_string(i)) == std::string(200, 'a' + i % 26);
    EXPECT_EQ(found, acked + 1);
    PlayerPrefs::Close();
    sqlite3* db = nullptr;
    // Opened with plain SQLite after the store is closed, so the file is judged independently of
    // the store's own checks.
    ASSERT_EQ(sqlite3_open_v2((folder / "prefs.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    // For a sound file the check gives a single row that says "ok".
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok");
    sqlite3_finalize(st);
    sqlite3_close(db);
    fs::remove_all(folder);
  }
}

// Values that belong together are written together: a process killed before the outermost
// batch ends keeps none of the batch's writes, and one killed after it keeps all of them.
TEST_F(PrefsTest, ABatchReachesTheDiskWholeOrNotAtAll) {
  struct Case {
    const char* name;
    int killAt;  // 0 inside the inner batch, 1 after the inner one ended, 2 after the outer one
    bool kept;
  };
  // Ending the inner batch must not write anything by itself, so "between" keeps as little as
  // "inside"; only the end of the outer batch stores the values.
  for (const Case c : {Case{"inside", 0, false}, Case{"between", 1, false}, Case{"after", 2, true}}) {
    SCOPED_TRACE(c.name);
    const fs::path folder = FreshTempFolder("batch");
    PlayerPrefs::Close();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (!PlayerPrefs::Open(folder)) _exit(3);
      // Written outside any batch, so it must survive in all three cases; this shows that the kill
      // loses the batch and not the whole record.
      PlayerPrefs::SetInt("before", 1);
      {
        PlayerPrefs::Batch outer;
        PlayerPrefs::SetInt("life_count_key", 4);
        {
          PlayerPrefs::Batch inner;
          PlayerPrefs::SetString("life_time_key", "2024-01-01 10:00:00");
          // Reads inside a batch already see its unfinished writes; code 5 would make the status
          // check below fail.
          if (PlayerPrefs::GetString("life_time_key") != "2024-01-01 10:00:00") _exit(5);  // seen at once
          // The signal strikes before either batch object is destroyed, so neither gets to finish.
          if (c.killAt == 0) raise(SIGKILL);
        }
        if (c.killAt == 1) raise(SIGKILL);
      }
      // Reached only with killAt 2, after the closing brace above has ended the outer batch.
      raise(SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    ASSERT_TRUE(PlayerPrefs::Open(folder));
    EXPECT_EQ(PlayerPrefs::GetInt("before"), 1);
    // One key was written in the outer batch and one in the inner, and both must share the same
    // fate.
    EXPECT_EQ(PlayerPrefs::HasKey("life_count_key"), c.kept);
    EXPECT_EQ(PlayerPrefs::HasKey("life_time_key"), c.kept);
    PlayerPrefs::Close();
    fs::remove_all(folder);
  }
}

// Runs `body` in a child process as a user other than root (root ignores permissions) and
// returns its report: empty when every check held.
std::string RunAsNobody(const std::function<std::string()>& body) {
  int fds[2];
  if (pipe(fds) != 0) return "pipe failed";
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    std::string report;
    if (getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) report = "cannot leave root";
    if (report.empty()) report = body();
    if (write(fds[1], report.data(), report.size()) < 0) _exit(2);
    _exit(0);
  }
  close(fds[1]);
  std::string report;
  char buf[512];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) report.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) report += " (child ended with status " + std::to_string(status) + ")";
  return report;
}

// A record file that was read-only for a while (its folder writable) is read then without
// leaving anything beside it, so once the file is writable again the record is written again.
TEST_F(PrefsTest, ARecordReadOnlyForAWhileIsWrittenOnceItIsWritableAgain) {
  ASSERT_TRUE(PlayerPrefs::Open(folder_));
  PlayerPrefs::SetInt("coins", 7);
  PlayerPrefs::Close();
  const fs::path file = folder_ / "prefs.db";
  if (getuid() == 0) {
    ASSERT_EQ(chown(folder_.c_str(), 65534, 65534), 0);
    ASSERT_EQ(chown(file.c_str(), 65534, 65534), 0);
  }
  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_EQ(RunAsNobody([this] {
              std::string r;
              if (PlayerPrefs::Open(folder_) || !PlayerPrefs::IsReadOnly()) r += "not opened read-only; ";
              if (PlayerPrefs::GetInt("coins") != 7) r += "value not read; ";
              PlayerPrefs::Close();
              return r;
            }),
            "");
  fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(RunAsNobody([this] {
              std::string r;
              if (!PlayerPrefs::Open(folder_)) r += "not opened; ";
              PlayerPrefs::SetInt("coins", 8);
              if (!PlayerPrefs::Saved()) r += "the write did not reach the disk; ";
              PlayerPrefs::Close();
              return r;
            }),
            "");
  ASSERT_TRUE(PlayerPrefs::Open(folder_));
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 8);
}

// A disk that refuses writes: a file system of SQLite's own that wraps the default one and,
// while `full` is set, answers every write of the record's files as a full disk does.
struct FullDisk {
  static inline bool full = false;
  static inline sqlite3_vfs* real = nullptr;
  static inline sqlite3_vfs vfs{};
  static inline sqlite3_io_methods methods{};
  struct File {
    sqlite3_file base;
    sqlite3_file* real;  // the default file system's file, allocated after this one
  };
  static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

  static void Install() {
    if (real) return;
    real = sqlite3_vfs_find(nullptr);
    vfs = *real;
    vfs.zName = "tilelink-full-disk";
    vfs.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
    vfs.xOpen = [](sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
      auto* file = reinterpret_cast<File*>(f);
      file->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(f) + sizeof(File));
      const int rc = real->xOpen(real, name, file->real, flags, outFlags);
      file->base.pMethods = rc == SQLITE_OK ? Methods(file->real->pMethods) : nullptr;
      return rc;
    };
    sqlite3_vfs_register(&vfs, 1);
  }
  static void Uninstall() {
    if (!real) return;
    sqlite3_vfs_unregister(&vfs);
    real = nullptr;
  }
  // Every method passes through to the real file; writes fail while the disk is full.
  static const sqlite3_io_methods* Methods(const sqlite3_io_methods* r) {
    static const sqlite3_io_methods* from = nullptr;
    if (from == r) return &methods;
    from = r;
    methods = *r;
    methods.xClose = [](sqlite3_file* f) {
      sqlite3_file* rf = Real(f);
      const int rc = rf->pMethods ? rf->pMethods->xClose(rf) : SQLITE_OK;
      return rc;
    };
    methods.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
      return Real(f)->pMethods->xRead(Real(f), b, n, o);
    };
    methods.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
      return full ? SQLITE_FULL : Real(f)->pMethods->xWrite(Real(f), b, n, o);
    };
    methods.xTruncate = [](sqlite3_file* f, sqlite3_int64 n) { return Real(f)->pMethods->xTruncate(Real(f), n); };
    methods.xSync = [](sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); };
    methods.xFileSize = [](sqlite3_file* f, sqlite3_int64* n) { return Real(f)->pMethods->xFileSize(Real(f), n); };
    methods.xLock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xLock(Real(f), l); };
    methods.xUnlock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xUnlock(Real(f), l); };
    methods.xCheckReservedLock = [](sqlite3_file* f, int* out) {
      return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
    };
    methods.xFileControl = [](sqlite3_file* f, int op, void* arg) {
      return Real(f)->pMethods->xFileControl(Real(f), op, arg);
    };
    methods.xSectorSize = [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); };
    methods.xDeviceCharacteristics = [](sqlite3_file* f) {
      return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
    };
    methods.xShmMap = [](sqlite3_file* f, int pg, int sz, int extend, void volatile** out) {
      return Real(f)->pMethods->xShmMap(Real(f), pg, sz, extend, out);
    };
    methods.xShmLock = [](sqlite3_file* f, int o, int n, int flags) {
      return Real(f)->pMethods->xShmLock(Real(f), o, n, flags);
    };
    methods.xShmBarrier = [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); };
    methods.xShmUnmap = [](sqlite3_file* f, int del) { return Real(f)->pMethods->xShmUnmap(Real(f), del); };
    methods.xFetch = [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
      return Real(f)->pMethods->xFetch(Real(f), o, n, p);
    };
    methods.xUnfetch = [](sqlite3_file* f, sqlite3_int64 o, void* p) {
      return Real(f)->pMethods->xUnfetch(Real(f), o, p);
    };
    return &methods;
  }
};

// A database another program holds (a second connection inside BEGIN EXCLUSIVE) or a full disk
// refuses the record's writes. A write then gives up at once instead of holding the game still
// for seconds, keeps its value, and is saved whole by a later try once the disk takes writes.
TEST_F(PrefsTest, AWriteTheDiskRefusesKeepsItsValueAndIsSavedWholeLater) {
  struct Case {
    const char* name;
    bool blLocked;  // else the disk is full
  };
  for (const Case c : {Case{"database held by another program", true}, Case{"disk full", false}}) {
    SCOPED_TRACE(c.name);
    const fs::path folder = FreshTempFolder("refused");
    if (!c.blLocked) FullDisk::Install();
    ASSERT_TRUE(PlayerPrefs::Open(folder));
    PlayerPrefs::SetInt("coin_count_key", 1500);
    ASSERT_TRUE(PlayerPrefs::Saved());
    sqlite3* other = nullptr;
    if (c.blLocked) {
      ASSERT_EQ(sqlite3_open((folder / "prefs.db").c_str(), &other), SQLITE_OK);
      ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    } else {
      FullDisk::full = true;
    }
    const auto start = std::chrono::steady_clock::now();
    {
      PlayerPrefs::Batch batch;
      PlayerPrefs::SetInt("coin_count_key", 2500);
      PlayerPrefs::SetFloat("buy_dollar_count_key", 0.99f);
    }
    PlayerPrefs::SetInt("OncePayUser", 1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500))
        << "two refused commits must not wait for the other program";
    EXPECT_EQ(PlayerPrefs::GetInt("coin_count_key"), 2500) << "the value reads back meanwhile";
    EXPECT_FALSE(PlayerPrefs::Saved());
    for (int i = 0; i < 100; ++i) PlayerPrefs::Retry();
    EXPECT_FALSE(PlayerPrefs::Saved()) << "still refused";

    if (other) {
      sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
      sqlite3_close(other);
    }
    FullDisk::full = false;
    for (int i = 0; i < 64 && !PlayerPrefs::Saved(); ++i) PlayerPrefs::Retry();
    EXPECT_TRUE(PlayerPrefs::Saved()) << "saved within the longest gap between tries";
    PlayerPrefs::Close();
    FullDisk::Uninstall();
    ASSERT_TRUE(PlayerPrefs::Open(folder));
    EXPECT_EQ(PlayerPrefs::GetInt("coin_count_key"), 2500);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("buy_dollar_count_key"), 0.99f);
    EXPECT_EQ(PlayerPrefs::GetInt("OncePayUser"), 1);
    PlayerPrefs::Close();
    fs::remove_all(folder);
  }
}

// A refused batch that never got saved (the process was killed) leaves nothing of itself on disk.
TEST_F(PrefsTest, ARefusedBatchKilledBeforeItIsSavedLeavesNoneOfItsWrites) {
  const fs::path folder = FreshTempFolder("refusedkill");
  ASSERT_TRUE(PlayerPrefs::Open(folder));
  PlayerPrefs::SetInt("before", 1);
  PlayerPrefs::Close();
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((folder / "prefs.db").c_str(), &other), SQLITE_OK);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (!PlayerPrefs::Open(folder)) _exit(3);
    if (sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK) _exit(4);
    {
      PlayerPrefs::Batch batch;
      PlayerPrefs::SetInt("coin_count_key", 2500);
      PlayerPrefs::SetInt("life_count_key", 5);
    }
    PlayerPrefs::SetInt("after", 1);
    raise(SIGKILL);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
  sqlite3_close(other);
  ASSERT_TRUE(PlayerPrefs::Open(folder));
  EXPECT_EQ(PlayerPrefs::GetInt("before"), 1);
  EXPECT_FALSE(PlayerPrefs::HasKey("coin_count_key"));
  EXPECT_FALSE(PlayerPrefs::HasKey("life_count_key"));
  EXPECT_FALSE(PlayerPrefs::HasKey("after"));
  PlayerPrefs::Close();
  fs::remove_all(folder);
}

TEST(PlayerPrefsFolder, DefaultFolderFollowsXdgThenHome) {
  struct Case {
    // A null pointer stands for an unset variable, which is a different case from an empty one.
    const char* xdg;
    const char* home;
    fs::path expected;
  };
  // An absolute XDG path wins. An empty or relative one is passed over as if it were unset, and
  // HOME is used. When HOME is missing or empty as well, the folder lies below the current
  // directory.
  const Case cases[] = {
      {"/data/xdg", "/home/p", "/data/xdg/tilelink"},
      {"", "/home/p", "/home/p/.local/share/tilelink"},
      {"relative/xdg", "/home/p", "/home/p/.local/share/tilelink"},
      {nullptr, "/home/p", "/home/p/.local/share/tilelink"},
      {nullptr, nullptr, fs::current_path() / "tilelink-data"},
      {nullptr, "", fs::current_path() / "tilelink-data"},
  };
  EnvGuard xdg("XDG_DATA_HOME"), home("HOME");
  for (const Case& c : cases) {
    xdg.Set(c.xdg);
    home.Set(c.home);
    EXPECT_EQ(PlayerPrefs::DefaultFolder(), c.expected)
        << (c.xdg ? c.xdg : "unset") << " " << (c.home ? c.home : "unset");
  }
}

}  // namespace
