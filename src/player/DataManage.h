#pragma once
// The player record: one object for the whole run, surviving every scene load. It carries the
// hand-over between the menu and the game scene (which level to play, where the menu reopens);
// the persistent progress is added to the same class by the record store.

#include <string>

#include "engine/scene/Component.h"
#include "player/SceneLayerType.h"

namespace game {

class DataManage : public eng::Component {
 public:
  // Transient hand-over values; every run starts with these.
  int m_BigLevelCount = 120;    // levels per chapter
  int m_CurrentBigLevel = 0;    // chapter, from 0
  int m_CurrentLevel = 0;       // level inside the chapter, from 1 once the selection set it
  bool ShowBuyLifeDlg = false;  // the level grid must offer lives once
  SceneLayerType CurrentSceneLayerType = SceneLayerType::Layer_None;

  static DataManage* Instance() { return _instance.Get(); }

  int CurrentLevel() const { return m_CurrentLevel; }
  void CurrentLevel(int v) { m_CurrentLevel = v; }
  int CurrentBigLevel() const { return m_CurrentBigLevel; }
  void CurrentBigLevel(int v) { m_CurrentBigLevel = v; }

  // The global level number: level + levels per chapter x chapter.
  int GetQuanLevel() const { return m_CurrentLevel + m_BigLevelCount * m_CurrentBigLevel; }
  // No wrap: moving past the chapter's last level is the caller's business.
  void NextLevel() { ++m_CurrentLevel; }

  // "mahjong" when the stored skin key is 0, otherwise "fruit". The record store adds the
  // setter and the rest of the stored settings.
  std::string GetSkinName() const;

  // Lives left: "life_count_key", 5 when absent. The lives rules (taking, regaining, unlimited
  // periods) come with the lives themselves; the board's restart only reads the count.
  int GetLifeCount() const;

  void Awake() override;

 private:
  static inline eng::Ref<DataManage> _instance;
};

}  // namespace game
