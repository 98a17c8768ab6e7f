#pragma once
// The player record's tests: a store of their own emptied per test, a clock that moves only
// when told, and a plug-in that records what the record asks of the platform.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/store/PlayerPrefs.h"
#include "platform/OrvanAdSDK.h"
#include "platform/PlatformPlugin.h"
#include "support/TestStore.h"

namespace recordtest {

struct Call {
  std::string method;
  game::PluginArgs args;
};

class CallRecorder : public game::PlatformPlugin {
 public:
  std::vector<Call> calls;
  bool Invoke(const std::string& method, const game::PluginArgs& args, game::PluginResultType want,
              game::PluginResult& out) override {
    calls.push_back({method, args});
    if (want == game::PluginResultType::Int) out.nValue = 1;  // "hasVideo" and the like answer yes
    return true;
  }
  std::vector<std::string> Methods() const {
    std::vector<std::string> out;
    for (const Call& c : calls) out.push_back(c.method);
    return out;
  }
  std::vector<std::string> Tokens() const {
    std::vector<std::string> out;
    for (const Call& c : calls)
      if (c.method == "SetAdjustEvent" && c.args.size() == 1) out.push_back(std::get<std::string>(c.args[0]));
    return out;
  }
  int Count(const std::string& method) const {
    int n = 0;
    for (const Call& c : calls) n += c.method == method;
    return n;
  }
};

inline eng::DateTime At(int y, int mo, int d, int h = 12, int mi = 0, int s = 0) {
  return *eng::DateTime::FromCalendar(y, mo, d, h, mi, s);
}

// Opens this process's record store (tests may run in parallel processes) and, unless told
// otherwise, empties it.
inline void UseFreshStore(bool empty = true) {
  teststore::Open("record");
  if (empty) eng::PlayerPrefs::DeleteAll();
}

class RecordFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    UseFreshStore();
    game::PluginHost::UnregisterAll();
    game::PluginHost::SetLogFolder({});  // plugin-calls.jsonl goes beside the test store
    game::PluginHost::Register(game::OrvanAdSDK::strAndroidClassPackNameSDK, plugin);
    game::OrvanAdSDK::isSDK = true;
    eng::Clock::SetCurrent(&clock);
  }
  void TearDown() override {
    eng::Clock::SetCurrent(nullptr);
    game::PluginHost::UnregisterAll();
  }

  eng::ManualClock clock{At(2024, 3, 10)};
  std::shared_ptr<CallRecorder> plugin = std::make_shared<CallRecorder>();
};

}  // namespace recordtest
