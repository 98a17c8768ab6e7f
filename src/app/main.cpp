// tilelink: picks the backend, registers the game's scenes and runs the loop.

#include <cstdio>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/scene/Scene.h"
#include "game/GameModule.h"
#include "game/LaunchOptions.h"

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

  eng::Engine engine;
  game::RegisterScenes();
  eng::SceneManager::LoadScene(game::FirstScene());

  if (options->headless) {
    eng::HeadlessBackend backend(engine);
    for (int i = 0; (options->frames < 0 || i < options->frames) && !engine.QuitRequested(); ++i)
      backend.StepFrames(1);
    return 0;
  }
  std::fprintf(stderr, "tilelink: the window backend is not built yet; use --headless\n");
  return 1;
}
