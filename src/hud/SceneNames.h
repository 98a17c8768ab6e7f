#pragma once
// The names the scenes are registered and loaded by. The loading scene comes first; the menu
// scene holds the main menu, the chapter list and the level grid; the campaign map follows the
// last chapter. The sound settings pick the game scene's music by its name.

namespace game {

inline constexpr const char* kLoadSceneName = "LoadScene";
inline constexpr const char* kMenuSceneName = "MenuScene";
inline constexpr const char* kGameSceneName = "GameScene";
inline constexpr const char* kBigLevelSceneName = "BigLevelScene";

}  // namespace game
