#pragma once
// A value per cell of the board's 13 x 14 grid, indexed (x, y) like the game's grids. Reading
// outside the grid is a programmer error; callers that take coordinates from data check In().

#include <array>
#include <cassert>
#include <cstddef>

namespace game {

inline constexpr int kHeng = 13;  // columns
inline constexpr int kShu = 14;   // rows

template <class T>
class Grid {
 public:
  static constexpr bool In(int x, int y) { return x >= 0 && x < kHeng && y >= 0 && y < kShu; }

  T& operator()(int x, int y) {
    assert(In(x, y) && "grid cell outside 13 x 14");
    return cells_[static_cast<size_t>(x * kShu + y)];
  }
  const T& operator()(int x, int y) const {
    assert(In(x, y) && "grid cell outside 13 x 14");
    return cells_[static_cast<size_t>(x * kShu + y)];
  }
  void Fill(const T& v) { cells_.fill(v); }

 private:
  std::array<T, kHeng * kShu> cells_{};
};

}  // namespace game
