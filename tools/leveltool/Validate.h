#pragma once
// The checks a level record must pass before it ships. They read the record the way the level
// reader and the board read it (game/BoardData unpacks the cells), and add what a designer
// must guarantee: whole pairs, a key for every lock, no gaps in the numbers, no walled-in tile.

#include <string>
#include <vector>

#include "level/LevelInfo.h"

namespace leveltool {

struct Problem {
  std::string rule;     // short name: grammar, codes, precedence, pairs, keys, numbers, reach, time
  std::string message;  // what is wrong, for the designer
};

// chapter from 0, level from 1 (the deal's picture count depends on them).
std::vector<Problem> ValidateRecord(const game::LevelInfo& record, int chapter, int level);

// The number of picture kinds the deal draws from on this level.
int KindCount(int chapter, int level);

}  // namespace leveltool
