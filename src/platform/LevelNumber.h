#pragma once
// How the campaign counts its levels. A level is known everywhere by its global number, the
// level within its chapter (1..kLevelsPerChapter) + kLevelsPerChapter x the chapter (from 0):
// the record's level states and best scores, the level file's record index and every level
// report to the plug-in use it.

namespace game {

inline constexpr int kLevelsPerChapter = 120;

}  // namespace game
