#pragma once
// --dump-board: lays a level out exactly as the game scene does and prints the board as one
// JSON object on standard output, for bug reports and checks of level data.

#include "game/LaunchOptions.h"

namespace game {

// Runs its own engine, so it is called instead of the normal start, before any engine exists.
// Returns the exit status: 0 after printing the board, 2 when the file or level cannot be read.
int RunBoardDump(const LaunchOptions& options);

}  // namespace game
