#pragma once
// One moving path: lines of grid cells along which tiles slide towards each line's first point.

#include <vector>

#include "grid/Point.h"

namespace game {

struct MovePath {
  std::vector<std::vector<Point>> lsMovePath;
};

}  // namespace game
