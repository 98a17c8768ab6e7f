#include "game/GameModule.h"

#include "engine/scene/Scene.h"
#include "game/DemoScene.h"

namespace game {

void RegisterScenes() {
  eng::SceneManager::Register("EmptyScene", [](eng::Scene&) {});
  RegisterDemoScene();
}

const char* FirstScene() { return kDemoScene; }

}  // namespace game
