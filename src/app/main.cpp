// tilelink: picks the backend, registers the game's scenes and runs the loop.

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/backend/ScriptPlayer.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/sdl/SdlApp.h"
#include "engine/core/Random.h"
#include "engine/input/InputSystem.h"
#include "engine/res/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "game/AutoPlay.h"
#include "game/TapNoise.h"
#include "game/BoardDump.h"
#include "game/DemoScene.h"
#include "game/DevOptions.h"
#include "game/GameModule.h"
#include "game/GameScene.h"
#include "game/LaunchOptions.h"
#include "screens/ScreenDump.h"
#include "game/LevelStart.h"
#include "screens/FPSCalculate.h"
#include "hud/AudioManager.h"
#include "player/DataManage.h"
#include "platform/DesktopPlugin.h"

namespace {

// Headless: fixed 1/60 s frames; with a script and no --frames, until the script ends. No
// renderer: nobody sees these frames, so none of them is turned into a draw list.
int RunHeadless(eng::Engine& engine, const game::LaunchOptions& options, eng::ScriptPlayer* script) {
  eng::HeadlessBackend backend(engine);
  eng::InputSystem input(engine);
  for (int i = 0; options.frames < 0 || i < options.frames; ++i) {
    if (script) script->Pump(eng::Time::unscaledTime() + backend.frameSeconds());
    backend.StepFrames(1);
    if (engine.QuitRequested()) break;
    if (script && (script->QuitRequested() || (options.frames < 0 && script->Finished()))) break;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  const auto options = game::ParseLaunchOptions(args, error);
  if (!options) {
    std::fprintf(stderr, "tilelink: %s\n", error.c_str());
    return 2;
  }
  if (options->help) {
    std::fputs(game::LaunchUsage(), stdout);
    return 0;
  }
  // A screenshot without a script is taken once an empty script would end.
  std::optional<eng::ScriptPlayer> script;
  if (!options->scriptFile.empty() || !options->screenshotFile.empty()) {
    script.emplace();
    if (!options->scriptFile.empty() && !script->LoadFile(options->scriptFile, error)) {
      std::fprintf(stderr, "tilelink: script %s: %s\n", options->scriptFile.c_str(), error.c_str());
      return 2;
    }
  }

  if (options->dumpBoard) return game::RunBoardDump(*options);  // runs its own engine and store

  eng::Resources::SetRoot(eng::Resources::FindRoot(
      argv[0],
      options->resourcesDir.empty() ? std::nullopt : std::optional<std::string>(options->resourcesDir)));
  if (options->seed) eng::Random::Global().Seed(*options->seed);
  eng::PlayerPrefs::Open(options->dataDir.empty() ? eng::PlayerPrefs::DefaultFolder()
                                                  : std::filesystem::path(options->dataDir));
  struct ClosePrefs {
    ~ClosePrefs() { eng::PlayerPrefs::Close(); }  // folds the write-ahead log back into the file
  } closePrefs;

  eng::Engine engine;
  game::RegisterScenes();
  // The developer's switches, the player record and the sound hold for the whole run, from
  // before the first scene.
  game::SetDevOptions(*options);
  game::DataManage* record = game::DataManage::Create(options->blDebugLevels);
  // A skin asked for on the command line is this run's only; the record keeps the player's own.
  if (!options->skin.empty()) record->nRunSkin = options->skin == "fruit" ? 1 : 0;
  game::AudioManager::Create();
  game::InstallPlatform(!options->blNoPlugin);
  if (!options->strPluginDemo.empty()) game::StartPluginDemo(options->strPluginDemo);
  // A level file of the user's is read, and refused, the same way in every mode.
  if (!options->levelFile.empty() && !game::LoadLevelFile(options->levelFile, error)) {
    std::fprintf(stderr, "tilelink: %s\n", error.c_str());
    return 2;
  }
  if (options->fps) game::FPSCalculate::Show();
  if (options->level) {
    if (!game::PrepareLevelStart(options->level->first - 1, options->level->second, error)) {
      std::fprintf(stderr, "tilelink: %s\n", error.c_str());
      return 2;
    }
    eng::SceneManager::LoadScene(game::kGameSceneName);
  } else {
    eng::SceneManager::LoadScene(options->demo ? game::kDemoScene : game::FirstScene());
  }
  game::InstallScreenDump();
  if (options->autoplay) game::StartAutoPlay(options->seed.value_or(0), options->headless, options->campaign);
  if (options->autoplayNoise > 0) game::InstallTapNoise(options->autoplayNoise, options->seed.value_or(0));

  eng::ScriptPlayer* player = script ? &*script : nullptr;
  if (options->headless) {
    const int rc = RunHeadless(engine, *options, player);
    return options->autoplay ? game::AutoPlayExitCode() : rc;
  }
  eng::SdlAppOptions app;
  app.script = player;
  app.screenshotPath = options->screenshotFile;
  if (options->window) {
    app.window.width = options->window->first;
    app.window.height = options->window->second;
  }
  const int rc = eng::SdlApp::Run(engine, app);
  return options->autoplay ? game::AutoPlayExitCode() : rc;
}
