#pragma once
// The game's own way of mixing a list: `swaps` times, two indices drawn uniformly from the list
// and the entries exchanged when the indices differ. The deal and the shuffle both use it, so a
// seed replays the same board.

#include <utility>
#include <vector>

#include "engine/core/Random.h"

namespace game {

inline void SwapShuffle(std::vector<int>& list, int swaps) {
  const int n = static_cast<int>(list.size());
  if (n < 2) return;
  eng::Random& random = eng::Random::Global();
  for (int i = 0; i < swaps; ++i) {
    const int a = random.Range(0, n);
    const int b = random.Range(0, n);
    if (a != b) std::swap(list[static_cast<size_t>(a)], list[static_cast<size_t>(b)]);
  }
}

}  // namespace game
