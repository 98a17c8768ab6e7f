#pragma once
// The menu scene "MenuScene", built in code: the main menu, the chapter list and the level
// grid as three layers of one scene under the layer manager, and the dialogs the menus open.
// Also the loading scene that opens the game and the campaign map "BigLevelScene".

#include "engine/scene/Scene.h"
#include "hud/SceneNames.h"

namespace game {

void BuildMenuScene(eng::Scene& scene);
void BuildLoadScene(eng::Scene& scene);
void BuildBigLevelScene(eng::Scene& scene);

// Registers the three scenes with the engine.
void RegisterMenuScenes();

}  // namespace game
