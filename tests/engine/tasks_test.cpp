// Coroutine tasks: every wait, nesting, and ending with the owner.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backend/headless/TestWorld.h"
#include "engine/time/Time.h"

using namespace eng;

namespace {

// Runs coroutine tasks owned by a Runner component and checks when they resume and what ends them.
// The task functions mark the Runner's log before or after a co_await, so the log's order shows
// how far they got after the world was stepped. The counter serves two ends: Until waits for it to
// reach 3, and Forever raises it to show that it is still being resumed. Tasks belong to the
// Runner they are started on, so destroying or deactivating its object ends them, and Scheduler's
// Count shows whether any are left.
struct Runner : Component {
  std::vector<std::string> log;
  int counter = 0;
};

Task WaitSeconds(Runner* r, float s) {
  r->log.push_back("begin");
  co_await Wait(s);
  r->log.push_back("end");
}

Task Inner(Runner* r) {
  r->log.push_back("inner.begin");
  co_await Wait(0.1f);
  r->log.push_back("inner.end");
}

Task Outer(Runner* r) {
  r->log.push_back("outer.begin");
  co_await Inner(r);
  r->log.push_back("outer.after");
  co_await Inner(r);
  r->log.push_back("outer.end");
}

Task Immediate(Runner* r) {
  r->log.push_back("imm");
  co_return;
}

// Immediate never suspends, so this task has no wait of its own and can run through to "after"
// inside StartCoroutine.
Task OuterOfImmediate(Runner* r) {
  co_await Immediate(r);
  r->log.push_back("after");
}

Task Frames(Runner* r, int n) {
  co_await WaitFrames(n);
  r->log.push_back("frames");
}

Task Until(Runner* r) {
  // The lambda copies the pointer, not the Runner, so the predicate sees counter as it stands at
  // each poll.
  co_await WaitUntil([r] { return r->counter >= 3; });
  r->log.push_back("until");
}

Task Realtime(Runner* r) {
  co_await WaitRealtime(0.5f);
  r->log.push_back("real");
}

Task Forever(Runner* r) {
  // Has no end of its own; it must be stopped by its handle or by its owner.
  for (;;) {
    ++r->counter;
    co_await NextFrame();
  }
}

// Counts destructions, which shows whether a suspended coroutine's locals are destroyed when its
// task is ended early. The int must outlive the task.
struct Guard {
  int* dtor;
  ~Guard() { ++*dtor; }
};

Task HoldsLocal(int* dtor) {
  Guard g{dtor};
  // Far longer than the tests step the world, so g is destroyed by ending the task, not by the
  // wait running out.
  co_await Wait(100);
}

Task HidesOwnObject(Runner* r) {
  co_await NextFrame();
  r->gameObject()->SetActive(false);  // ends this very task
  r->log.push_back("still-running-until-suspend");
  // The task is ended by its owner's deactivation, but its code runs on to this suspension point
  // and is not resumed from it.
  co_await NextFrame();
  r->log.push_back("never");
}

class TasksTest : public ::testing::Test {
 protected:
  TestWorld world;
  // Initialised after world, in declaration order, so an engine already exists when the object is
  // created. Keep it below world.
  Runner* r = GameObject::Create("runner")->AddComponent<Runner>();
};

}  // namespace

TEST_F(TasksTest, ScaledWaitEndsAfterItsTimeAndRunsAtOnceToFirstWait) {
  r->StartCoroutine(WaitSeconds(r, 0.2f));
  EXPECT_EQ(r->log, (std::vector<std::string>{"begin"}));
  // 0.19 s is short of the 0.2 s wait; the further 0.02 s brings the total to 0.21 s.
  world.Step(0.19f);
  EXPECT_EQ(r->log.size(), 1u);
  world.Step(0.02f);
  EXPECT_EQ(r->log.back(), "end");
}

TEST_F(TasksTest, TimeScaleZeroHoldsScaledButNotRealtimeWaits) {
  r->StartCoroutine(WaitSeconds(r, 0.1f));
  r->StartCoroutine(Realtime(r));
  Time::SetTimeScale(0);
  // At scale 0 this second counts in full for the 0.5 s realtime wait and not at all for the
  // scaled one, which still needs its whole 0.1 s afterwards.
  world.Step(1.f);
  EXPECT_EQ(r->log, (std::vector<std::string>{"begin", "real"}));
  Time::SetTimeScale(1);
  world.Step(0.1f);
  EXPECT_EQ(r->log.back(), "end");
}

TEST_F(TasksTest, FramesAndPredicates) {
  r->StartCoroutine(Frames(r, 3));
  r->StartCoroutine(Until(r));
  world.Frame(2);
  EXPECT_TRUE(r->log.empty());
  world.Frame();
  EXPECT_EQ(r->log, (std::vector<std::string>{"frames"}));
  r->counter = 3;
  world.Frame();
  EXPECT_EQ(r->log.back(), "until");
}

TEST_F(TasksTest, NestedTasksRunInOrderAndContinueInTheSameFrame) {
  r->StartCoroutine(Outer(r));
  world.Step(0.1f);
  // One 0.1 s step ends the first Inner, resumes Outer and starts the second Inner, whose own 0.1
  // s wait then needs another step.
  EXPECT_EQ(r->log, (std::vector<std::string>{"outer.begin", "inner.begin", "inner.end", "outer.after", "inner.begin"}));
  world.Step(0.1f);
  EXPECT_EQ(r->log.back(), "outer.end");
  r->log.clear();
  r->StartCoroutine(OuterOfImmediate(r));
  EXPECT_EQ(r->log, (std::vector<std::string>{"imm", "after"})) << "a child that ends at once does not suspend";
}

TEST_F(TasksTest, AwaitingAStartedHandle) {
  TaskHandle h = r->StartCoroutine(WaitSeconds(r, 0.3f));
  struct Local {
    // Takes the handle by value, so the coroutine frame keeps its own copy across the suspension.
    static Task AwaitIt(Runner* r, TaskHandle h) {
      co_await h;
      r->log.push_back("joined");
    }
  };
  r->StartCoroutine(Local::AwaitIt(r, h));
  world.Step(0.3f);
  // An extra frame, so the check holds whether the joiner resumes in the step that ends the
  // awaited task or in the one after.
  world.Frame();
  EXPECT_EQ(r->log, (std::vector<std::string>{"begin", "end", "joined"}));
}

TEST_F(TasksTest, OwnerDestroyedOrStoppedEndsTasksAndFreesLocals) {
  int dtor = 0;
  r->StartCoroutine(HoldsLocal(&dtor));
  TaskHandle h = r->StartCoroutine(Forever(r));
  world.Frame(3);
  const int seen = r->counter;
  r->StopCoroutine(h);
  world.Frame(3);
  EXPECT_EQ(r->counter, seen);
  // Stopping one handle leaves the Runner's other task suspended, with its local intact.
  EXPECT_EQ(dtor, 0);
  Destroy(r->gameObject());
  // Destruction is carried out at the end of this frame, and the waiting task goes with its owner.
  world.Frame();
  EXPECT_EQ(dtor, 1);
  EXPECT_EQ(Scheduler::Current().Count(), 0u);
}

TEST_F(TasksTest, DeactivatingFromInsideTheTaskEndsItSafely) {
  r->StartCoroutine(HidesOwnObject(r));
  world.Frame(4);
  EXPECT_EQ(r->log, (std::vector<std::string>{"still-running-until-suspend"}));
  EXPECT_EQ(Scheduler::Current().Count(), 0u);
  r->StartCoroutine(Forever(r));
  EXPECT_EQ(Scheduler::Current().Count(), 0u) << "an inactive object starts no task";
}

TEST_F(TasksTest, StopAllCoroutinesFromInsideANestedChild) {
  struct Local {
    static Task Child(Runner* r) {
      co_await NextFrame();
      // Ends the whole chain, including the Parent that awaits this child. The child itself runs
      // on to its next co_await, so neither "child-after" nor "parent-after" is logged.
      r->StopAllCoroutines();
      co_await NextFrame();
      r->log.push_back("child-after");
    }
    static Task Parent(Runner* r) {
      co_await Child(r);
      r->log.push_back("parent-after");
    }
  };
  r->StartCoroutine(Local::Parent(r));
  world.Frame(4);
  EXPECT_TRUE(r->log.empty());
  EXPECT_EQ(Scheduler::Current().Count(), 0u);
}

// Ended tasks leave their records and frames to later ones: a later task must run as a fresh
// one (its own locals, its own waits), and the handle of an ended task must not come back to
// life through the reuse.
TEST_F(TasksTest, TasksStartedAfterOthersEndedRunAsFreshOnes) {
  int dtor = 0;
  std::vector<TaskHandle> first;
  for (int i = 0; i < 3; ++i) first.push_back(r->StartCoroutine(WaitSeconds(r, 0.1f)));
  first.push_back(r->StartCoroutine(HoldsLocal(&dtor)));
  // Ends the three 0.1 s waits by themselves; HoldsLocal, last in the list, has to be stopped by
  // hand.
  world.Step(0.2f);
  r->StopCoroutine(first.back());
  world.Frame();
  EXPECT_EQ(dtor, 1);
  for (const TaskHandle& h : first) EXPECT_FALSE(h.Running());
  r->log.clear();

  const TaskHandle a = r->StartCoroutine(WaitSeconds(r, 0.5f));
  const TaskHandle b = r->StartCoroutine(HoldsLocal(&dtor));
  const TaskHandle c = r->StartCoroutine(Outer(r));
  for (const TaskHandle& h : first) {
    EXPECT_FALSE(h.Running()) << "an ended task's handle stays ended";
    EXPECT_NE(h, a);
    EXPECT_NE(h, b);
  }
  // 0.3 s covers both of Outer's 0.1 s waits but not a's 0.5 s. The second step brings the total
  // to 0.6 s, so a's "end" is logged last.
  world.Step(0.3f);
  EXPECT_TRUE(a.Running()) << "its own wait, not the ended task's";
  EXPECT_FALSE(c.Running());
  world.Step(0.3f);
  EXPECT_FALSE(a.Running());
  EXPECT_EQ(r->log,
            (std::vector<std::string>{"begin", "outer.begin", "inner.begin", "inner.end", "outer.after",
                                      "inner.begin", "inner.end", "outer.end", "end"}));
  EXPECT_EQ(dtor, 1);
  r->StopCoroutine(b);
  world.Frame();
  EXPECT_EQ(dtor, 2) << "the later task's own local";
  EXPECT_EQ(Scheduler::Current().Count(), 0u);
}

#if !defined(__SANITIZE_ADDRESS__)
TEST(TaskFrames, AnEndedTasksFrameServesTheNextTaskOfItsSize) {
  TestWorld world;
  Runner* r = GameObject::Create("runner")->AddComponent<Runner>();
  Task t = WaitSeconds(r, 1);
  // Release hands over the raw coroutine handle, so from here the test has to destroy the frame
  // itself.
  Task::Handle h = t.Release();
  void* const frame = h.address();
  h.destroy();
  Task::Handle again = WaitSeconds(r, 1).Release();
  // The same coroutine function needs the same frame size, so the frame just given back is handed
  // out again. The old address is compared, not read through.
  EXPECT_EQ(again.address(), frame);
  again.destroy();
  void* big = TaskFrames::Take(8192);
  EXPECT_NE(big, nullptr) << "a frame larger than the largest size is a plain allocation";
  TaskFrames::Give(big, 8192);
}
#endif
