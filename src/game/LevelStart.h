#pragma once
// Starting a level straight from the command line (--level), without the menus.

#include <string>

namespace game {

// Makes the run's managers when no scene has brought them yet and sets the current chapter
// (from 0) and level (from 1) on the player record. A non-empty levelFile is read instead of the
// packaged level file. Call it with the engine running, then load kGameSceneName. False, with a
// message on standard error, when the level file cannot be read.
bool PrepareLevelStart(int chapter, int level, const std::string& levelFile = "");

}  // namespace game
