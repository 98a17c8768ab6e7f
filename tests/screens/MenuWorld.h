#pragma once
// The menus' test fixture: the real menu scene (with the loading scene and the campaign map
// registered beside it) on the fixed clock, over a fresh player record, with presses on
// widgets by path, drags, the back key, a manual wall clock and a plug-in that records what
// the bridge sends and answers the icon and video queries.
//
//   MenuWorld w;                      // a fresh install
//   w.OpenLevels(0, 20);              // levels 1..20 of the first chapter open
//   w.Load(game::SceneLayerType::Layer_Level);
//   w.Press("Canvas/LayerLevel/Level/Grid/Pages/level3");

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/DlgManage.h"
#include "engine/backend/headless/RecordingRenderer.h"
#include "engine/backend/headless/TestWorld.h"
#include "engine/core/DateTime.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/res/Resources.h"
#include "engine/scene/Template.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameScene.h"
#include "game/MenuScene.h"
#include "hud/AudioManager.h"
#include "hud/SceneNames.h"
#include "platform/EventManage.h"
#include "platform/LevelNumber.h"
#include "platform/OrvanAdSDK.h"
#include "platform/PlatformPlugin.h"
#include "player/DataManage.h"
#include "screens/BigLevel.h"
#include "screens/SceneLayerManage.h"
#include "support/TestStore.h"

// Records every bridge call; answers hasIcon and hasVideo as told.
class RecordingPlugin : public game::PlatformPlugin {
 public:
  struct Call {
    std::string method;
    game::PluginArgs args;
  };
  std::vector<Call> calls;
  bool blIcon = false;
  bool blVideo = false;

  bool Invoke(const std::string& method, const game::PluginArgs& args, game::PluginResultType,
              game::PluginResult& out) override {
    calls.push_back({method, args});
    if (method == "hasIcon") out.nValue = blIcon ? 1 : 0;
    if (method == "hasVideo") out.nValue = blVideo ? 1 : 0;
    return true;
  }
  int Count(const std::string& method) const {
    int n = 0;
    for (const Call& c : calls) n += c.method == method;
    return n;
  }
  const Call* Last(const std::string& method) const {
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
      if (it->method == method) return &*it;
    return nullptr;
  }
};

class MenuWorld : public eng::TestWorld {
 public:
  // Starts on 2024-03-10 10:00 UTC, a fresh record, no scene loaded yet.
  MenuWorld() : renderer_(engine()), input_(engine()) {
    eng::Resources::SetRoot(std::filesystem::path(TILELINK_SOURCE_DIR) / "Resources");
    teststore::Open("menu");
    eng::PlayerPrefs::DeleteAll();
    clock.Set(*eng::DateTime::FromCalendar(2024, 3, 10, 10, 0, 0));
    eng::Clock::SetCurrent(&clock);
    plugin = std::make_shared<RecordingPlugin>();
    game::PluginHost::Register(game::OrvanAdSDK::strAndroidClassPackNameSDK, plugin);
    eng::Instantiate({"DataManage", [](eng::GameObject& go) { go.AddComponent<game::DataManage>(); }});
    game::AudioManager::Create();
    game::EventManage::Ensure();
    game::RegisterMenuScenes();
    eng::SceneManager::Register(game::kGameSceneName, [](eng::Scene&) {});
    Frame();
  }
  ~MenuWorld() override {
    game::PluginHost::UnregisterAll();
    eng::Clock::SetCurrent(nullptr);
  }

  game::DataManage* record() const { return game::DataManage::Instance(); }
  game::SceneLayerManage* layers() const { return game::SceneLayerManage::Instance(); }
  game::DlgManage* dialogs() const { return game::DlgManage::Instance(); }
  std::string SceneName() const {
    const eng::Scene* s = eng::SceneManager::ActiveScene();
    return s ? s->name() : "";
  }
  game::SceneLayerType Layer() const {
    return layers() ? layers()->CurrentLayerType : game::SceneLayerType::Layer_None;
  }
  game::DlgType OpenDialog() const { return dialogs() ? dialogs()->GetCurrentDlgType() : game::DlgType::NONE; }

  // Levels 1..count of a chapter open (state 0).
  void OpenLevels(int chapter, int count) {
    for (int k = 1; k <= count; ++k) record()->SetLevelState(chapter * game::kLevelsPerChapter + k, 0);
  }

  // Loads the menu scene as a return from the game would (the layer handed over), and runs
  // its first frames so every screen shown has started.
  void Load(game::SceneLayerType layer = game::SceneLayerType::Layer_None,
            const char* scene = game::kMenuSceneName) {
    record()->CurrentSceneLayerType = layer;
    eng::SceneManager::LoadScene(scene);
    Frame();  // the load, at the end of this frame
    Frame(2);
  }

  // A press and release on the centre of the widget at `path` (below the scene's roots).
  void Press(const std::string& path) {
    eng::GameObject* go = FindPath(path);
    ASSERT_TRUE(go && go->activeInHierarchy()) << "no visible widget " << path;
    const eng::Vec2 at = eng::Canvas::CanvasToScreenPoint(eng::RectTransform::Of(go)->position());
    eng::Input::QueueTap(at);
    Frame();
  }
  // A drag from a canvas point (origin bottom-left) by dx canvas units, in steps of a frame.
  void Drag(eng::Vec2 from, float dx) {
    const eng::Vec2 a = eng::Canvas::CanvasToScreenPoint(from);
    const eng::Vec2 b = eng::Canvas::CanvasToScreenPoint({from.x + dx, from.y});
    eng::Input::QueuePointer(eng::PointerEvent::Type::Down, a);
    Frame();
    for (int i = 1; i <= 4; ++i) {
      eng::Input::QueuePointer(eng::PointerEvent::Type::Move, a + (b - a) * (static_cast<float>(i) / 4));
      Frame();
    }
    eng::Input::QueuePointer(eng::PointerEvent::Type::Up, b);
    Frame();
  }
  void Back() {
    eng::Input::QueueKey(eng::Key::Back);
    Frame();
  }
  std::string TextAt(const std::string& path) const {
    eng::GameObject* go = FindPath(path);
    const auto* t = go ? go->GetComponent<eng::Text>() : nullptr;
    return t ? t->text : "<no text " + path + ">";
  }
  bool Shown(const std::string& path) const {
    eng::GameObject* go = FindPath(path);
    return go && go->activeInHierarchy();
  }

  // What the last frame drew, in drawing order.
  const eng::RecordingRenderer& renderer() const { return renderer_; }

  eng::ManualClock clock;
  std::shared_ptr<RecordingPlugin> plugin;

 private:
  eng::RecordingRenderer renderer_;
  eng::InputSystem input_;
};
