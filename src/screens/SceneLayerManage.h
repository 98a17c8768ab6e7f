#pragma once
// The menu scene's layer manager: the main menu, the chapter list and the level grid are three
// screens of one scene, and this switches between them. One per scene load; a second copy in
// the same scene removes itself. When its start-up ends it opens the layer the player record
// hands over (`CurrentSceneLayerType`, set by the game scene before it loads the menu), or the
// main menu when the record names none, so a return from a game lands on the level grid of
// the chapter just played.

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "player/SceneLayerType.h"

namespace game {

class SceneLayerManage : public eng::Component {
 public:
  eng::Ref<eng::GameObject> m_LayerMenu;   // the main menu
  eng::Ref<eng::GameObject> m_LayerLevel;  // holds the two selection screens
  eng::Ref<eng::GameObject> m_BigLevel;    // the chapter list, inside m_LayerLevel
  eng::Ref<eng::GameObject> m_Level;       // the level grid, inside m_LayerLevel
  SceneLayerType CurrentLayerType = SceneLayerType::Layer_None;

  static SceneLayerManage* Instance() { return _instance.Get(); }

  void onChangLayer(SceneLayerType layerType);
  void onChangLayer() { onChangLayer(CurrentLayerType); }

  void Awake() override;
  void Start() override;

 private:
  static inline eng::Ref<SceneLayerManage> _instance;
};

// The layer's name, as the screen dump reports it.
const char* LayerName(SceneLayerType layerType);

}  // namespace game
