#include "engine/core/Random.h"

#include <chrono>

namespace eng {
namespace {

uint64_t SplitMix64(uint64_t& state) {
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

constexpr uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

uint64_t StartupSeed() {
  auto wall = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  auto mono = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  return wall ^ Rotl(mono, 32);
}

}  // namespace

Random::Random(uint64_t seed) { Seed(seed); }

void Random::Seed(uint64_t seed) {
  seed_ = seed;
  // splitmix64 never yields four zero words in a row, so xoshiro's forbidden all-zero state
  // cannot occur.
  uint64_t sm = seed;
  for (auto& word : s_) word = SplitMix64(sm);
}

uint64_t Random::NextU64() {
  const uint64_t result = Rotl(s_[1] * 5, 7) * 9;
  const uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 45);
  return result;
}

float Random::Value() {
  // 24 random bits fill a float's mantissa exactly, so the result can never round up to 1.
  return static_cast<float>(NextU64() >> 40) * 0x1.0p-24f;
}

uint64_t Random::Below(uint64_t bound) {
  // Rejection on the top of the 64-bit range: plain modulo would favour small results whenever
  // bound does not divide 2^64.
  const uint64_t limit = -bound % bound;  // 2^64 mod bound
  for (;;) {
    uint64_t x = NextU64();
    if (x >= limit) return x % bound;
  }
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const auto width = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  return static_cast<int>(minInclusive + static_cast<int64_t>(Below(width)));
}

float Random::Range(float min, float max) {
  // Double arithmetic so that wide ranges such as -FLT_MAX..FLT_MAX do not overflow.
  const double lo = min < max ? min : max;
  const double hi = min < max ? max : min;
  double v = static_cast<double>(min) + (static_cast<double>(max) - min) * Value();
  if (v < lo) v = lo;
  if (v > hi) v = hi;
  return static_cast<float>(v);
}

Random& Random::Global() {
  static Random global(StartupSeed());
  return global;
}

}  // namespace eng
