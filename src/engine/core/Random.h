#pragma once
// Seedable pseudo-random numbers (xoshiro256** seeded through splitmix64). The generator and the
// range mapping are our own code, so a seed gives the same sequence on every compiler and
// standard library; replays depend on that.

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

namespace eng {

class Random {
 public:
  explicit Random(uint64_t seed = 0);

  void Seed(uint64_t seed);
  uint64_t SeedValue() const { return seed_; }  // the seed last given, for recording a replay

  uint64_t NextU64();
  uint32_t NextU32() { return static_cast<uint32_t>(NextU64() >> 32); }

  float Value();                                  // [0, 1)
  int Range(int minInclusive, int maxExclusive);  // [min, max); min when max <= min
  float Range(float min, float max);              // between min and max, either order
  bool Chance(float probability) { return Value() < probability; }

  // Fisher-Yates; the same seed always gives the same order.
  template <class T, size_t N>
  void Shuffle(std::span<T, N> items) {
    for (size_t i = items.size(); i > 1; --i) {
      size_t j = Below(static_cast<uint64_t>(i));
      using std::swap;
      swap(items[i - 1], items[j]);
    }
  }

  // The engine-wide source. Seeded from the time at start-up; tests and replays call Seed().
  // Not synchronised: use it from the main thread.
  static Random& Global();

 private:
  uint64_t Below(uint64_t bound);  // unbiased value in [0, bound), bound > 0

  uint64_t seed_ = 0;
  uint64_t s_[4] = {};
};

}  // namespace eng
