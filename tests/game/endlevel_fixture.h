#pragma once
// What the tests of the lives, the HUD and the dialogs at a level's end share: a plug-in that
// says whether a video is ready and records the analytics tokens, a hand on the engine's clock,
// and a press on an interface button through the pointer, the way a player's finger reaches it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dialogs/DlgManage.h"
#include "dialogs/PopDlgBase.h"
#include "engine/backend/headless/TestWorld.h"
#include "engine/core/DateTime.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/EventManage.h"
#include "platform/OrvanAdSDK.h"
#include "platform/PlatformPlugin.h"

namespace endlevel {

class VideoPlugin : public game::PlatformPlugin {
 public:
  bool blVideo = true;   // what "hasVideo" answers
  bool blNative = false;  // what "hasNative" answers
  std::vector<std::string> lsMethod;
  std::vector<game::PluginArgs> lsArgs;  // each call's arguments, beside lsMethod
  std::vector<std::string> lsToken;      // analytics tokens, in order

  bool Invoke(const std::string& method, const game::PluginArgs& args, game::PluginResultType,
              game::PluginResult& out) override {
    lsMethod.push_back(method);
    lsArgs.push_back(args);
    if (method == "SetAdjustEvent" && args.size() == 1) lsToken.push_back(std::get<std::string>(args[0]));
    out.nValue = method == "hasVideo" ? blVideo : method == "hasNative" ? blNative : 0;
    out.strValue = "null";
    return true;
  }
  int Count(const std::string& method) const {
    int n = 0;
    for (const std::string& m : lsMethod) n += m == method;
    return n;
  }
  // The arguments of every call of `method`, in order.
  std::vector<game::PluginArgs> ArgsOf(const std::string& method) const {
    std::vector<game::PluginArgs> out;
    for (size_t i = 0; i < lsMethod.size(); ++i)
      if (lsMethod[i] == method) out.push_back(lsArgs[i]);
    return out;
  }
  bool Sent(std::string_view token) const {
    for (const std::string& t : lsToken)
      if (t == token) return true;
    return false;
  }
};

// Registers the plug-in and the receiver for one test and takes them away after it.
class PluginGuard {
 public:
  PluginGuard() {
    game::PluginHost::UnregisterAll();
    game::PluginHost::Register(game::OrvanAdSDK::strAndroidClassPackNameSDK, plugin);
    game::OrvanAdSDK::isSDK = true;
    receiver = game::EventManage::Ensure();
  }
  ~PluginGuard() { game::PluginHost::UnregisterAll(); }
  PluginGuard(const PluginGuard&) = delete;
  PluginGuard& operator=(const PluginGuard&) = delete;

  // The plug-in reports the video watched to its end.
  void FinishVideo() { receiver->PlayVideoComplete(""); }

  std::shared_ptr<VideoPlugin> plugin = std::make_shared<VideoPlugin>();
  game::EventManage* receiver = nullptr;
};

// The engine reads this clock for the life of the guard.
class ClockGuard {
 public:
  ClockGuard() { eng::Clock::SetCurrent(&clock); }
  ~ClockGuard() { eng::Clock::SetCurrent(nullptr); }
  ClockGuard(const ClockGuard&) = delete;
  ClockGuard& operator=(const ClockGuard&) = delete;
  eng::ManualClock clock;
};

inline bool Shown(const eng::GameObject* go) { return go && go->activeInHierarchy(); }
inline bool Shown(const eng::Ref<eng::GameObject>& go) { return Shown(go.Get()); }
template <class T>
bool Shown(const eng::Ref<T>& c) {
  return c && c->gameObject()->activeInHierarchy();
}

// A press and release on the middle of the button, within one frame; whatever lies on top at
// that point gets it, as with a finger.
inline void Press(eng::TestWorld& world, const eng::Button* bt) {
  ASSERT_TRUE(bt);
  auto* rt = bt->gameObject()->GetComponent<eng::RectTransform>();
  ASSERT_TRUE(rt);
  eng::Vec2 corners[4];
  rt->GetCanvasCorners(corners);
  const eng::Vec2 mid{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
  const eng::Vec2 at = eng::Canvas::CanvasToScreenPoint(mid);
  eng::Input::QueueTap(at);
  world.Frame();
}
template <class T>
void Press(eng::TestWorld& world, const eng::Ref<T>& bt) {
  Press(world, bt.Get());
}

inline std::string TextOf(const eng::Ref<eng::Text>& t) { return t ? t->text : "<none>"; }

}  // namespace endlevel
