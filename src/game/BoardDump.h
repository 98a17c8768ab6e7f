#pragma once
// --dump-board: lays a level out exactly as the game scene does and prints the board as one
// JSON object on standard output, for bug reports, checks of level data and tools that play a
// level: every tile and overlay carries "tap", where a --script taps it (the cell's centre in
// the 1080 x 1920 canvas, origin top-left, after the screen fit).

#include "game/LaunchOptions.h"

namespace game {

// Runs its own engine, so it is called instead of the normal start, before any engine exists.
// Returns the exit status: 0 after printing the board, 2 when the file or level cannot be read.
int RunBoardDump(const LaunchOptions& options);

}  // namespace game
