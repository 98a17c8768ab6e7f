#include "game/GameModule.h"

#include "engine/scene/Scene.h"

namespace game {

void RegisterScenes() {
  eng::SceneManager::Register("EmptyScene", [](eng::Scene&) {});
}

const char* FirstScene() { return "EmptyScene"; }

}  // namespace game
