#pragma once
// Shared by the tween tests: a clean manager and clock per test, a stepped frame, captured log
// lines, and an Object whose destruction the tweens must notice.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace eng::tween_test {

struct Probe : Object {
  float value = 0;
};

class TweenFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    TweenManager::Instance().Reset();
    previousSink_ = SetLogSink([this](std::string_view line) { logs_.emplace_back(line); });
  }
  void TearDown() override {
    TweenManager::Instance().Reset();
    Time::Reset();
    SetLogSink(previousSink_);
    EXPECT_TRUE(logs_.empty()) << "unexpected log line: " << logs_.front();
  }

  // One engine frame: the clock moves on, then the tweens.
  static void Frame(float dt) {
    Time::BeginFrame(dt);
    TweenManager::Instance().Update();
  }
  static void Frames(int n, float dt) {
    for (int i = 0; i < n; ++i) Frame(dt);
  }

  // A linear float tween of `value`, counting setter calls.
  Tween FloatTo(float& value, float end, float duration) {
    return Tweens::To([&value] { return value; },
                      [&value, this](float v) {
                        value = v;
                        ++writes;
                      },
                      end, duration)
        .SetEase(Ease::Linear);
  }

  std::vector<std::string> TakeLogs() { return std::exchange(logs_, {}); }

  int writes = 0;

 private:
  std::vector<std::string> logs_;
  LogSink previousSink_;
};

}  // namespace eng::tween_test
