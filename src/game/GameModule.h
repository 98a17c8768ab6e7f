#pragma once
// The game's scenes, registered with the engine by name.

namespace game {

void RegisterScenes();
// The scene the program opens first.
const char* FirstScene();

}  // namespace game
