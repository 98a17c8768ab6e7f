/*
 * Keeps one of three menu screens visible by switching the active flags of four objects. Awake
 * settles which copy is in charge and sets a default, Start replaces it with the layer from the
 * record, and later changes go through onChangLayer.
 */
#include "screens/SceneLayerManage.h"

#include "player/DataManage.h"
#include "screens/MenuKit.h"

namespace game {

void SceneLayerManage::Awake() {
  if (_instance && _instance.Get() != this) {
    eng::Destroy(gameObject());
    return;
  }
  _instance = this;
  CurrentLayerType = SceneLayerType::Layer_Menu;
}

void SceneLayerManage::Start() {
  // A copy rejected in Awake may still reach Start, and must not switch layers.
  if (_instance.Get() != this) return;
  const DataManage* record = DataManage::Instance();
  if (record && record->CurrentSceneLayerType != SceneLayerType::Layer_None)
    CurrentLayerType = record->CurrentSceneLayerType;
  onChangLayer(CurrentLayerType);
}

void SceneLayerManage::onChangLayer(SceneLayerType layerType) {
  CurrentLayerType = layerType;
  using menukit::SetShown;
  switch (layerType) {
    case SceneLayerType::Layer_Menu:
      SetShown(m_LayerMenu.Get(), true);
      SetShown(m_LayerLevel.Get(), false);
      break;
    case SceneLayerType::Layer_BigLevel:
      SetShown(m_LayerMenu.Get(), false);
      // The inner screens are set before their holder is shown, so it appears with the right one.
      SetShown(m_BigLevel.Get(), true);
      SetShown(m_Level.Get(), false);
      SetShown(m_LayerLevel.Get(), true);
      break;
    case SceneLayerType::Layer_Level:
      SetShown(m_LayerMenu.Get(), false);
      SetShown(m_BigLevel.Get(), false);
      SetShown(m_Level.Get(), true);
      SetShown(m_LayerLevel.Get(), true);
      break;
    default:
      // Other layers change only CurrentLayerType; the objects stay as they are.
      break;
  }
}

const char* LayerName(SceneLayerType layerType) {
  switch (layerType) {
    case SceneLayerType::Layer_None:
      return "Layer_None";
    case SceneLayerType::Layer_Menu:
      return "Layer_Menu";
    case SceneLayerType::Layer_BigLevel:
      return "Layer_BigLevel";
    case SceneLayerType::Layer_Level:
      return "Layer_Level";
    case SceneLayerType::Layer_GameLayer:
      return "Layer_GameLayer";
  }
  // Reached only by a value outside the enum.
  return "Layer_None";
}

}  // namespace game
