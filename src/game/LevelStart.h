#pragma once
// Starting the game from the command line: a level file of the user's own (--level-file) and a
// level straight away (--level), without the menus.

#include <string>

namespace game {

// Reads and checks the level file at `path` and makes the run's level record from it, so the
// file is read once for the whole run. Call it with the engine running, before any scene is
// loaded. False, with `error` set to a message naming the file, when the file cannot be read,
// is a folder, is empty, is too large or is not a level file.
bool LoadLevelFile(const std::string& path, std::string& error);

// Makes the run's managers when no scene has brought them yet and sets the current chapter
// (from 0) and level (from 1) on the player record. Call it with the engine running, then load
// kGameSceneName. False, with `error` set, when the level file holds no record for that level.
bool PrepareLevelStart(int chapter, int level, std::string& error);

}  // namespace game
