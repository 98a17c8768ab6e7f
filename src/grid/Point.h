#pragma once
// A grid coordinate of the board: column x (left to right) and row y (bottom to top).

#include <cstdint>

namespace game {

struct Point {
  int32_t _x = 0;
  int32_t _y = 0;

  constexpr Point() = default;
  constexpr Point(int32_t x, int32_t y) : _x(x), _y(y) {}

  constexpr int32_t x() const { return _x; }
  constexpr int32_t y() const { return _y; }
  constexpr void x(int32_t v) { _x = v; }
  constexpr void y(int32_t v) { _y = v; }
};

// The game compares points by their coordinates; tests read better with ==.
constexpr bool SamePoint(Point a, Point b) { return a._x == b._x && a._y == b._y; }

}  // namespace game
