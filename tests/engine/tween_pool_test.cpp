// The tween pool after a sequence dies in the frame it was built: its slots are freed once, so
// the tweens made afterwards each get a slot of their own.

#include "engine/tween/Sequence.h"
#include "tween_fixture.h"

namespace eng::tween_test {
namespace {

class TweenPoolTest : public TweenFixture {};

TEST_F(TweenPoolTest, ASequenceKilledBeforeItsFirstFrameFreesEachSlotOnce) {
  float a = 0, b = 0, c = 0, d = 0;
  Probe target;
  Sequence seq = Tweens::NewSequence();
  seq.Append(FloatTo(a, 1, 1)).Append(FloatTo(b, 1, 1)).SetTarget(target.Id());
  EXPECT_EQ(TweenManager::Instance().KillTarget(target.Id()), 1);
  Frame(0.1f);  // the manager frees the dead sequence and its tweens

  // Four new tweens: none may share a slot with another.
  Tween t1 = FloatTo(a, 2, 1), t2 = FloatTo(b, 2, 1), t3 = FloatTo(c, 2, 1), t4 = FloatTo(d, 2, 1);
  const Tween all[] = {t1, t2, t3, t4};
  for (int i = 0; i < 4; ++i)
    for (int j = i + 1; j < 4; ++j) EXPECT_NE(all[i].Id().index, all[j].Id().index) << i << " and " << j;
  // And a sequence built from them takes each one.
  Sequence next = Tweens::NewSequence();
  next.Append(t1).Append(t2).Append(t3).Append(t4);
  Frames(4 * 60 + 2, 1.f / 60);
  EXPECT_FLOAT_EQ(d, 2);
}

}  // namespace
}  // namespace eng::tween_test
