#pragma once
// The program's command line.

#include <optional>
#include <string>
#include <vector>

namespace game {

// The ranges the command line accepts.
inline constexpr int kMaxChapter = 6;
inline constexpr int kMaxLevel = 120;
inline constexpr int kMinWindow = 100;
inline constexpr int kMaxWindow = 8192;

struct LaunchOptions {
  bool help = false;
  bool headless = false;
  int frames = -1;  // headless: frames to step before exiting; -1 runs until quit
  std::optional<std::pair<int, int>> level;  // --level C:L, chapter and level from 1
  std::string skin;
  std::optional<uint64_t> seed;
  std::string dataDir;
  std::string resourcesDir;
  std::string scriptFile;
  std::string screenshotFile;
  std::string levelFile;
  bool dumpBoard = false;
  bool autoplay = false;  // --autoplay: the bot plays the level started
  bool campaign = false;  // --campaign (with --autoplay): every level in order, through the win dialogs
  int autoplayNoise = 0;  // --autoplay-noise N (developer): about N random extra taps a minute of play
  bool fps = false;                          // --fps: the frame-rate overlay
  std::optional<std::pair<int, int>> window;  // --window WxH, in screen points
  bool demo = false;     // open the engine demo scene instead of the game's loading scene
  bool openAll = false;  // developer: every chapter and level of the selection screens is open
  bool debugLevels = false;  // developer: every level without a stored state is open
  bool editor = false;       // developer: the game HUD shows the level editor's button
  bool noPlugin = false;   // no platform plug-in: the bridge sends nothing
  std::string pluginDemo;  // developer: "video", "buy" or "exit" opens that plug-in screen at start
};

// Parses argv. On a bad option returns nullopt and sets `error` to a message for the user.
std::optional<LaunchOptions> ParseLaunchOptions(const std::vector<std::string>& args, std::string& error);
const char* LaunchUsage();

}  // namespace game
