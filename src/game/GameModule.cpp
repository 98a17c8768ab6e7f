/*
 * Ties scene names to the functions that build them, so registration has to come before the first
 * scene is loaded by name.
 */
#include "game/GameModule.h"

#include "engine/scene/Scene.h"
#include "game/DemoScene.h"
#include "game/GameScene.h"
#include "game/MenuScene.h"

namespace game {

void RegisterScenes() {
  eng::SceneManager::Register("EmptyScene", [](eng::Scene&) {});
  RegisterDemoScene();
  eng::SceneManager::Register(game::kGameSceneName, game::BuildGameScene);
  RegisterMenuScenes();
}

const char* FirstScene() { return kLoadSceneName; }

}  // namespace game
