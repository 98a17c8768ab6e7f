#include "engine/store/PlayerPrefs.h"

#include <sqlite3.h>

#include <array>
#include <atomic>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>

#include "engine/core/DateTime.h"
#include "engine/core/Log.h"

namespace eng {
namespace fs = std::filesystem;
namespace {

enum ValueKind : int { kInt = 1, kFloat = 2, kString = 3 };

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
    "ival INTEGER, fval REAL, sval TEXT) WITHOUT ROWID";

// One value as the record holds it. kind 0: the key exists but its value reads as no type
// (written by someone else in a form we do not read), so every getter gives its default.
struct Value {
  int kind = 0;
  int64_t i = 0;
  double f = 0;
  std::string s;
};

struct Store {
  // The whole record, read once when the store opens: every read is served from here, and a
  // write changes it at once, so a write the disk refuses still reads back for the rest of the
  // run while it waits in `pending` for a later commit.
  std::map<std::string, Value, std::less<>> values;
  // Writes not yet committed: the new value, or none for a deleted key.
  std::map<std::string, std::optional<Value>, std::less<>> pending;
  bool pendingDeleteAll = false;  // every key was deleted after the last commit
  int retryIn = 0;                // frames until the next Retry() tries again
  int retryGap = 1;               // frames between tries, doubled after each failed one
  uint64_t commits = 0;           // commits that succeeded, for CommitCount()
  sqlite3* db = nullptr;
  sqlite3_stmt* get = nullptr;
  sqlite3_stmt* set = nullptr;
  sqlite3_stmt* has = nullptr;
  sqlite3_stmt* del = nullptr;
  sqlite3_stmt* delAll = nullptr;
  fs::path file;           // empty for the in-memory store
  fs::path folder;         // given to Open(), kept while the store falls back to memory
  bool openTried = false;  // Open() ran, or the lazy in-memory store was made, since the last Close()
  bool failing = false;    // the last statement failed; keeps a broken disk from flooding the log
  bool readOnly = false;   // values copied from a record that cannot be written
  int batchDepth = 0;      // Batch scopes open

  bool Unsaved() const { return pendingDeleteAll || !pending.empty(); }

  void Close(bool checkpoint = true) {
    batchDepth = 0;
    values.clear();
    pending.clear();
    pendingDeleteAll = false;
    retryIn = 0;
    retryGap = 1;
    for (sqlite3_stmt** st : {&get, &set, &has, &del, &delAll}) {
      sqlite3_finalize(*st);
      *st = nullptr;
    }
    if (db && !checkpoint) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close(db);
    db = nullptr;
    file.clear();
    readOnly = false;
  }
};

std::mutex& Mutex() {
  static std::mutex m;
  return m;
}

Store& TheStore() {
  static Store s;
  return s;
}

// Resets and unbinds a reused statement on every way out of a call.
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* st) : st_(st) {}
  ~StatementUse() {
    sqlite3_reset(st_);
    sqlite3_clear_bindings(st_);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

 private:
  sqlite3_stmt* st_;
};

int BindText(sqlite3_stmt* st, int index, std::string_view text) {
  // A null pointer would bind SQL NULL; an empty key or value must stay an empty string.
  return sqlite3_bind_text64(st, index, text.data() ? text.data() : "", text.size(), SQLITE_STATIC,
                             SQLITE_UTF8);
}

// SQLite's reports (quick_check's above all) can run over many lines; the log gets one short line.
std::string OneLine(std::string_view text) {
  constexpr size_t kMax = 160;
  std::string out;
  for (char c : text) {
    if (c == '\n' || c == '\r') c = ' ';
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += c;
  }
  if (out.size() > kMax) out = out.substr(0, kMax) + "...";
  return out;
}

enum class Outcome { kOk, kBroken, kUnavailable };

struct Attempt {
  Outcome outcome = Outcome::kOk;
  std::string why;
};

// Damage to the file itself, as opposed to trouble reaching it (permissions, locks, a full disk)
// that may pass and must not cost the player their saved values.
bool IsDamage(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

Attempt Fail(sqlite3* db, int rc, std::string_view step, bool schemaStep = false) {
  Attempt a;
  a.outcome =
      IsDamage(rc) || (schemaStep && (rc & 0xff) == SQLITE_ERROR) ? Outcome::kBroken : Outcome::kUnavailable;
  a.why = std::string(step) + ": " + OneLine(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
  return a;
}

// Runs a statement and returns the first column of its first row ("" when there is none).
int QueryText(sqlite3* db, const char* sql, std::string& out) {
  out.clear();
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
      if (const unsigned char* t = sqlite3_column_text(st, 0)) out = reinterpret_cast<const char*>(t);
      rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
      rc = SQLITE_OK;
    }
  }
  sqlite3_finalize(st);
  return rc;
}

// Our table is missing while the file holds other things, something else is called prefs, or our
// table's columns are not ours.
std::optional<std::string> SchemaProblem(sqlite3* db, int& rc) {
  std::string ours, impostor, others;
  rc = QueryText(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", ours);
  if (rc == SQLITE_OK) {
    rc = QueryText(db, "SELECT type FROM sqlite_master WHERE type <> 'table' AND name = 'prefs'", impostor);
  }
  if (rc == SQLITE_OK) {
    rc = QueryText(db,
                   "SELECT count(*) FROM sqlite_master WHERE tbl_name <> 'prefs' AND "
                   "name NOT LIKE 'sqlite!_%' ESCAPE '!'",
                   others);
  }
  if (rc != SQLITE_OK) return std::nullopt;
  if (!impostor.empty()) return "prefs is a " + impostor + ", not a table";
  if (ours == "0") {
    if (others != "0") return "holds other tables but no prefs table";
    // A schema that never changed is a new database; one whose table was dropped held a record.
    std::string version;
    rc = QueryText(db, "PRAGMA schema_version", version);
    if (rc == SQLITE_OK && version != "0") return "its prefs table is gone";
    return std::nullopt;  // a new, empty database
  }
  std::string columns;
  rc = QueryText(db,
                 "SELECT group_concat(name || ' ' || upper(type) || ' ' || pk, ', ') FROM "
                 "(SELECT name, type, pk FROM pragma_table_info('prefs') ORDER BY cid)",
                 columns);
  if (rc != SQLITE_OK) return std::nullopt;
  if (columns != "key TEXT 1, kind INTEGER 0, ival INTEGER 0, fval REAL 0, sval TEXT 0") {
    return "prefs table has unexpected columns (" + OneLine(columns) + ")";
  }
  return std::nullopt;
}

constexpr int kOpenWaitMs = 3000;   // at start-up and exit, for another program's write to end
constexpr int kWriteWaitMs = 4;     // during play: well inside a frame
constexpr int kMaxRetryGap = 32;    // frames between tries of writes the disk refused

// Reads every value of the store's database into its map.
int LoadValues(Store& s) {
  s.values.clear();
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(s.db, "SELECT key, kind, ival, fval, sval FROM prefs", -1, &st, nullptr);
  while (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
    const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    std::string key(k ? k : "", static_cast<size_t>(sqlite3_column_bytes(st, 0)));
    Value v;
    const int kind = sqlite3_column_int(st, 1);
    if (kind == kInt && sqlite3_column_type(st, 2) == SQLITE_INTEGER) {
      v.kind = kInt;
      v.i = sqlite3_column_int64(st, 2);
    } else if (kind == kFloat) {
      v.kind = kFloat;
      // SQLite stores NaN as NULL.
      v.f = sqlite3_column_type(st, 3) == SQLITE_NULL ? std::numeric_limits<double>::quiet_NaN()
                                                      : sqlite3_column_double(st, 3);
    } else if (kind == kString && sqlite3_column_type(st, 4) != SQLITE_NULL) {
      v.kind = kString;
      const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 4));
      v.s.assign(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(st, 4)));
    }
    s.values.insert_or_assign(std::move(key), std::move(v));
    rc = SQLITE_OK;
  }
  sqlite3_finalize(st);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

Attempt TryOpen(Store& s, const fs::path& file) {
  const bool onDisk = !file.empty();
  const std::string name = onDisk ? file.string() : ":memory:";
  int rc = sqlite3_open_v2(name.c_str(), &s.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return Fail(s.db, rc, "open");
  sqlite3_busy_timeout(s.db, kOpenWaitMs);
  // SQLite quietly opens a file it may not write for reading only; every later write would fail.
  if (sqlite3_db_readonly(s.db, "main") == 1)
    return {Outcome::kUnavailable, "the file is read-only for this user"};

  // Checked before anything writes, so a damaged file is set aside as it was found.
  std::string check;
  rc = QueryText(s.db, "PRAGMA quick_check", check);
  if (rc != SQLITE_OK) return Fail(s.db, rc, "quick_check");
  if (check != "ok") return {Outcome::kBroken, "quick_check: " + OneLine(check)};
  if (auto problem = SchemaProblem(s.db, rc)) return {Outcome::kBroken, *problem};
  if (rc != SQLITE_OK) return Fail(s.db, rc, "schema check");

  if (onDisk) {
    // A write-ahead log with synchronous=FULL: every committed write is synced to the disk before
    // the call returns, so neither a killed process nor a power cut loses a write that returned.
    std::string mode;
    rc = QueryText(s.db, "PRAGMA journal_mode=WAL", mode);
    if (rc != SQLITE_OK) return Fail(s.db, rc, "journal_mode");
    if (mode != "wal") Log("PlayerPrefs: write-ahead log unavailable for " + name + "; journal mode " + mode);
    rc = sqlite3_exec(s.db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return Fail(s.db, rc, "synchronous");
  }
  rc = sqlite3_exec(s.db, kCreateTable, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return Fail(s.db, rc, "create table", true);

  const struct {
    sqlite3_stmt** st;
    const char* sql;
  } statements[] = {
      {&s.get, "SELECT kind, ival, fval, sval FROM prefs WHERE key = ?1"},
      {&s.set,
       "INSERT INTO prefs(key, kind, ival, fval, sval) VALUES(?1, ?2, ?3, ?4, ?5) ON CONFLICT(key) DO "
       "UPDATE SET kind = excluded.kind, ival = excluded.ival, fval = excluded.fval, sval = excluded.sval"},
      {&s.has, "SELECT 1 FROM prefs WHERE key = ?1"},
      {&s.del, "DELETE FROM prefs WHERE key = ?1"},
      {&s.delAll, "DELETE FROM prefs"},
  };
  for (const auto& [st, sql] : statements) {
    rc = sqlite3_prepare_v3(s.db, sql, -1, SQLITE_PREPARE_PERSISTENT, st, nullptr);
    if (rc != SQLITE_OK) return Fail(s.db, rc, "prepare", true);
  }
  rc = LoadValues(s);
  if (rc != SQLITE_OK) return Fail(s.db, rc, "reading the values");
  // From here on a write that finds the database busy gives up within a frame and is tried
  // again on a later one, instead of holding the game still.
  sqlite3_busy_timeout(s.db, kWriteWaitMs);
  s.file = file;
  return {};
}

std::string FileStamp() {
  const DateTime t = DateTime::UtcNow();
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d-%02d%02d%02d", t.Year(), t.Month(), t.Day(), t.Hour(),
                t.Minute(), t.Second());
  return buf;
}

fs::path WithSuffix(const fs::path& p, std::string_view suffix) {
  fs::path r = p;
  r += std::string(suffix);
  return r;
}

// Renames a damaged database, with its -wal/-shm companions, out of the way. The companions keep
// their suffixes on the new name so SQLite would still pair them when someone inspects the file.
std::optional<fs::path> MoveAside(const fs::path& file) {
  std::error_code ec;
  const std::string base = ".broken-" + FileStamp();
  fs::path aside;
  for (int n = 0;; ++n) {
    if (n == 100) return std::nullopt;
    aside = WithSuffix(file, n == 0 ? base : base + "-" + std::to_string(n));
    if (!fs::exists(aside, ec) && !fs::exists(WithSuffix(aside, "-wal"), ec)) break;
  }
  fs::rename(file, aside, ec);
  if (ec) return std::nullopt;
  for (std::string_view companion : {"-wal", "-shm", "-journal"}) {
    const fs::path from = WithSuffix(file, companion);
    if (fs::exists(from, ec)) fs::rename(from, WithSuffix(aside, companion), ec);
  }
  return aside;
}

// "file:" URI of a path, for the open flags only a URI can carry.
std::string FileUri(const fs::path& file, std::string_view query) {
  static const char* hex = "0123456789ABCDEF";
  std::string uri = "file:";
  for (unsigned char c : fs::absolute(file).string()) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += hex[c >> 4];
      uri += hex[c & 15];
    }
  }
  return uri + "?" + std::string(query);
}

// Opens `file` for reading only and checks it as TryOpen does. While no -wal holds commits the
// file lacks, it is read as an immutable file: nothing is created beside it (a plain read-only
// open would make -wal and -shm files as read-only as the record, which would keep the record
// from being written once it is writable again). Otherwise it is read plainly, with its -wal.
Attempt OpenForReading(sqlite3*& db, const fs::path& file) {
  std::error_code ec;
  const fs::path wal = WithSuffix(file, "-wal");
  const bool walHoldsCommits = fs::exists(wal, ec) && fs::file_size(wal, ec) > 0;
  Attempt a;
  for (const char* query : {"immutable=1", "mode=ro"}) {
    if (db) sqlite3_close(db);
    db = nullptr;
    if (std::string_view(query) == "immutable=1" && walHoldsCommits) continue;
    int rc =
        sqlite3_open_v2(FileUri(file, query).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (rc != SQLITE_OK) {
      a = Fail(db, rc, "open for reading");
      continue;
    }
    std::string check;
    rc = QueryText(db, "PRAGMA quick_check", check);
    if (rc != SQLITE_OK) {
      a = Fail(db, rc, "quick_check");
      continue;
    }
    if (check != "ok") return {Outcome::kBroken, "quick_check: " + OneLine(check)};
    if (auto problem = SchemaProblem(db, rc)) return {Outcome::kBroken, *problem};
    if (rc != SQLITE_OK) {
      a = Fail(db, rc, "schema check");
      continue;
    }
    return {};
  }
  return a;
}

// Copies every value of a database opened for reading into the store's in-memory database.
Attempt CopyValues(Store& s, sqlite3* from) {
  std::string tables;
  int rc =
      QueryText(from, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", tables);
  if (rc != SQLITE_OK) return Fail(from, rc, "reading");
  if (tables == "0") return {};
  sqlite3_stmt* rows = nullptr;
  sqlite3_stmt* put = nullptr;
  rc = sqlite3_prepare_v2(from, "SELECT key, kind, ival, fval, sval FROM prefs", -1, &rows, nullptr);
  if (rc == SQLITE_OK)
    rc = sqlite3_prepare_v2(s.db, "INSERT OR REPLACE INTO prefs VALUES(?1, ?2, ?3, ?4, ?5)", -1, &put,
                            nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_exec(s.db, "BEGIN", nullptr, nullptr, nullptr);
  while (rc == SQLITE_OK && (rc = sqlite3_step(rows)) == SQLITE_ROW) {
    for (int i = 0; i < 5; ++i) sqlite3_bind_value(put, i + 1, sqlite3_column_value(rows, i));
    rc = sqlite3_step(put);
    sqlite3_reset(put);
    rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
  }
  const Attempt a = rc == SQLITE_DONE ? Attempt{} : Fail(from, rc, "copying");
  sqlite3_exec(s.db, a.outcome == Outcome::kOk ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_finalize(rows);
  sqlite3_finalize(put);
  return a;
}

void OpenInMemory(Store& s) {
  const Attempt a = TryOpen(s, {});
  if (a.outcome != Outcome::kOk) {
    s.Close();
    Log("PlayerPrefs: even an in-memory store failed (" + a.why + "); values will not be kept");
  }
}

// Lazily makes a store for calls that come before Open(). Caller holds the mutex.
bool Ready(Store& s) {
  if (s.db) return true;
  if (s.openTried) return false;
  s.openTried = true;
  Log("PlayerPrefs: used before Open(); values are kept in memory only");
  OpenInMemory(s);
  return s.db != nullptr;
}

void Report(Store& s, int rc, std::string_view what, std::string_view key) {
  const bool ok = rc == SQLITE_OK || rc == SQLITE_DONE || rc == SQLITE_ROW;
  if (!ok && !s.failing) {
    // Binding errors leave the connection's message untouched, so fall back to the code's text.
    const char* why = sqlite3_errcode(s.db) == rc ? sqlite3_errmsg(s.db) : sqlite3_errstr(rc);
    Log("PlayerPrefs: " + std::string(what) + " '" + std::string(key) + "' failed: " + why);
  }
  s.failing = !ok;
}

// Revisions: one counter for changes of the whole store and a few shared among the keys by
// hash, so a write of one key rarely makes a reader of another read again.
struct RevisionCounters {
  std::atomic<uint64_t> store{0};
  std::array<std::atomic<uint64_t>, 64> keys{};
};

RevisionCounters& Revisions() {
  static RevisionCounters r;
  return r;
}

std::atomic<uint64_t>& KeyRevision(std::string_view key) {
  RevisionCounters& r = Revisions();
  return r.keys[std::hash<std::string_view>{}(key) % r.keys.size()];
}

void Changed() { Revisions().store.fetch_add(1, std::memory_order_release); }
void Changed(std::string_view key) { KeyRevision(key).fetch_add(1, std::memory_order_release); }

int BindValue(sqlite3_stmt* st, const Value& v) {
  switch (v.kind) {
    case kInt: return sqlite3_bind_int64(st, 3, v.i);
    case kFloat: return sqlite3_bind_double(st, 4, v.f);
    case kString: return BindText(st, 5, v.s);
    default: return SQLITE_OK;
  }
}

// Commits every pending write in one transaction, so each batch among them reaches the disk
// whole or not at all. When the database is busy with another program or the disk is full,
// the writes stay pending (their values already read back) for a later try.
bool Commit(Store& s) {
  if (!s.Unsaved()) return true;
  if (!s.db) return false;
  int rc = sqlite3_exec(s.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  std::string_view what = "a batch of writes";
  if (rc == SQLITE_OK && s.pendingDeleteAll) {
    StatementUse use(s.delAll);
    rc = sqlite3_step(s.delAll);
    rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
    what = "all keys";
  }
  for (const auto& [key, value] : s.pending) {
    if (rc != SQLITE_OK) break;
    if (s.pending.size() == 1) what = key;
    sqlite3_stmt* st = value ? s.set : s.del;
    StatementUse use(st);
    rc = BindText(st, 1, key);
    if (rc == SQLITE_OK && value) rc = sqlite3_bind_int(st, 2, value->kind);
    if (rc == SQLITE_OK && value) rc = BindValue(st, *value);
    if (rc == SQLITE_OK) rc = sqlite3_step(st);
    rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
  }
  if (rc == SQLITE_OK) rc = sqlite3_exec(s.db, "COMMIT", nullptr, nullptr, nullptr);
  Report(s, rc, "writing", what);
  if (rc != SQLITE_OK) {
    if (!sqlite3_get_autocommit(s.db)) sqlite3_exec(s.db, "ROLLBACK", nullptr, nullptr, nullptr);
    s.retryIn = s.retryGap;
    s.retryGap = std::min(s.retryGap * 2, kMaxRetryGap);
    return false;
  }
  s.pending.clear();
  s.pendingDeleteAll = false;
  s.retryIn = 0;
  s.retryGap = 1;
  ++s.commits;
  return true;
}

// Before the store closes: pending writes get one last try, allowed to wait as at start-up.
void CommitBeforeClosing(Store& s) {
  if (!s.db || !s.Unsaved()) return;
  s.batchDepth = 0;
  sqlite3_busy_timeout(s.db, kOpenWaitMs);
  if (!Commit(s)) Log("PlayerPrefs: closing with writes the disk did not take; they are lost");
}

const Value* Find(Store& s, std::string_view key, ValueKind kind) {
  const auto it = s.values.find(key);
  return it != s.values.end() && it->second.kind == kind ? &it->second : nullptr;
}

void Write(std::string_view key, std::optional<Value> value) {
  std::lock_guard lock(Mutex());
  Store& s = TheStore();
  Changed(key);
  if (!Ready(s)) return;
  if (value) {
    s.values.insert_or_assign(std::string(key), *value);
  } else if (const auto it = s.values.find(key); it != s.values.end()) {
    s.values.erase(it);
  }
  s.pending.insert_or_assign(std::string(key), std::move(value));
  if (s.batchDepth == 0) Commit(s);
}

}  // namespace

bool PlayerPrefs::Open(const fs::path& folder) {
  std::lock_guard lock(Mutex());
  Store& s = TheStore();
  Changed();
  CommitBeforeClosing(s);
  s.Close();
  s.openTried = true;
  s.failing = false;
  s.folder = folder;

  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    Log("PlayerPrefs: cannot create " + folder.string() + " (" + ec.message() +
        "); values are kept in memory only");
    OpenInMemory(s);
    return false;
  }
  const fs::path file = folder / "prefs.db";
  if (fs::is_regular_file(file, ec) && fs::file_size(file, ec) == 0 && !ec)
    Log("PlayerPrefs: " + file.string() + " is empty (0 bytes); starting a fresh record in it");
  Attempt a = TryOpen(s, file);
  if (a.outcome == Outcome::kOk) return true;
  s.Close(false);

  if (a.outcome == Outcome::kUnavailable && fs::is_regular_file(file, ec)) {
    // The record is there but cannot be written (a read-only folder or file, a lock): play with
    // what it holds, kept in memory, and leave the file exactly as it is.
    sqlite3* reader = nullptr;
    const Attempt r = OpenForReading(reader, file);
    if (r.outcome == Outcome::kOk) {
      OpenInMemory(s);
      Attempt copied = s.db ? CopyValues(s, reader) : Attempt{Outcome::kUnavailable, "no memory store"};
      sqlite3_close(reader);
      if (copied.outcome == Outcome::kOk) {
        const int rc = LoadValues(s);
        if (rc != SQLITE_OK) copied = Fail(s.db, rc, "reading the values");
      }
      if (copied.outcome == Outcome::kOk) {
        s.readOnly = true;
        Log("PlayerPrefs: cannot write " + file.string() + " (" + a.why +
            "); playing with the values it holds, but progress cannot be saved");
        return false;
      }
      s.Close();
      a = copied;
    } else {
      sqlite3_close(reader);
    }
  }

  if (a.outcome == Outcome::kBroken) {
    if (auto aside = MoveAside(file)) {
      const Attempt fresh = TryOpen(s, file);
      if (fresh.outcome == Outcome::kOk) {
        Log("PlayerPrefs: " + file.string() + " is unusable (" + a.why + "); kept it as " + aside->string() +
            " and started a fresh store");
        return true;
      }
      s.Close();
      Log("PlayerPrefs: " + file.string() + " is unusable (" + a.why + "); kept it as " + aside->string() +
          " but a fresh store failed too (" + fresh.why + "); values are kept in memory only");
    } else {
      Log("PlayerPrefs: " + file.string() + " is unusable (" + a.why +
          ") and cannot be moved aside; values are kept in memory only");
    }
  } else {
    Log("PlayerPrefs: cannot open " + file.string() + " (" + a.why + "); values are kept in memory only");
  }
  OpenInMemory(s);
  return false;
}

void PlayerPrefs::Close() {
  std::lock_guard lock(Mutex());
  Store& s = TheStore();
  Changed();
  CommitBeforeClosing(s);
  s.Close();
  s.folder.clear();
  s.openTried = false;
  s.failing = false;
}

fs::path PlayerPrefs::DefaultFolder() {
  // Relative XDG paths are invalid by the XDG base directory rules and are ignored.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "tilelink";
  const char* home = std::getenv("HOME");
  if (home && *home) return fs::path(home) / ".local" / "share" / "tilelink";
  std::error_code ec;
  const fs::path here = fs::current_path(ec);
  return ec ? fs::path("tilelink-data") : here / "tilelink-data";
}

bool PlayerPrefs::IsReadOnly() {
  std::lock_guard lock(Mutex());
  return TheStore().readOnly;
}

fs::path PlayerPrefs::Folder() {
  std::lock_guard lock(Mutex());
  return TheStore().folder;
}

fs::path PlayerPrefs::FilePath() {
  std::lock_guard lock(Mutex());
  return TheStore().file;
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
  std::lock_guard lock(Mutex());
  Store& s = TheStore();
  if (!Ready(s)) return defaultValue;
  const Value* v = Find(s, key, kInt);
  return !v || v->i < INT_MIN || v->i > INT_MAX ? defaultValue : static_cast<int>(v->i);
}

void PlayerPrefs::SetInt(std::string_view key, int value) { Write(key, Value{kInt, value, 0, {}}); }

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
  std::lock_guard lock(Mutex());
  Store& s = TheStore();
  if (!Ready(s)) return defaultValue;
  const Value* v = Find(s, key, kFloat);
  return v ? static_cast<float>(v->f) : defaultValue;
}

void PlayerPrefs::SetFloat(std::string_view key, float value) { Write(key, Value{kFloat, 0, value, {}}); }

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  std::lock_guard lock(Mutex());
  Store& s = TheStore();
  if (!Ready(s)) return std::string(defaultValue);
  const Value* v = Find(s, key, kString);
  return v ? v->s : std::string(defaultValue);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  Write(key, Value{kString, 0, 0, std::string(value)});
}

bool PlayerPrefs::HasKey(std::string_view key) {
  std::lock_guard lock(Mutex());
  Store& s = TheStore();
  if (!Ready(s)) return false;
  return s.values.find(key) != s.values.end();
}

void PlayerPrefs::DeleteKey(std::string_view key) { Write(key, std::nullopt); }

void PlayerPrefs::DeleteAll() {
  std::lock_guard lock(Mutex());
  Store& s = TheStore();
  Changed();
  if (!Ready(s)) return;
  s.values.clear();
  s.pending.clear();
  s.pendingDeleteAll = true;
  if (s.batchDepth == 0) Commit(s);
}

void PlayerPrefs::Retry() {
  std::lock_guard lock(Mutex());
  Store& s = TheStore();
  if (!s.db || !s.Unsaved() || s.batchDepth > 0) return;
  if (--s.retryIn > 0) return;
  Commit(s);
}

uint64_t PlayerPrefs::CommitCount() {
  std::lock_guard lock(Mutex());
  return TheStore().commits;
}

bool PlayerPrefs::Saved() {
  std::lock_guard lock(Mutex());
  const Store& s = TheStore();
  return s.db && !s.file.empty() && !s.Unsaved();
}

PlayerPrefs::Batch::Batch() {
  std::lock_guard lock(Mutex());
  ++TheStore().batchDepth;
}

PlayerPrefs::Batch::~Batch() {
  std::lock_guard lock(Mutex());
  Store& s = TheStore();
  if (s.batchDepth == 0 || --s.batchDepth > 0) return;  // a Close() ended it early
  Commit(s);
}

uint64_t PlayerPrefs::Revision(std::string_view key) {
  // Both counters only go up, so their sum goes up whenever either does.
  return Revisions().store.load(std::memory_order_acquire) + KeyRevision(key).load(std::memory_order_acquire);
}

}  // namespace eng
