#pragma once
// The program's command line.

#include <optional>
#include <string>
#include <vector>

#include "game/DevOptions.h"

namespace game {

// The ranges the command line accepts.
inline constexpr int kMaxChapter = 6;
inline constexpr int kMaxLevel = 120;
inline constexpr int kMinWindow = 100;
inline constexpr int kMaxWindow = 8192;

// The developer's switches, which the program hands on to the run as they are, and the options
// the program itself reads at start-up.
struct LaunchOptions : DevOptions {
  bool help = false;
  bool headless = false;
  int frames = -1;                           // headless: frames to step before exiting; -1 runs until quit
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
  bool fps = false;       // --fps: the frame-rate overlay
  std::optional<std::pair<int, int>> window;  // --window WxH, in screen points
  bool demo = false;  // open the engine demo scene instead of the game's loading scene

  bool operator==(const LaunchOptions&) const = default;
};

// Parses argv. On a bad option, or options that do not go together, returns nullopt and sets
// `error` to a message for the user.
std::optional<LaunchOptions> ParseLaunchOptions(const std::vector<std::string>& args, std::string& error);
const char* LaunchUsage();

}  // namespace game
