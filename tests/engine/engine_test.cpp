// The frame loop: time, messages by name, hooks.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/backend/headless/TestWorld.h"
#include "support/LogCapture.h"
#include "engine/scene/Messages.h"
#include "engine/time/Time.h"

using namespace eng;

TEST(Time, FrameClockCountsScaledAndUnscaledTime) {
  // Each frame lasts a quarter of a second, which binary floating point holds exactly, so the sums
  // below have no rounding error.
  TestWorld world(0.25f);
  world.Frame(4);
  EXPECT_EQ(Time::frameCount(), 4);
  EXPECT_DOUBLE_EQ(Time::time(), 1.0);
  Time::SetTimeScale(0.5f);
  // The scale affects only these two frames: scaled time goes from 1.0 by 2 x 0.125 to 1.25,
  // unscaled time by 2 x 0.25 to 1.5.
  world.Frame(2);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.125f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.25f);
  EXPECT_DOUBLE_EQ(Time::time(), 1.25);
  EXPECT_DOUBLE_EQ(Time::unscaledTime(), 1.5);
}

TEST(Time, DoublePrecisionKeepsAnHourOfFramesExact) {
  TestWorld world(0.5f);
  world.Frame(7200);
  EXPECT_DOUBLE_EQ(Time::time(), 3600.0);
}

namespace {
struct Receiver : Component {
  std::vector<std::string> got;
  void Awake() override {
    RegisterMessage("onBuy", [this](const std::string& a) { got.push_back("buy:" + a); });
  }
};
}  // namespace

TEST(Messages, DeliveredInALaterFrameInOrderAndUnknownOnesDropped) {
  TestWorld world;
  auto* rc = GameObject::Create("EventManage")->AddComponent<Receiver>();
  LogCapture log;
  SendMessageByName("EventManage", "onBuy", "1");
  SendMessageByName("EventManage", "onBuy", "2");
  SendMessageByName("EventManage", "noSuch", "x");
  SendMessageByName("Nobody", "onBuy", "x");
  EXPECT_TRUE(rc->got.empty());
  world.Frame();  // posted before this frame: delivered in it
  EXPECT_EQ(rc->got, (std::vector<std::string>{"buy:1", "buy:2"}));
  // One line for the unknown message and one for the unknown object; the two delivered messages
  // log nothing.
  EXPECT_EQ(log.lines.size(), 2u);
}

TEST(Messages, PostedDuringAFrameWaitForTheNext) {
  TestWorld world;
  struct Sender : Component {
    void Update() override {
      // Sent from inside the second frame, so it misses that frame's delivery and arrives in the
      // third.
      if (Time::frameCount() == 2) SendMessageByName("EventManage", "onBuy", "late");
    }
  };
  auto* rc = GameObject::Create("EventManage")->AddComponent<Receiver>();
  GameObject::Create("s")->AddComponent<Sender>();
  world.Frame(2);
  EXPECT_TRUE(rc->got.empty());
  world.Frame();
  EXPECT_EQ(rc->got, (std::vector<std::string>{"buy:late"}));
}

TEST(Hooks, AHookMayAddAndRemoveHooksWhileHooksRun) {
  TestWorld world;
  Engine& e = world.engine();
  std::vector<int> ran;
  int self = 0;
  // The hook captures self by reference because its number is known only after AddHook returns.
  self = e.AddHook(Engine::Hook::Input, [&] {
    ran.push_back(1);
    // The hook list grows while it is being run. Render comes after Input, so these hooks already
    // run in this frame: 64 in each of two frames makes 128.
    for (int i = 0; i < 64; ++i) e.AddHook(Engine::Hook::Render, [&ran] { ran.push_back(2); });
    e.RemoveHook(self);
  });
  world.Frame(2);
  EXPECT_EQ(std::count(ran.begin(), ran.end(), 1), 1);
  EXPECT_EQ(std::count(ran.begin(), ran.end(), 2), 128);
}
