/*
 * Checks that a seeded generator repeats its sequence exactly and that its integer, float and
 * shuffle results stay in range and spread evenly. All tests but the last build their own
 * generator from a fixed seed, so the statistical limits give the same verdict on each run. The
 * last one uses the shared global generator and seeds it before drawing. A draw depends on those
 * before it, so adding or moving one shifts what follows in that test.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <map>
#include <vector>

namespace {

using eng::Random;

TEST(Random, SameSeedGivesSameSequence) {
  Random a(12345), b(12345), c(54321);
  bool differs = false;
  for (int i = 0; i < 1000; ++i) {
    const uint64_t x = a.NextU64();
    EXPECT_EQ(x, b.NextU64());
    // One differing draw is enough, as two seeds may agree on a single output by chance.
    differs |= x != c.NextU64();
  }
  EXPECT_TRUE(differs);
}

TEST(Random, ReseedingRestartsTheSequence) {
  Random r(7);
  std::vector<int> first;
  for (int i = 0; i < 50; ++i) first.push_back(r.Range(0, 1000));
  r.Seed(7);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(r.Range(0, 1000), first[i]) << i;
  // The seed that was given is reported, not the state the 50 draws have moved on to.
  EXPECT_EQ(r.SeedValue(), 7u);
}

// Replays store only the seed, so these outputs must never change with the compiler, standard
// library or a refactoring; the numbers were checked against an independent splitmix64 +
// xoshiro256** implementation.
TEST(Random, SequenceIsPinned) {
  Random r(2024);
  // A braced list is evaluated left to right, so the three draws land in sequence order.
  const std::array<uint64_t, 3> raw = {r.NextU64(), r.NextU64(), r.NextU64()};
  EXPECT_EQ(raw,
            (std::array<uint64_t, 3>{0x0E48715A13D7772Eull, 0xC837F3EE8A7A1065ull, 0x1272314B15EE5001ull}));
  std::array<int, 8> draws{};
  // These draws continue after the three raw outputs; taking them first would give other numbers.
  for (int& d : draws) d = r.Range(-50, 50);
  EXPECT_EQ(draws, (std::array<int, 8>{-39, 13, 47, -38, 6, 15, -26, 26}));
}

TEST(Random, IntRangeStaysInBoundsAndReachesEveryValue) {
  struct Case {
    int min, max;
  };
  // The upper end is excluded, so {0, 1} can only give 0 and {INT_MAX - 3, INT_MAX} gives three
  // values. The last two cases touch the limits of int, where an overflow in the arithmetic would
  // show.
  const Case cases[] = {{0, 1},
                        {0, 2},
                        {-5, 5},
                        {-10, -3},
                        {-1, 0},
                        {100, 107},
                        {INT_MAX - 3, INT_MAX},
                        {INT_MIN, INT_MIN + 4}};
  Random r(99);
  for (const Case& c : cases) {
    std::map<int, int> seen;
    // The widest case has 10 values, so 5000 draws have practically no chance of missing one.
    for (int i = 0; i < 5000; ++i) {
      const int v = r.Range(c.min, c.max);
      ASSERT_GE(v, c.min) << c.min << ".." << c.max;
      ASSERT_LT(v, c.max) << c.min << ".." << c.max;
      ++seen[v];
    }
    EXPECT_EQ(seen.size(), static_cast<size_t>(int64_t{c.max} - c.min)) << c.min << ".." << c.max;
  }
}

TEST(Random, IntRangeHandlesTheFullIntRange) {
  Random r(5);
  bool negative = false, positive = false;
  for (int i = 0; i < 1000; ++i) {
    // The width is 2^32 - 1, which does not fit in an int, so max - min cannot be computed as one.
    const int v = r.Range(INT_MIN, INT_MAX);
    ASSERT_LT(v, INT_MAX);
    negative |= v < 0;
    positive |= v > 0;
  }
  EXPECT_TRUE(negative && positive);
}

TEST(Random, EmptyOrReversedIntRangeGivesMin) {
  Random r(1);
  EXPECT_EQ(r.Range(5, 5), 5);
  EXPECT_EQ(r.Range(7, 3), 7);
  EXPECT_EQ(r.Range(INT_MAX, INT_MIN), INT_MAX);
}

// Chi-square over ten buckets; 27.88 is the 0.1% critical value for 9 degrees of freedom. The
// seed is fixed, so this cannot flake.
TEST(Random, IntRangeIsRoughlyUniform) {
  Random r(31337);
  constexpr int kDraws = 100000;
  std::array<int, 10> counts{};
  for (int i = 0; i < kDraws; ++i) ++counts[static_cast<size_t>(r.Range(0, 10))];
  double chi = 0;
  // A bucket expects 10000 draws; a count of 10100 adds 100 * 100 / 10000 = 1 to the sum.
  for (int n : counts) chi += (n - kDraws / 10.0) * (n - kDraws / 10.0) / (kDraws / 10.0);
  EXPECT_LT(chi, 27.88);
}

// With a width of 3 * 2^30, reducing a 32-bit draw by modulo would put half of all results in
// the lowest third.
TEST(Random, WideIntRangeHasNoModuloBias) {
  Random r(8);
  constexpr int kDraws = 60000;
  int lowThird = 0;
  // The range starts at -2^31 and its lowest third ends at -2^30. A draw below that adds 1, so
  // about 20000 of the 60000 should count.
  for (int i = 0; i < kDraws; ++i) lowThird += r.Range(INT_MIN, 1 << 30) < INT_MIN + (1 << 30);
  EXPECT_NEAR(lowThird / double(kDraws), 1.0 / 3.0, 0.01);
}

TEST(Random, ValueIsInUnitIntervalAndUniform) {
  Random r(4);
  constexpr int kDraws = 100000;
  std::array<int, 10> counts{};
  for (int i = 0; i < kDraws; ++i) {
    const float v = r.Value();
    ASSERT_GE(v, 0.0f);
    // The assertion leaves the test before the array is indexed: a value of 1 would give index 10,
    // one past the end.
    ASSERT_LT(v, 1.0f);
    ++counts[static_cast<size_t>(v * 10)];
  }
  double chi = 0;
  for (int n : counts) chi += (n - kDraws / 10.0) * (n - kDraws / 10.0) / (kDraws / 10.0);
  EXPECT_LT(chi, 27.88);
}

TEST(Random, FloatRangeStaysBetweenItsEnds) {
  struct Case {
    float a, b;
  };
  // {3, -3} has its ends reversed. The last pair is wider than the largest float, so a plain b - a
  // would be infinite.
  const Case cases[] = {{-2.5f, 2.5f}, {0, 1}, {10, 10.001f}, {3, -3}, {-1e30f, 1e30f}, {-3.4e38f, 3.4e38f}};
  Random r(17);
  for (const Case& c : cases) {
    const float lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
    // Starting from the opposite ends lets the first draw set both.
    float seenLo = hi, seenHi = lo;
    for (int i = 0; i < 5000; ++i) {
      const float v = r.Range(c.a, c.b);
      ASSERT_GE(v, lo) << c.a << ".." << c.b;
      ASSERT_LE(v, hi) << c.a << ".." << c.b;
      seenLo = std::min(seenLo, v);
      seenHi = std::max(seenHi, v);
    }
    // Draws spread over the range rather than sticking to one end.
    EXPECT_LT(seenLo, lo + (hi - lo) * 0.05f) << c.a << ".." << c.b;
    // For {-2.5, 2.5} some draw has to fall below -2.25 and another above 2.25.
    EXPECT_GT(seenHi, hi - (hi - lo) * 0.05f) << c.a << ".." << c.b;
  }
  EXPECT_EQ(r.Range(1.5f, 1.5f), 1.5f);
}

TEST(Random, ShuffleIsAReproduciblePermutation) {
  std::vector<int> a(20), b(20);
  for (int i = 0; i < 20; ++i) a[i] = b[i] = i;
  Random r1(3), r2(3);
  r1.Shuffle(std::span(a));
  r2.Shuffle(std::span(b));
  EXPECT_EQ(a, b);
  // A sorted copy equal to 0..19 shows that no item was lost or doubled.
  std::vector<int> sorted = a;
  std::sort(sorted.begin(), sorted.end());
  for (int i = 0; i < 20; ++i) EXPECT_EQ(sorted[i], i);

  // Every order of three items comes up about equally often.
  std::map<std::array<int, 3>, int> orders;
  for (int i = 0; i < 60000; ++i) {
    // Starting from the same order each round makes the count measure one shuffle, not a chain of
    // them.
    std::array<int, 3> items = {0, 1, 2};
    r1.Shuffle(std::span(items));
    ++orders[items];
  }
  ASSERT_EQ(orders.size(), 6u);
  // 60000 rounds over 6 orders give 10000 each with a standard deviation of about 91, so 400 is
  // more than four deviations.
  for (const auto& [order, n] : orders) EXPECT_NEAR(n, 10000, 400);
}

TEST(Random, GlobalSourceCanBeSeededForReplays) {
  Random::Global().Seed(42);
  const int first = Random::Global().Range(0, 1000000);
  Random::Global().Seed(42);
  EXPECT_EQ(Random::Global().Range(0, 1000000), first);
  EXPECT_EQ(&Random::Global(), &Random::Global());
}

}  // namespace
