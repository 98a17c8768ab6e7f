#pragma once
// The parsed level file: every record in file order, read once.

#include <string_view>
#include <vector>

#include "level/LevelInfo.h"

namespace game {

class LevelData {
 public:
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

  // False when the text could not be used as a level file at all (the reason went to the log).
  bool IsLoaded() const { return blLoaded; }

 private:
  void Parse(std::string_view text, std::string_view source);

  std::vector<LevelInfo> m_vData;
  bool blLoaded = false;
};

}  // namespace game
