#pragma once
// The menu scene's layers; the game scene names the one the menu should open on its return.

namespace game {

enum class SceneLayerType { Layer_None = 0, Layer_Menu, Layer_BigLevel, Layer_Level, Layer_GameLayer };

}  // namespace game
