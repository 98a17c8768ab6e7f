#include "player/DataManage.h"

#include "engine/scene/Template.h"
#include "engine/store/PlayerPrefs.h"

namespace game {

// The record claims its slot as soon as it exists, so a scene built in the same frame (the
// game scene opened straight from the command line) already finds the current level.
void DataManage::Awake() { eng::ClaimSingleton(_instance, this, true); }

std::string DataManage::GetSkinName() const {
  return eng::PlayerPrefs::GetInt("game_skin_key", 0) == 0 ? "mahjong" : "fruit";
}

int DataManage::GetLifeCount() const { return eng::PlayerPrefs::GetInt("life_count_key", 5); }

}  // namespace game
