#pragma once
// The bridge's tests: a running engine, a player record store of their own, the receiver, and
// a plug-in that records every call and answers the queries as told.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/backend/headless/TestWorld.h"
#include "engine/store/PlayerPrefs.h"
#include "platform/EventManage.h"
#include "platform/OrvanAdSDK.h"
#include "platform/PlatformPlugin.h"
#include "support/TestStore.h"

namespace bridgetest {

struct PluginCall {
  std::string method;
  game::PluginArgs args;
  game::PluginResultType want;
};

class RecordingPlugin : public game::PlatformPlugin {
 public:
  std::vector<PluginCall> calls;
  std::map<std::string, int> intAnswers;  // int queries not listed here answer 1
  std::set<std::string> unknown;          // methods it does not know

  bool Invoke(const std::string& method, const game::PluginArgs& args, game::PluginResultType want,
              game::PluginResult& out) override {
    if (unknown.count(method)) return false;
    calls.push_back({method, args, want});
    auto it = intAnswers.find(method);
    out.nValue = it == intAnswers.end() ? 1 : it->second;
    out.strValue = "text:" + method;
    return true;
  }

  std::vector<std::string> Methods() const {
    std::vector<std::string> out;
    for (const PluginCall& c : calls) out.push_back(c.method);
    return out;
  }
  // The analytics tokens sent, in order.
  std::vector<std::string> Tokens() const {
    std::vector<std::string> out;
    for (const PluginCall& c : calls)
      if (c.method == "SetAdjustEvent" && c.args.size() == 1) out.push_back(std::get<std::string>(c.args[0]));
    return out;
  }
  int Count(const std::string& method) const {
    int n = 0;
    for (const PluginCall& c : calls) n += c.method == method;
    return n;
  }
};

// One store for the test process (tests may run in parallel processes), emptied per test.
inline void UseFreshStore() {
  const std::filesystem::path folder = teststore::Open("bridge");
  eng::PlayerPrefs::DeleteAll();
  std::error_code ec;
  std::filesystem::remove(folder / "plugin-calls.jsonl", ec);
}

class BridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseFreshStore();
    game::PluginHost::UnregisterAll();
    game::PluginHost::SetLogFolder({});
    game::PluginHost::Register(game::OrvanAdSDK::strAndroidClassPackNameSDK, plugin);
    game::OrvanAdSDK::isSDK = true;
    receiver = game::EventManage::Ensure();
  }
  void TearDown() override {
    game::PluginHost::UnregisterAll();
    game::OrvanAdSDK::isSDK = true;
  }
  void SetPaid(float dollars) { eng::PlayerPrefs::SetFloat("buy_dollar_count_key", dollars); }

  eng::TestWorld world;
  std::shared_ptr<RecordingPlugin> plugin = std::make_shared<RecordingPlugin>();
  game::EventManage* receiver = nullptr;
};

}  // namespace bridgetest
