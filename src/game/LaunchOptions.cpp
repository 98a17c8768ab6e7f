#include "game/LaunchOptions.h"

#include <charconv>

namespace game {
namespace {

// A word the user typed, quoted in a message: whole when short, else its first 40 bytes.
std::string Quoted(const std::string& s) {
  return "'" + (s.size() <= 40 ? s : s.substr(0, 40) + "...") + "'";
}

template <class T>
bool ParseNumber(const std::string& s, T& out) {
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc{} && p == end;
}

}  // namespace

const char* LaunchUsage() {
  return "usage: tilelink [options]\n"
         "  --help                 show this help and exit\n"
         "  --headless             run without a window (fixed 1/60 s frames)\n"
         "  --frames N             with --headless (only): step N frames, then exit\n"
         "  --level C:L            start chapter C (1-6), level L (1-120) directly\n"
         "  --skin mahjong|fruit   tile pictures for this run (the record keeps its own)\n"
         "  --seed N               seed the random source (replays are exact)\n"
         "  --data DIR             folder of the player record (default: XDG data home)\n"
         "  --resources DIR        folder of the game's Resources\n"
         "  --level-file FILE      read levels from FILE instead of the packaged level file\n"
         "  --script FILE          play timed pointer and key events from FILE\n"
         "  --screenshot FILE      save a PNG of the window when the script ends, then exit\n"
         "  --dump-board           with --headless --level: print the laid-out board as JSON,\n"
         "                         each tile with the canvas point a --script taps it at\n"
         "  --autoplay             the bot plays the level started, through the player's taps;\n"
         "                         prints one JSON line per level, exits 0 on a win\n"
         "  --campaign             with --autoplay: from the main menu (or --level) play every level\n"
         "                         in order through the win dialog's next button; prints a summary\n"
         "  --autoplay-noise N     developer, with --autoplay: about N random extra taps a minute\n"
         "                         over the board between the bot's (seeded by --seed)\n"
         "  --window WxH           open the window W x H screen points (default 540x960)\n"
         "  --fps                  show the frame rate at the bottom-left corner\n"
         "  --demo                 open the engine demo scene instead of the game\n"
         "  --open-all             developer: every chapter and level can be chosen\n"
         "  --debug-levels         developer: every level not played yet is open\n"
         "  --editor               developer: show the level editor's button in the game\n"
         "  --no-plugin            run with no platform plug-in: no ads, purchases or videos\n"
         "  --plugin-demo WHAT     developer: open the desktop plug-in's video, buy or exit screen\n";
}

std::optional<LaunchOptions> ParseLaunchOptions(const std::vector<std::string>& args, std::string& error) {
  LaunchOptions o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = "option " + a + " needs a value";
        return false;
      }
      if (args[i + 1].empty()) {
        error = "option " + a + " needs a value, not an empty one";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--dump-board") {
      o.dumpBoard = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--campaign") {
      o.campaign = true;
    } else if (a == "--demo") {
      o.demo = true;
    } else if (a == "--open-all") {
      o.blOpenAll = true;
    } else if (a == "--editor") {
      o.blEditor = true;
    } else if (a == "--debug-levels") {
      o.blDebugLevels = true;
    } else if (a == "--no-plugin") {
      o.blNoPlugin = true;
    } else if (a == "--plugin-demo") {
      if (!value(o.strPluginDemo)) return std::nullopt;
      if (o.strPluginDemo != "video" && o.strPluginDemo != "buy" && o.strPluginDemo != "exit") {
        error = "--plugin-demo is video, buy or exit, not '" + o.strPluginDemo + "'";
        return std::nullopt;
      }
    } else if (a == "--autoplay-noise") {
      if (!value(v)) return std::nullopt;
      if (!ParseNumber(v, o.autoplayNoise) || o.autoplayNoise < 0 || o.autoplayNoise > 6000) {
        error = "--autoplay-noise takes taps a minute, 0 to 6000, not " + Quoted(v);
        return std::nullopt;
      }
    } else if (a == "--frames") {
      if (!value(v)) return std::nullopt;
      if (!ParseNumber(v, o.frames) || o.frames < 0) {
        error = "--frames takes a whole number of frames, not " + Quoted(v);
        return std::nullopt;
      }
    } else if (a == "--level") {
      if (!value(v)) return std::nullopt;
      const size_t colon = v.find(':');
      int c = 0, l = 0;
      if (colon == std::string::npos || !ParseNumber(v.substr(0, colon), c) ||
          !ParseNumber(v.substr(colon + 1), l) || c < 1 || c > kMaxChapter || l < 1 || l > kMaxLevel) {
        error = "--level takes CHAPTER:LEVEL, chapter 1-6 and level 1-120, not " + Quoted(v);
        return std::nullopt;
      }
      o.level = {c, l};
    } else if (a == "--skin") {
      if (!value(o.skin)) return std::nullopt;
      if (o.skin != "mahjong" && o.skin != "fruit") {
        error = "--skin is mahjong or fruit, not " + Quoted(o.skin);
        return std::nullopt;
      }
    } else if (a == "--seed") {
      if (!value(v)) return std::nullopt;
      uint64_t s = 0;
      if (!ParseNumber(v, s)) {
        error = "--seed takes a whole number, not " + Quoted(v);
        return std::nullopt;
      }
      o.seed = s;
    } else if (a == "--data") {
      if (!value(o.dataDir)) return std::nullopt;
    } else if (a == "--resources") {
      if (!value(o.resourcesDir)) return std::nullopt;
    } else if (a == "--level-file") {
      if (!value(o.levelFile)) return std::nullopt;
    } else if (a == "--script") {
      if (!value(o.scriptFile)) return std::nullopt;
    } else if (a == "--screenshot") {
      if (!value(o.screenshotFile)) return std::nullopt;
    } else if (a == "--fps") {
      o.fps = true;
    } else if (a == "--window") {
      if (!value(v)) return std::nullopt;
      const size_t x = v.find('x');
      int w = 0, h = 0;
      if (x == std::string::npos || !ParseNumber(v.substr(0, x), w) || !ParseNumber(v.substr(x + 1), h) ||
          w < kMinWindow || h < kMinWindow || w > kMaxWindow || h > kMaxWindow) {
        error = "--window takes WIDTHxHEIGHT, each 100-8192 screen points, not " + Quoted(v);
        return std::nullopt;
      }
      o.window = {w, h};
    } else {
      error = "unknown option " + Quoted(a) + " (see tilelink --help)";
      return std::nullopt;
    }
  }
  if (o.autoplayNoise > 0 && !o.autoplay) {
    error = "--autoplay-noise adds taps to the bot's; use it with --autoplay";
    return std::nullopt;
  }
  if (o.campaign && !o.autoplay) {
    error = "--campaign is played by the bot; use it with --autoplay";
    return std::nullopt;
  }
  // Windowed frames last as long as they take; only headless runs count a fixed number.
  if (o.frames >= 0 && !o.headless) {
    error = "--frames counts headless frames; use it with --headless";
    return std::nullopt;
  }
  return o;
}

}  // namespace game
