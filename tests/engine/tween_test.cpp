// Eases, single tweens and the manager's bookkeeping.

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "engine/tween/Ease.h"
#include "tween_fixture.h"

namespace eng::tween_test {
namespace {

// The tests that loop over every ease use this list, so a new ease is covered by them only once it
// is added here.
constexpr Ease kAllEases[] = {Ease::Linear,    Ease::InSine,     Ease::OutSine,   Ease::InOutSine,
                              Ease::InQuad,    Ease::OutQuad,    Ease::InOutQuad, Ease::InCubic,
                              Ease::OutCubic,  Ease::InOutCubic, Ease::InBack,    Ease::OutBack,
                              Ease::InOutBack, Ease::OutBounce,  Ease::OutElastic};

// Compared exactly, not with a tolerance: a curve computed from sines or powers could miss 0 or 1
// by a rounding error, and tweens must land on their end value.
TEST(EaseTest, EveryEaseStartsAtZeroAndEndsExactlyAtOneAndClampsTime) {
  for (Ease e : kAllEases) {
    SCOPED_TRACE(static_cast<int>(e));
    EXPECT_EQ(EaseValue(e, 0), 0.f);
    EXPECT_EQ(EaseValue(e, 1), 1.f);
    EXPECT_EQ(EaseValue(e, -0.5f), 0.f);
    EXPECT_EQ(EaseValue(e, 1.5f), 1.f);
  }
}

TEST(EaseTest, KnownPoints) {
  struct Case {
    Ease ease;
    float t, expected;
  };
  // InOutCubic at 0.25 is 4 * 0.25^3 = 0.0625, and at 0.75 its mirror image, 0.9375. InBack dips
  // below 0 and OutBack rises above 1, so results may leave the 0 to 1 range. OutBounce touches 1
  // at 1 / 2.75, where the first bounce lands, and falls back to 0.765625 at 0.5.
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::InSine, 0.5f, 0.2928932f},
      {Ease::OutSine, 0.5f, 0.7071068f},
      {Ease::InOutSine, 0.25f, 0.1464466f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InOutCubic, 0.75f, 0.9375f},
      {Ease::InBack, 0.5f, -0.0876975f},
      {Ease::OutBack, 0.5f, 1.0876975f},
      {Ease::InOutBack, 0.25f, -0.0996818f},
      {Ease::InOutBack, 0.75f, 1.0996818f},
      {Ease::OutBounce, 1 / 2.75f, 1.f},
      {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::OutBounce, 0.8f, 0.94f},
      {Ease::OutElastic, 0.1f, 1.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "ease " << static_cast<int>(c.ease) << " t " << c.t);
    // The expected values are rounded decimals, hence the tolerance.
    EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f);
  }
}

TEST(EaseTest, OvershootShapesBackEases) {
  // The third argument is the overshoot. With 0 nothing swings past the end and the curve is the
  // plain cubic, 0.875 at 0.5.
  EXPECT_NEAR(EaseValue(Ease::OutBack, 0.5f, 0), EaseValue(Ease::OutCubic, 0.5f), 1e-6f);
  EXPECT_GT(EaseValue(Ease::OutBack, 0.6f, 4), EaseValue(Ease::OutBack, 0.6f));
  float peak = 0;
  // Samples 101 points; dividing by a float keeps i / 100 from being cut to 0.
  for (int i = 0; i <= 100; ++i) peak = std::max(peak, EaseValue(Ease::OutBack, i / 100.f));
  EXPECT_NEAR(peak, 1.1f, 0.01f);  // the default swings about 10% past the end
}

using TweenTest = TweenFixture;

TEST_F(TweenTest, MovesOnTheFrameItWasMadeAndCompletesOnceOnTheEndValue) {
  float v = 0;
  int updates = 0, completes = 0;
  Tween t = FloatTo(v, 1, 1).OnUpdate([&] { ++updates; }).OnComplete([&] { ++completes; });
  // The counter goes up with each value set through FloatTo, so it catches writes that leave the
  // value unchanged.
  EXPECT_EQ(writes, 0);  // nothing happens before the manager's Update
  const float expected[] = {0.25f, 0.5f, 0.75f, 1.f};
  for (float e : expected) {
    EXPECT_TRUE(t.IsActive());
    Frame(0.25f);
    EXPECT_FLOAT_EQ(v, e);
  }
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(updates, 4);
  EXPECT_FALSE(t.IsActive());
  // Three more frames after the end must neither write nor complete again.
  Frames(3, 0.25f);
  EXPECT_EQ(writes, 4);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(TweenManager::Instance().ActiveCount(), 0);
}

TEST_F(TweenTest, EveryEaseLandsExactlyOnTheEndValueWhenTheStepsOvershootTheDuration) {
  for (Ease e : kAllEases) {
    SCOPED_TRACE(static_cast<int>(e));
    float v = 0.7f;  // 0.7 + (0.1 - 0.7) * 1 is not 0.1 in floats
    int completes = 0;
    FloatTo(v, 0.1f, 1).SetEase(e).OnComplete([&] { ++completes; });
    // 0.9 s, just short of the end; the fourth step goes to 1.2 s and has to be held at 1 s.
    Frames(3, 0.3f);
    EXPECT_EQ(completes, 0);
    Frame(0.3f);
    // An exact comparison: the end value itself has to be written, not the interpolated one.
    EXPECT_EQ(v, 0.1f);
    EXPECT_EQ(completes, 1);
  }
}

TEST_F(TweenTest, DelayWaitsAndTheStartValueIsReadWhenItEnds) {
  float v = 0;
  int completes = 0;
  FloatTo(v, 10, 1).SetDelay(0.5f).OnComplete([&] { ++completes; });
  Frame(0.25f);
  EXPECT_EQ(writes, 0);
  v = 5;  // changed during the delay: the tween starts from here
  // The delay ends exactly on this frame, so the tween is at its start value with no progress yet.
  Frame(0.25f);
  EXPECT_FLOAT_EQ(v, 5);
  Frame(0.25f);
  // 5 + (10 - 5) * 0.25. Had the start been read when the tween was made, this would be 2.5.
  EXPECT_FLOAT_EQ(v, 6.25f);
  Frames(2, 0.25f);
  EXPECT_EQ(completes, 0);
  Frame(0.25f);  // 1.5 s = delay + duration
  EXPECT_EQ(v, 10);
  EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, LoopTypes) {
  struct Case {
    LoopType type;
    std::vector<float> values;  // after each 0.25 s frame of a 1 s tween from 0 to 1, two loops
  };
  // In all three types the fourth frame shows 1, the end of the first loop. Yoyo then walks back
  // and finishes on the start value, while Incremental adds the first loop's distance again: 1 +
  // 0.25, up to 2.
  const Case cases[] = {
      {LoopType::Restart, {0.25f, 0.5f, 0.75f, 1, 0.25f, 0.5f, 0.75f, 1}},
      {LoopType::Yoyo, {0.25f, 0.5f, 0.75f, 1, 0.75f, 0.5f, 0.25f, 0}},
      {LoopType::Incremental, {0.25f, 0.5f, 0.75f, 1, 1.25f, 1.5f, 1.75f, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    float v = 0;
    int completes = 0;
    Tween t = FloatTo(v, 1, 1).SetLoops(2, c.type).OnComplete([&] { ++completes; });
    EXPECT_FLOAT_EQ(t.Duration(), 2);
    // Passing false leaves the loops out and gives the length of one.
    EXPECT_FLOAT_EQ(t.Duration(false), 1);
    for (float expected : c.values) {
      EXPECT_EQ(completes, 0);
      Frame(0.25f);
      EXPECT_FLOAT_EQ(v, expected);
    }
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.IsActive());
  }
}

TEST_F(TweenTest, InfiniteLoopsNeverComplete) {
  float v = 0;
  bool completed = false;
  Tween t = FloatTo(v, 1, 1).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { completed = true; });
  // An even number of loops, so Yoyo is back at 0 and the eleventh runs forwards.
  Frames(40, 0.25f);  // ten loops: back at the start
  EXPECT_FLOAT_EQ(v, 0);
  Frames(2, 0.25f);
  EXPECT_FLOAT_EQ(v, 0.5f);
  // Passing false gives the time within the current loop, 0.5 s, not the 10.5 s played in all.
  EXPECT_FLOAT_EQ(t.Elapsed(false), 0.5f);
  EXPECT_TRUE(t.IsActive());
  EXPECT_FALSE(completed);
  EXPECT_EQ(t.Duration(), std::numeric_limits<float>::infinity());
}

TEST_F(TweenTest, UnscaledTweensIgnoreTheTimeScale) {
  float scaled = 0, real = 0;
  FloatTo(scaled, 1, 1);
  // SetUpdate(true) makes this tween follow real time.
  FloatTo(real, 1, 1).SetUpdate(true);
  Time::SetTimeScale(0);
  Frames(2, 0.25f);
  EXPECT_FLOAT_EQ(real, 0.5f);
  EXPECT_FLOAT_EQ(scaled, 0);
  Time::SetTimeScale(0.5f);
  // Half a second of real time finishes the unscaled tween and adds only 0.5 * 0.5 = 0.25 s to the
  // scaled one.
  Frame(0.5f);
  EXPECT_FLOAT_EQ(real, 1);
  EXPECT_FLOAT_EQ(scaled, 0.25f);
}

TEST_F(TweenTest, PauseHoldsTheTweenAndPlayContinuesIt) {
  float v = 0;
  int completes = 0;
  Tween t = FloatTo(v, 1, 1).OnComplete([&] { ++completes; });
  Frame(0.25f);
  t.Pause();
  EXPECT_FALSE(t.IsPlaying());
  // A full second, longer than the 0.75 s left, so a tween that kept counting while paused would
  // show it.
  Frames(4, 0.25f);
  EXPECT_FLOAT_EQ(v, 0.25f);
  EXPECT_TRUE(t.IsActive());
  t.Resume();
  EXPECT_TRUE(t.IsPlaying());
  // Brings the played time to 0.75 s; only the next frame completes the tween.
  Frames(2, 0.25f);
  EXPECT_EQ(completes, 0);
  Frame(0.25f);
  EXPECT_EQ(v, 1);
  EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, KillWithAndWithoutCompleting) {
  struct Case {
    bool complete;
    int framesBefore;
    float expected;
    int completes;
  };
  // The first and third rows leave the value where it was; completing goes to the end value even
  // when no frame has run.
  const Case cases[] = {{false, 2, 0.5f, 0}, {true, 2, 1, 1}, {false, 0, 0, 0}, {true, 0, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.complete << " after " << c.framesBefore);
    float v = 0;
    int completes = 0;
    // Rows with no frames get a 5 s delay, so those tweens are killed while still waiting to
    // start.
    Tween t = FloatTo(v, 1, 1).SetDelay(c.framesBefore ? 0 : 5).OnComplete([&] { ++completes; });
    Frames(c.framesBefore, 0.25f);
    t.Kill(c.complete);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FLOAT_EQ(v, c.expected);
    EXPECT_EQ(completes, c.completes);
    t.Kill(true);  // dead handles do nothing
    // Setters on a dead handle still return a handle, so a chain goes through without bringing the
    // tween back.
    t.SetEase(Ease::OutBack).Play();
    Frames(4, 0.25f);
    EXPECT_FLOAT_EQ(v, c.expected);
    EXPECT_EQ(completes, c.completes);
  }
}

TEST_F(TweenTest, StaleHandleDoesNotReachATweenReusingItsSlot) {
  float a = 0, b = 0;
  // Lasts a single frame, so its slot is free again before the next tween is made.
  Tween old = FloatTo(a, 1, 0.25f);
  Frame(0.25f);
  ASSERT_FALSE(old.IsActive());
  Tween fresh = FloatTo(b, 1, 1);
  EXPECT_EQ(fresh.Id().index, old.Id().index);  // the pool reuses the slot...
  old.Pause();                                  // ...but not the identity
  old.Kill(true);
  // Neither the pause nor the kill sent through the old handle reached the new tween.
  EXPECT_TRUE(fresh.IsPlaying());
  Frame(0.25f);
  EXPECT_FLOAT_EQ(b, 0.25f);
}

TEST_F(TweenTest, TargetControlCountsAndAffectsOnlyThatTarget) {
  Probe a, b;
  float a1 = 0, a2 = 0, b1 = 0;
  FloatTo(a1, 1, 1).SetTarget(a.Id());
  FloatTo(a2, 2, 1).SetTarget(a.Id());
  FloatTo(b1, 1, 1).SetTarget(b.Id());
  TweenManager& m = TweenManager::Instance();
  Frame(0.25f);
  // The count covers tweens whose state changed, so repeating the call gives 0.
  EXPECT_EQ(m.PauseTarget(a.Id()), 2);
  EXPECT_EQ(m.PauseTarget(a.Id()), 0);  // already paused
  Frame(0.25f);
  EXPECT_FLOAT_EQ(a1, 0.25f);
  EXPECT_FLOAT_EQ(b1, 0.5f);
  EXPECT_EQ(m.PlayTarget(a.Id()), 2);
  // Completes both tweens as well as stopping them, which is why a1 and a2 jump to their end
  // values.
  EXPECT_EQ(m.KillTarget(a.Id(), true), 2);
  EXPECT_FLOAT_EQ(a1, 1);
  EXPECT_FLOAT_EQ(a2, 2);
  EXPECT_FALSE(m.IsTweening(a.Id()));
  EXPECT_TRUE(m.IsTweening(b.Id()));
  EXPECT_EQ(m.KillTarget(a.Id()), 0);
  // A default ObjectId matches no tween here; b's tween is still running afterwards.
  EXPECT_EQ(m.KillTarget(ObjectId{}), 0);
  EXPECT_EQ(m.ActiveCount(), 1);
}

TEST_F(TweenTest, KillById) {
  float v[3] = {};
  // Ids may be numbers or strings, and several tweens may share one.
  FloatTo(v[0], 1, 1).SetId(7);
  FloatTo(v[1], 1, 1).SetId("pulse");
  FloatTo(v[2], 1, 1).SetId("pulse");
  TweenManager& m = TweenManager::Instance();
  EXPECT_EQ(m.KillById("pulse"), 2);
  EXPECT_EQ(m.KillById(8), 0);
  // The second argument completes the tween before it goes, so v[0] ends on 1.
  EXPECT_EQ(m.KillById(7, true), 1);
  EXPECT_FLOAT_EQ(v[0], 1);
  EXPECT_EQ(m.ActiveCount(), 0);
}

TEST_F(TweenTest, DestroyedTargetKillsTheTweenWithoutTouchingIt) {
  // On the heap, so that the test can destroy it in the middle of the tween.
  auto* probe = new Probe;
  int completes = 0, updates = 0;
  Tween t = Tweens::To([probe] { return probe->value; }, [probe](float v) { probe->value = v; }, 1.f, 1)
                .SetTarget(probe->Id())
                .OnUpdate([&] { ++updates; })
                .OnComplete([&] { ++completes; });
  Frame(0.25f);
  EXPECT_EQ(updates, 1);
  delete probe;  // any later getter or setter call would read freed memory
  // This update finds the target gone and ends the tween without calling its getter, setter or
  // callbacks.
  Frame(0.25f);
  EXPECT_FALSE(t.IsActive());
  // The handle is dead by now, so asking for completion must not run OnComplete either.
  t.Kill(true);
  Frames(4, 0.25f);
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(completes, 0);
}

TEST_F(TweenTest, CompletingATweenOfADestroyedTargetSkipsItsEnd) {
  auto* probe = new Probe;
  int completes = 0;
  Tweens::To([probe] { return probe->value; }, [probe](float v) { probe->value = v; }, 1.f, 1)
      .SetTarget(probe->Id())
      .OnComplete([&] { ++completes; });
  // Copied first, since the id cannot be read from the probe once it is deleted.
  const ObjectId id = probe->Id();
  delete probe;
  // No frame has run since the delete, so KillTarget itself has to notice the missing object. The
  // tween still counts as killed, but its end value is not written and OnComplete does not run.
  EXPECT_EQ(TweenManager::Instance().KillTarget(id, true), 1);
  EXPECT_EQ(completes, 0);
}

// Tweens run in the order they were made: first, killer, finisher, later. The expectations below
// depend on that order.
TEST_F(TweenTest, CallbacksMayKillAndMakeTweensDuringUpdate) {
  TweenManager& m = TweenManager::Instance();
  Probe target;
  float self = 0, later = 0, made = 0, killedFirst = 0;
  int selfCompletes = 0;
  Tween first = FloatTo(killedFirst, 1, 1);
  // Kills itself from its own OnUpdate, plus one tween already run this frame.
  Tween killer = FloatTo(self, 1, 1).OnComplete([&] { ++selfCompletes; });
  Tween madeTween;
  // The handles are captured by value and the rest by reference. OnUpdate is set in its own
  // statement because killer must exist before the lambda can copy it.
  killer.OnUpdate([&, killer, first] {
    killer.Kill();
    first.Kill();
    madeTween = FloatTo(made, 1, 1);
  });
  // Completes this frame and kills by target a tween not yet run this frame.
  float finisher = 0;
  // Lasts exactly one frame, so its callback runs in the same update, before later gets its turn.
  FloatTo(finisher, 1, 0.25f).OnComplete([&] { EXPECT_EQ(m.KillTarget(target.Id()), 1); });
  FloatTo(later, 1, 1).SetTarget(target.Id());
  Frame(0.25f);
  EXPECT_FALSE(killer.IsActive());
  EXPECT_EQ(selfCompletes, 0);
  // It had already moved this frame when killer stopped it, so it keeps 0.25.
  EXPECT_FLOAT_EQ(killedFirst, 0.25f);
  EXPECT_EQ(later, 0);
  EXPECT_EQ(made, 0);  // made inside Update: first advanced on the next frame
  EXPECT_TRUE(madeTween.IsActive());
  // Only the tween made inside the callback is left.
  EXPECT_EQ(m.ActiveCount(), 1);
  Frame(0.25f);
  EXPECT_FLOAT_EQ(made, 0.25f);
  EXPECT_FLOAT_EQ(killedFirst, 0.25f);
}

TEST_F(TweenTest, CallbacksMayCompleteEverythingAndGrowThePool) {
  std::vector<float> values(200, 0.f);
  int completes = 0;
  float v = 0;
  Tween a = FloatTo(v, 1, 1);
  a.OnUpdate([&, a] {
    // Adds 200 tweens while the manager is in the middle of updating this one, so storage that
    // moves as it grows must not break the running callback.
    for (float& x : values) FloatTo(x, 1, 1).OnComplete([&] { ++completes; });
    // The new tweens have not run a single frame, yet completing them sets their end values and
    // calls each OnComplete.
    EXPECT_EQ(TweenManager::Instance().KillAll(true), 201);  // itself included
    a.Complete();                                            // already dead: nothing happens
  });
  a.OnComplete([&] { ++completes; });
  Frame(0.25f);
  // 200 from the new tweens and one from a itself.
  EXPECT_EQ(completes, 201);
  EXPECT_EQ(values.back(), 1);
  EXPECT_EQ(TweenManager::Instance().ActiveCount(), 0);
}

TEST_F(TweenTest, OnCompleteSeesItsTweenEndedAndMayNotCompleteItAgain) {
  float v = 0;
  int completes = 0;
  Tween t = FloatTo(v, 1, 0.25f);
  t.OnComplete([&, t] {
    ++completes;
    EXPECT_FALSE(t.IsActive());
    // The tween is already marked as ended when OnComplete runs; otherwise this call would start
    // its own callback again.
    t.Complete();
  });
  Frame(0.25f);
  EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, ResetFromInsideACallbackKillsEverythingInstead) {
  float v = 0, other = 0;
  // Reset cannot clear the manager during its own update, so it logs one message and kills all
  // tweens instead.
  FloatTo(v, 1, 1).OnUpdate([] { TweenManager::Instance().Reset(); });
  FloatTo(other, 1, 1);
  Frame(0.25f);
  EXPECT_EQ(TakeLogs().size(), 1u);
  // Made second, so it was killed before its first step.
  EXPECT_EQ(other, 0);
  EXPECT_EQ(TweenManager::Instance().ActiveCount(), 0);
}

TEST_F(TweenTest, FromStartsAtTheGivenValueAndReturns) {
  float v = 3;
  // From swaps the ends: the given 10 becomes the start and the value held before, 3, the end.
  // Halfway is 6.5.
  FloatTo(v, 10, 1).From();
  EXPECT_EQ(v, 10);  // set at once
  Frame(0.5f);
  EXPECT_FLOAT_EQ(v, 6.5f);
  Frame(0.5f);
  EXPECT_EQ(v, 3);
}

TEST_F(TweenTest, RelativeEndIsAnOffsetFromTheStart) {
  float v = 2;
  FloatTo(v, 3, 1).SetRelative().SetDelay(0.5f);
  v = 4;
  Frames(3, 0.5f);
  // The offset is added to the value read after the delay: 4 + 3, not 2 + 3.
  EXPECT_EQ(v, 7);
}

TEST_F(TweenTest, SnappingRoundsInBetweenValues) {
  float v = 0;
  std::vector<float> seen;
  FloatTo(v, 10.4f, 1).SetSnapping().OnUpdate([&] { seen.push_back(v); });
  Frames(4, 0.3f);
  // The steps are 3.12, 6.24 and 9.36 before rounding. The end value is exempt from snapping and
  // stays 10.4.
  EXPECT_EQ(seen, (std::vector<float>{3, 6, 9, 10.4f}));
}

TEST_F(TweenTest, EveryValueTypeReachesHalfwayAndTheEnd) {
  Vec2 v2{0, 0};
  Vec3 v3{0, 0, 0};
  Color c = Color::Black();
  // The halfway values below hold only for a linear ease. The handle is passed by value, but the
  // copy refers to the same tween.
  auto linear = [](Tween t) { t.SetEase(Ease::Linear); };
  linear(Tweens::To([&] { return v2; }, [&](Vec2 v) { v2 = v; }, Vec2{2, -4}, 1));
  linear(Tweens::To([&] { return v3; }, [&](Vec3 v) { v3 = v; }, Vec3{2, 4, 6}, 1));
  linear(Tweens::To([&] { return c; }, [&](Color v) { c = v; }, Color{1, 0.5f, 0, 0}, 1));
  Frame(0.5f);
  EXPECT_EQ(v2, (Vec2{1, -2}));
  EXPECT_EQ(v3, (Vec3{1, 2, 3}));
  // Alpha is interpolated like the other channels, from black's 1 towards 0.
  EXPECT_EQ(c, (Color{0.5f, 0.25f, 0, 0.5f}));
  Frame(0.5f);
  EXPECT_EQ(v2, (Vec2{2, -4}));
  EXPECT_EQ(v3, (Vec3{2, 4, 6}));
  EXPECT_EQ(c, (Color{1, 0.5f, 0, 0}));
}

TEST_F(TweenTest, DelayedCallRunsOnceAfterItsTime) {
  int calls = 0;
  Tweens::DelayedCall(0.5f, [&] { ++calls; });
  Frame(0.25f);
  EXPECT_EQ(calls, 0);
  // Goes on to 1 s, twice the delay, to show that the call does not repeat.
  Frames(3, 0.25f);
  EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, BadInputLogsOnceAndIsSafe) {
  float v = 0;
  // Without a setter no tween is made and the handle is dead from the start. The chained calls
  // below do nothing and add no message to the one already logged.
  Tween none = Tweens::To([&] { return v; }, std::function<void(float)>{}, 1.f, 1);
  EXPECT_FALSE(none.IsActive());
  none.SetDelay(1).OnComplete([] {}).Kill(true);
  EXPECT_EQ(TakeLogs().size(), 1u);

  int completes = 0;
  FloatTo(v, 1, -2).OnComplete([&] { ++completes; });
  EXPECT_EQ(TakeLogs().size(), 1u);
  // A negative duration is treated as zero, so even a frame of no length completes the tween.
  Frame(0.f);
  EXPECT_EQ(v, 1);
  EXPECT_EQ(completes, 1);

  Tween t = FloatTo(v, 2, 1).SetLoops(0);
  EXPECT_EQ(TakeLogs().size(), 1u);
  // Zero loops fall back to one, which leaves a duration of 1 s.
  EXPECT_FLOAT_EQ(t.Duration(), 1);
}

}  // namespace
}  // namespace eng::tween_test
