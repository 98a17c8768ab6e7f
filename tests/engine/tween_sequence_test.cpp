// Sequences: placing tweens, intervals and callbacks on a timeline, and playing it.

#include <string>
#include <vector>

#include "tween_fixture.h"

namespace eng::tween_test {
namespace {

using SequenceTest = TweenFixture;

// Each frame advances 0.25 s, so the ten rows below cover the whole 2.5 s timeline. The lambdas
// and tweens hold references to these locals, so the sequence has to end before they go out of
// scope.
TEST_F(SequenceTest, AppendJoinInsertIntervalAndCallbacksFollowTheTimeline) {
  float x = 0, y = 0, z = 0;
  std::string events;
  Sequence s = Tweens::NewSequence()
                   .Append(FloatTo(x, 1, 1))            // 0 .. 1
                   .Join(FloatTo(y, 1, 0.5f))           // 0 .. 0.5
                   .AppendInterval(0.5f)                // 1 .. 1.5
                   .Append(FloatTo(x, 3, 1))            // 1.5 .. 2.5, starting from where x is then
                   .Insert(0.25f, FloatTo(z, 1, 0.5f))  // 0.25 .. 0.75
                   .InsertCallback(1, [&] { events += "i"; })
                   .AppendCallback([&] { events += "a"; })
                   .OnComplete([&] { events += "C"; });
  // 1 + 0.5 + 1: the joined and inserted tweens end inside the first second and callbacks take no
  // time, so none of them lengthens the sequence.
  EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
  struct Row {
    float x, y, z;
    const char* events;
  };
  // In the sixth row, at 1.5 s, x is still 1 because the second x tween only begins there. The
  // seventh, at 1.75 s, gives 1 + (3 - 1) * 0.25 = 1.5. The last shows the appended callback
  // running before OnComplete.
  const Row rows[] = {
      {0.25f, 0.5f, 0, ""}, {0.5f, 1, 0.5f, ""}, {0.75f, 1, 1, ""}, {1, 1, 1, "i"},    {1, 1, 1, "i"},
      {1, 1, 1, "i"},       {1.5f, 1, 1, "i"},   {2, 1, 1, "i"},    {2.5f, 1, 1, "i"}, {3, 1, 1, "iaC"},
  };
  for (const Row& r : rows) {
    // Checked before the tenth frame too, so the sequence may not end earlier than its duration.
    ASSERT_TRUE(s.IsActive());
    Frame(0.25f);
    SCOPED_TRACE(s.Elapsed());
    EXPECT_FLOAT_EQ(x, r.x);
    EXPECT_FLOAT_EQ(y, r.y);
    EXPECT_FLOAT_EQ(z, r.z);
    EXPECT_EQ(events, r.events);
  }
  EXPECT_FALSE(s.IsActive());
  EXPECT_EQ(TweenManager::Instance().ActiveCount(), 0);
}

TEST_F(SequenceTest, PrependIntervalAndDelayMoveEverythingLater) {
  float x = 0;
  int calls = 0;
  // PrependInterval comes after the other two calls and moves both: the callback inserted at 0
  // ends up at 0.5 s inside the sequence.
  Tweens::NewSequence()
      .Append(FloatTo(x, 1, 0.5f).SetDelay(0.5f))
      .InsertCallback(0, [&] { ++calls; })
      .PrependInterval(0.5f)
      .SetDelay(0.5f);
  Frames(3, 0.25f);
  EXPECT_EQ(calls, 0);
  Frame(0.25f);  // 1 s: the sequence's delay and the prepended interval
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(x, 0);
  // The tween waits until 1.5 s, so at 1.75 s it has run 0.25 of its 0.5 s.
  Frames(3, 0.25f);  // 1.75 s: then the tween's own delay and half of it
  EXPECT_FLOAT_EQ(x, 0.5f);
  Frame(0.25f);
  EXPECT_EQ(x, 1);
}

TEST_F(SequenceTest, Loops) {
  struct Case {
    LoopType type;
    std::vector<float> values;  // after each 0.5 s frame
    int callbacks;
  };
  const Case cases[] = {
      {LoopType::Restart, {0.5f, 1, 0.5f, 1}, 2},
      {LoopType::Yoyo, {0.5f, 1, 0.5f, 0}, 1},  // callbacks fire only when playing forwards
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    float x = 0;
    int callbacks = 0, completes = 0;
    Sequence s = Tweens::NewSequence()
                     .Append(FloatTo(x, 1, 1))
                     .AppendCallback([&] { ++callbacks; })
                     .SetLoops(2, c.type)
                     .OnComplete([&] { ++completes; });
    for (float expected : c.values) {
      // Fails if OnComplete runs at the end of the first loop rather than after the last.
      EXPECT_EQ(completes, 0);
      Frame(0.5f);
      EXPECT_FLOAT_EQ(x, expected);
    }
    EXPECT_EQ(callbacks, c.callbacks);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(s.IsActive());
  }
}

// After 2 s y stands at 1. The second loop must put it back to 0 although its own turn has not
// come yet; playing backwards instead would give x = 1 and y = 0.5 here.
TEST_F(SequenceTest, RestartingRewindsEveryTweenToItsStart) {
  float x = 0, y = 0;
  Tweens::NewSequence().Append(FloatTo(x, 1, 1)).Append(FloatTo(y, 1, 1)).SetLoops(-1);
  Frames(5, 0.5f);  // 2.5 s: in the second loop, halfway through x again
  EXPECT_FLOAT_EQ(x, 0.5f);
  EXPECT_FLOAT_EQ(y, 0);
}

TEST_F(SequenceTest, KillCompletingJumpsToTheEndWithoutInnerCallbacks) {
  float x = 0;
  int inner = 0, completes = 0;
  Sequence s = Tweens::NewSequence()
                   .Append(FloatTo(x, 1, 1))
                   .AppendCallback([&] { ++inner; })
                   .Append(FloatTo(x, 3, 1))
                   .OnComplete([&] { ++completes; });
  Frame(0.5f);
  // At 0.5 s the second x tween has not begun, yet completing still carries x through to its end
  // value, 3.
  s.Kill(true);
  EXPECT_EQ(x, 3);
  EXPECT_EQ(inner, 0);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, PauseAndPlayByTarget) {
  Probe owner;
  float x = 0;
  Sequence s = Tweens::NewSequence().Append(FloatTo(x, 1, 1)).SetTarget(owner.Id());
  Frame(0.25f);
  // The count is 1: the sequence is counted, its child is not.
  EXPECT_EQ(TweenManager::Instance().PauseTarget(owner.Id()), 1);
  Frame(0.25f);
  EXPECT_FLOAT_EQ(x, 0.25f);
  EXPECT_FALSE(s.IsPlaying());
  TweenManager::Instance().PlayTarget(owner.Id());
  // Time spent paused is not caught up: x goes from 0.25 to 0.5, not to 0.75.
  Frame(0.25f);
  EXPECT_FLOAT_EQ(x, 0.5f);
}

TEST_F(SequenceTest, DestroyedTargetsStopTheirPartOrTheWholeSequence) {
  auto* inner = new Probe;
  float y = 0;
  int completes = 0;
  // The lambdas hold a raw pointer, so the target id is what tells the manager that the object is
  // gone.
  Tween child = Tweens::To([inner] { return inner->value; }, [inner](float v) { inner->value = v; }, 1.f, 1)
                    .SetEase(Ease::Linear)
                    .SetTarget(inner->Id());
  Tweens::NewSequence().Append(child).Join(FloatTo(y, 1, 1)).OnComplete([&] { ++completes; });
  Frame(0.25f);
  delete inner;  // the child must not touch it again; the rest plays on
  Frames(3, 0.25f);
  EXPECT_EQ(y, 1);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(child.IsActive());

  auto* owner = new Probe;
  float x = 0;
  Sequence s = Tweens::NewSequence()
                   .Append(Tweens::To([owner] { return owner->value; },
                                      [owner](float v) { owner->value = v; }, 1.f, 1))
                   .AppendCallback([&] { ++completes; })
                   .SetTarget(owner->Id());
  // Joins the start of the appended tween at 0, not the callback at 1 s: x reaches 0.25 in the
  // first frame.
  s.Join(FloatTo(x, 1, 1));
  Frame(0.25f);
  delete owner;
  Frames(4, 0.25f);
  EXPECT_FALSE(s.IsActive());
  EXPECT_FLOAT_EQ(x, 0.25f);
  // Still 1 from the first half; the callback of the stopped sequence would have made it 2.
  EXPECT_EQ(completes, 1);
}

TEST_F(SequenceTest, CallbackMayKillOrCompleteItsOwnSequence) {
  for (bool complete : {false, true}) {
    SCOPED_TRACE(complete);
    float x = 0, y = 0;
    int completes = 0;
    // The handle has to exist before the callback can capture a copy of it, so the chain starts in
    // a second statement.
    Sequence s = Tweens::NewSequence();
    s.Append(FloatTo(x, 1, 0.5f))
        .AppendCallback([s, complete] { s.Kill(complete); })
        .Append(FloatTo(y, 1, 0.5f))
        .OnComplete([&] { ++completes; });
    Frames(2, 0.25f);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(x, 1);
    // Completing carries y to its end although its tween had not started; a plain kill leaves it
    // untouched.
    EXPECT_EQ(y, complete ? 1 : 0);
    EXPECT_EQ(completes, complete ? 1 : 0);
    Frames(2, 0.25f);
    EXPECT_EQ(y, complete ? 1 : 0);
  }
}

TEST_F(SequenceTest, ChildrenBelongToTheSequence) {
  float x = 0, y = 0;
  Tween child = FloatTo(x, 1, 1);
  Sequence s = Tweens::NewSequence().Append(child);
  // Appending hands the child over, so it no longer counts as a tween of its own.
  EXPECT_EQ(TweenManager::Instance().ActiveCount(), 1);
  child.Pause();
  child.Kill();
  // Both calls were refused with one message each. TakeLogs also empties the log, so the later
  // counts start from zero.
  EXPECT_EQ(TakeLogs().size(), 2u);
  Frame(0.5f);
  EXPECT_FLOAT_EQ(x, 0.5f);
  EXPECT_TRUE(child.IsPlaying());
  s.Append(FloatTo(y, 1, 1));  // too late: the sequence has started
  EXPECT_EQ(TakeLogs().size(), 1u);
  Tweens::NewSequence().Append(child);  // already in a sequence
  EXPECT_EQ(TakeLogs().size(), 1u);
  s.Kill();
  EXPECT_FALSE(child.IsActive());
}

}  // namespace
}  // namespace eng::tween_test
