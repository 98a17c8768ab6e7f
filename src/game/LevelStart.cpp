#include "game/LevelStart.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/scene/Template.h"
#include "game/GameScene.h"
#include "level/BoardData.h"
#include "player/DataManage.h"

namespace game {

bool PrepareLevelStart(int chapter, int level, const std::string& levelFile) {
  if (!levelFile.empty() && !BoardData::Instance()) {
    std::ifstream in(levelFile, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "tilelink: cannot read the level file %s\n", levelFile.c_str());
      return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    eng::Instantiate({"BoardData", [&text, &levelFile](eng::GameObject& go) {
                        auto* data = go.AddComponent<BoardData>();
                        data->strLevelText = text.str();
                        data->strLevelSource = levelFile;
                      }});
  }
  EnsureManagers();
  DataManage* record = DataManage::Instance();
  record->m_CurrentBigLevel = chapter;
  record->m_CurrentLevel = level;
  return true;
}

}  // namespace game
