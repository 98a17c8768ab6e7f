#pragma once
// One record of the level file, as the file writes it.

#include <string>

namespace game {

struct LevelInfo {
  int Level = 0;       // the author's own number; records are selected by position
  int Time = 0;        // seconds allowed
  int BlockCount = 0;  // the random pairs use the first BlockCount + 1 kinds of the shuffled list
  std::string MovePath;
  std::string Tile;
};

}  // namespace game
