#pragma once
// The parsed level file: every record in file order, read once.
//
// The reader is a small JSON reader of its own, made for this one shape of file (an array of
// flat objects): one pass over the text, no document tree, so the 721-record file reads in about
// a millisecond. It accepts exactly the JSON grammar, refuses a file larger than
// kMaxLevelFileBytes or nested deeper than kMaxNesting, and quotes at most a short prefix of any
// bad value in its log lines.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "level/LevelInfo.h"

namespace game {

class LevelData {
 public:
  // A level file is a few hundred kilobytes; anything much larger is not one.
  static constexpr size_t kMaxLevelFileBytes = 8u << 20;
  // Records sit at depth 2 (array, object); a value the game does not read may nest a little.
  static constexpr int kMaxNesting = 32;

  // Reads the packaged level file "LevelData/section".
  LevelData();
  // Parses the given text; `source` names it in log lines.
  LevelData(std::string_view text, std::string_view source);
  // No records yet: a holder to be filled by assignment.
  struct NotRead {};
  explicit LevelData(NotRead) {}

  // The record at nIndex, or nullptr when the file has no such record.
  const LevelInfo* GetLevelInfo(int nIndex) const;
  const std::vector<LevelInfo>& GetData() const { return m_vData; }

  // Writes the records as a level file to "Resources/LevelData/NewLevel.json" under `folder`
  // (the data folder when empty), making the folders it needs. The file is replaced whole: the
  // text goes to a temporary file beside it, synced, then renamed over it, so a failed write
  // leaves the old file as it was. False with the reason in `error` when it fails.
  static bool SaveTo(const std::vector<LevelInfo>& vData, std::string* error = nullptr,
                     const std::filesystem::path& folder = {});
  static std::filesystem::path SavePath(const std::filesystem::path& folder = {});

  // False when the text could not be used as a level file at all (the reason went to the log).
  bool IsLoaded() const { return blLoaded; }
  // How many level files this program has parsed so far (a run parses one).
  static int FilesParsed() { return nFilesParsed; }

  // Why the text could not be used ("not valid JSON (...)"; empty when it could), as the log
  // line gives it after the source's name.
  const std::string& Problem() const { return strProblem; }

 private:
  void Parse(std::string_view text, std::string_view source);

  std::vector<LevelInfo> m_vData;
  bool blLoaded = false;
  std::string strProblem;
  static inline int nFilesParsed = 0;
};

// `text` when it is short, else its first `max` bytes, "..." and its length: for log lines and
// messages that name a bad value without copying all of it.
std::string ShortPrefix(std::string_view text, size_t max = 40);

}  // namespace game
