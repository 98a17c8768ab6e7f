#include "game/LevelStart.h"

#include "engine/scene/Template.h"
#include "game/GameScene.h"
#include "level/BoardData.h"
#include "level/LevelData.h"
#include "level/TextFile.h"
#include "platform/LevelNumber.h"
#include "player/DataManage.h"

namespace game {

bool LoadLevelFile(const std::string& path, std::string& error) {
  if (BoardData::Instance()) {
    error = "the level record was made before the level file " + path + " could be read";
    return false;
  }
  const std::optional<std::string> text = ReadInputFile(path, LevelData::kMaxLevelFileBytes, "level file", error);
  if (!text) return false;
  LevelData parsed(*text, path);
  if (!parsed.IsLoaded()) {
    error = "the level file " + path + " is not a level file: " + parsed.Problem();
    return false;
  }
  // The lambda borrows this function's locals and moves `parsed` away, so it is good for one run
  // during this call.
  eng::Instantiate({"BoardData", [&parsed, &path](eng::GameObject& go) {
                      auto* data = go.AddComponent<BoardData>();
                      data->levData = std::move(parsed);
                      data->strLevelSource = path;
                    }});
  return true;
}

bool PrepareLevelStart(int chapter, int level, std::string& error) {
  EnsureManagers();
  DataManage* record = DataManage::Instance();
  const BoardData* data = BoardData::Instance();
  const int index = level + kLevelsPerChapter * chapter;  // the options keep both in range
  if (!data || !data->levData.GetLevelInfo(index)) {
    error = (data ? data->strLevelSource : std::string("the level file")) + " has no record " +
            std::to_string(index) + " for level " + std::to_string(chapter + 1) + ":" + std::to_string(level);
    return false;
  }
  if (record) {
    record->m_CurrentBigLevel = chapter;
    record->m_CurrentLevel = level;
  }
  return true;
}

}  // namespace game
