#pragma once
// The board's state and how the last continue offer ended.

namespace game {

enum class GameType { None = 0, Start = 1, Pause = 2, Win = 3, GameOver = 4 };

enum class ReliveType { None = 0, Coins = 1, Video = 2 };

}  // namespace game
