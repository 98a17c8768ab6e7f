// The helpers built on value tweens: fading, paths and shakes.

#include <cmath>
#include <vector>

#include "engine/core/Random.h"
#include "tween_fixture.h"

namespace eng::tween_test {
namespace {

using TweenHelpersTest = TweenFixture;

// Checks the fade, path and shake helpers by running frames by hand: the fixture's Frame moves the
// clock on and then updates the tween manager. The animated value is a local that getter and
// setter lambdas capture by reference, so it has to outlive its tween. Shakes take an explicit
// Random, which makes their runs repeatable. The fixture's TearDown also fails a test that leaves
// a log line behind.
TEST_F(TweenHelpersTest, FadeChangesOnlyAlpha) {
  Color c{0.2f, 0.4f, 0.6f, 1};
  Tweens::Fade([&] { return c; }, [&](Color v) { c = v; }, 0, 1).SetEase(Ease::Linear);
  Frame(0.5f);
  c.r = 0.9f;  // set by someone else meanwhile: kept
  Frame(0.25f);
  // Alpha is 1 - 0.75 = 0.25 after 0.75 s. Red stays 0.9 because the fade reads the current colour
  // again before writing.
  EXPECT_EQ(c, (Color{0.9f, 0.4f, 0.6f, 0.25f}));
  Frame(0.25f);
  EXPECT_EQ(c.a, 0);
}

TEST_F(TweenHelpersTest, PathPassesThroughEveryPoint) {
  struct Case {
    PathTiming timing;
    float duration, total;
    std::vector<Vec3> expected;  // after each 1 s frame
  };
  // Segments of length 1, 1 and 2.
  const std::vector<Vec3> points{{1, 0, 0}, {1, 1, 0}, {3, 1, 0}};
  // PerPoint spends 1 s on each segment whatever its length, 3 s in all. Total spreads 4 s over a
  // length of 4, so at 3 s the point is 1 unit into the last segment, at (2,1,0).
  const Case cases[] = {
      {PathTiming::PerPoint, 1, 3, {{1, 0, 0}, {1, 1, 0}, {3, 1, 0}}},
      {PathTiming::Total, 4, 4, {{1, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 1, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.timing));
    Vec3 p{0, 0, 0};
    int completes = 0;
    Tween t = Tweens::ToPath([&] { return p; }, [&](Vec3 v) { p = v; }, points, c.duration, c.timing)
                  .SetEase(Ease::Linear)
                  .OnComplete([&] { ++completes; });
    EXPECT_FLOAT_EQ(t.Duration(), c.total);
    Frame(0.5f);
    EXPECT_EQ(p, (Vec3{0.5f, 0, 0}));
    Frame(0.5f);
    // Compares before stepping, as the two half frames above already made up the first second. The
    // last pass steps beyond the end, where OnComplete must not fire again.
    for (const Vec3& e : c.expected) {
      EXPECT_NEAR(Vec3::Distance(p, e), 0, 1e-5f) << p.x << "," << p.y;
      Frame(1);
    }
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(p, points.back());
  }
}

TEST_F(TweenHelpersTest, PathEaseAppliesOverTheWholePath) {
  Vec2 p{0, 0};
  // InQuad at half time gives 0.5 * 0.5 = 0.25, and a quarter of length 2 is 0.5. Easing each
  // segment separately would already have reached x = 1.
  Tweens::ToPath([&] { return p; }, [&](Vec2 v) { p = v; }, {{1, 0}, {2, 0}}, 1).SetEase(Ease::InQuad);
  Frame(0.5f);
  EXPECT_FLOAT_EQ(p.x, 0.5f);  // a quarter of the way: still on the first segment
  Frame(0.5f);
  EXPECT_EQ(p, (Vec2{2, 0}));
}

TEST_F(TweenHelpersTest, ShakeMovesWithinItsStrengthAndEndsWhereItStarted) {
  struct Case {
    bool fadeOut, snapping;
  };
  for (const Case c : {Case{true, false}, Case{false, false}, Case{true, true}}) {
    SCOPED_TRACE(testing::Message() << "fade " << c.fadeOut << " snap " << c.snapping);
    const Vec3 origin{5, 7, 1};
    Vec3 p = origin;
    std::vector<float> offsets;
    Random random(7);
    Tween t =
        Tweens::Shake([&] { return p; }, [&](Vec3 v) { p = v; }, 1, 3, 10, 90, c.snapping, c.fadeOut, &random)
            .SetEase(Ease::Linear);
    t.OnUpdate([&] {
      offsets.push_back(Vec3::Distance(p, origin));
      EXPECT_EQ(p.z, origin.z);  // a float strength shakes x and y only
      if (c.snapping && t.IsActive()) {
        EXPECT_EQ(p.x, std::round(p.x));
        EXPECT_EQ(p.y, std::round(p.y));
      }
    });
    // 1/128 is exact in binary, so 128 frames add up to exactly 1 s and the last one ends the
    // shake.
    Frames(128, 1 / 128.f);
    EXPECT_EQ(p, origin);
    ASSERT_EQ(offsets.size(), 128u);
    float early = 0, late = 0;  // largest offsets in the first 30% and in the rest
    for (size_t i = 0; i < offsets.size(); ++i) {
      // The first 38 of 128 samples are about 30% of the run.
      float& biggest = i < 38 ? early : late;
      biggest = std::max(biggest, offsets[i]);
    }
    EXPECT_GT(early, 1.f);
    // Snapping rounds x and y by up to 0.5 each, which can add about 0.71 to the distance; the
    // slack of 1.5 covers that.
    EXPECT_LE(early, 3.f + (c.snapping ? 1.5f : 0.f));
    // With snapping, rounding to whole units could make early and late offsets equal, so the decay
    // is not compared there.
    if (c.fadeOut && !c.snapping) {
      EXPECT_LT(late, early);
    }
  }
}

TEST_F(TweenHelpersTest, ShakeUsesTheGivenRandomAndAxisStrengths) {
  // Replays one shake from a fresh value and generator and returns the positions seen, so two runs
  // differ by seed alone.
  auto run = [&](uint64_t seed) {
    Vec3 p{0, 0, 0};
    Random random(seed);
    std::vector<Vec3> seen;
    Tweens::Shake([&] { return p; }, [&](Vec3 v) { p = v; }, 0.5f, Vec3{0, 2, 1}, 10, 45, false, true,
                  &random)
        .OnUpdate([&] { seen.push_back(p); });
    Frames(8, 0.0625f);
    EXPECT_EQ(p, (Vec3{0, 0, 0}));
    // The strength on x is 0, so that axis must not move in any update.
    for (const Vec3& v : seen) EXPECT_EQ(v.x, 0);
    return seen;
  };
  EXPECT_EQ(run(1), run(1));
  EXPECT_NE(run(1), run(2));
}

}  // namespace
}  // namespace eng::tween_test
