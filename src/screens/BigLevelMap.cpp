#include "screens/BigLevelMap.h"

#include <string>

#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "game/DevOptions.h"
#include "hud/SceneNames.h"
#include "platform/LevelNumber.h"
#include "player/DataManage.h"
#include "screens/BigLevel.h"
#include "screens/MenuKit.h"

namespace game {

void BigLevelMap::Awake() {
  for (size_t i = 0; i < lsBtnBigLevel.size(); ++i) {
    const int nIndex = static_cast<int>(i);
    menukit::Wire(lsBtnBigLevel[i].Get(), [this, nIndex] { OnClick(nIndex); });
  }
  menukit::Wire(btHome.Get(), [this] { OnHome(); });
}

void BigLevelMap::Start() {
  DataManage* record = DataManage::Instance();
  const int last = BigLevel::kChapterCount - 1;
  // The game scene moves past the last chapter after its last level is won; the map shows the
  // finished campaign and brings the hand-over back to a level that exists.
  if (record && record->m_CurrentBigLevel > last) {
    blFinished = true;
    record->m_CurrentBigLevel = last;
    record->m_CurrentLevel = record->m_BigLevelCount;
  }
  menukit::SetShown(objBanner.Get(), blFinished);
  for (size_t i = 0; i < lsBtnBigLevel.size(); ++i) {
    eng::Button* bt = lsBtnBigLevel[i].Get();
    if (!bt) continue;
    const int nIndex = static_cast<int>(i);
    eng::GameObject* go = bt->gameObject();
    const int open = Dev().blOpenAll ? kLevelsPerChapter : record ? record->GetPassLevelCount(nIndex) : 0;
    const int stars = record ? record->GetStarCountByBigLevel(nIndex) : 0;
    if (eng::GameObject* t = go->Find("stats/txtLevel"))
      if (auto* txt = t->GetComponent<eng::Text>())
        txt->text = std::to_string(open) + "/" + std::to_string(kLevelsPerChapter);
    if (eng::GameObject* t = go->Find("stats/txtStar"))
      if (auto* txt = t->GetComponent<eng::Text>()) txt->text = std::to_string(stars) + "/360";
    const bool unlocked = ChapterOpen(nIndex);
    menukit::SetShown(go->Find("lock"), !unlocked);
    menukit::SetShown(go->Find("Text"), unlocked);
    bt->SetInteractable(unlocked);
  }
}

void BigLevelMap::Update() {
  if (eng::Input::GetKeyDown(eng::Key::Back)) OnHome();
}

void BigLevelMap::OnClick(int nIndex) {
  menukit::ButtonSound();
  if (DataManage* record = DataManage::Instance()) {
    record->CurrentBigLevel(nIndex);
    record->CurrentSceneLayerType = SceneLayerType::Layer_Level;
  }
  eng::SceneManager::LoadScene(kMenuSceneName);
}

void BigLevelMap::OnHome() {
  menukit::ButtonSound();
  if (DataManage* record = DataManage::Instance()) record->CurrentSceneLayerType = SceneLayerType::Layer_Menu;
  eng::SceneManager::LoadScene(kMenuSceneName);
}

}  // namespace game
