#pragma once
// Small persistent key-value settings and progress (sound on/off, last level, coins...).
//
// The record is read into memory once when it opens; reads are served from memory. Every Set
// (or the outermost Batch) is committed and synced to disk before it returns, so Save() has
// nothing left to do. A write the disk does not take (another program holds the database, the
// disk is full) gives up within a frame and keeps its value: it reads back at once, stays pending,
// and goes with the next commit or a Retry(); Saved() tells whether everything is on disk.
// A key holds one value of one type; reading it as another type gives the default. A store that
// cannot be used never stops the game: a corrupt file is moved aside and a fresh one started, and if no file
// can be used at all the values live in memory until exit. A record that can be read but not
// written (a read-only folder) is copied into memory and left as it is; a zero-byte file is a
// fresh record. Each of these gets one log line.
// All functions may be called from any thread.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace eng {

class PlayerPrefs {
 public:
  PlayerPrefs() = delete;

  // Opens or creates folder/prefs.db (creating the folder). True when that file is in use, which
  // includes a fresh file started after a corrupt one was moved aside to
  // prefs.db.broken-<UTC time>; false when the store fell back to memory.
  static bool Open(const std::filesystem::path& folder);
  static void Close();
  // $XDG_DATA_HOME/tilelink, else ~/.local/share/tilelink, else ./tilelink-data.
  static std::filesystem::path DefaultFolder();
  // The folder last given to Open, also when its record could not be used; empty after Close.
  static std::filesystem::path Folder();
  // The database file in use; empty while values are kept in memory or nothing is open.
  static std::filesystem::path FilePath();
  // True when the record in the folder could be read but not written: its values were copied
  // into memory (Open returned false and logged it once); the file stays untouched.
  static bool IsReadOnly();

  static int GetInt(std::string_view key, int defaultValue = 0);
  static void SetInt(std::string_view key, int value);
  static float GetFloat(std::string_view key, float defaultValue = 0);
  static void SetFloat(std::string_view key, float value);
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  static void Save() {}
  // Goes up whenever key's value may have changed (a write or delete of it, failed ones
  // included, or of a key that shares its counter; a whole store deleted, opened or closed),
  // on any thread: a value read at one revision is still current while the
  // revision stays, so a caller may keep it instead of reading the store again.
  static uint64_t Revision(std::string_view key);

  // True when every write so far is on disk: none is pending, and the record is a file (not
  // values kept in memory or copied from a read-only record).
  static bool Saved();
  // Tries the pending writes again, once every few calls (the gap doubles after each failed
  // try, up to about half a second of frames); the game calls it every frame.
  static void Retry();
  // How many commits reached the disk since the program started (each a sync of the record).
  static uint64_t CommitCount();

  // Writes made while a Batch lives (on any thread) are committed together, with one sync, when
  // the outermost Batch ends: all of them reach the disk or, if the process dies first, none.
  // For values that only make sense together (a life credited and its interval restarted). A
  // batch the disk refuses stays whole in the pending writes and is committed with them.
  class Batch {
   public:
    Batch();
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
  };
};

}  // namespace eng
