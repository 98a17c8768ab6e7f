// The command line: what each option sets, the help text and every refusal, word for word as
// the program prints them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/LaunchOptions.h"

namespace {

using game::LaunchOptions;

std::optional<LaunchOptions> Parse(const std::vector<std::string>& args, std::string& error) {
  error.clear();
  return game::ParseLaunchOptions(args, error);
}

// Each option sets its own field and no other: the whole value is compared.
TEST(LaunchOptions, EachOptionSetsItsOwnField) {
  struct Case {
    std::vector<std::string> args;
    void (*want)(LaunchOptions&);
  };
  const Case cases[] = {
      {{}, [](LaunchOptions&) {}},
      {{"--help"}, [](LaunchOptions& o) { o.help = true; }},
      {{"-h"}, [](LaunchOptions& o) { o.help = true; }},
      {{"--headless"}, [](LaunchOptions& o) { o.headless = true; }},
      {{"--headless", "--frames", "0"}, [](LaunchOptions& o) { o.headless = true, o.frames = 0; }},
      {{"--frames", "2147483647", "--headless"},
       [](LaunchOptions& o) { o.headless = true, o.frames = 2147483647; }},
      {{"--level", "6:120"}, [](LaunchOptions& o) { o.level.emplace(6, 120); }},
      {{"--level", "1:1"}, [](LaunchOptions& o) { o.level.emplace(1, 1); }},
      {{"--skin", "fruit"}, [](LaunchOptions& o) { o.skin = "fruit"; }},
      {{"--skin", "mahjong"}, [](LaunchOptions& o) { o.skin = "mahjong"; }},
      {{"--seed", "18446744073709551615"}, [](LaunchOptions& o) { o.seed = 18446744073709551615u; }},
      {{"--seed", "0"}, [](LaunchOptions& o) { o.seed = 0; }},
      {{"--data", "d"}, [](LaunchOptions& o) { o.dataDir = "d"; }},
      {{"--resources", "r"}, [](LaunchOptions& o) { o.resourcesDir = "r"; }},
      {{"--level-file", "l.json"}, [](LaunchOptions& o) { o.levelFile = "l.json"; }},
      {{"--script", "s.txt"}, [](LaunchOptions& o) { o.scriptFile = "s.txt"; }},
      {{"--screenshot", "p.png"}, [](LaunchOptions& o) { o.screenshotFile = "p.png"; }},
      {{"--dump-board"}, [](LaunchOptions& o) { o.dumpBoard = true; }},
      {{"--autoplay"}, [](LaunchOptions& o) { o.autoplay = true; }},
      {{"--autoplay", "--campaign"}, [](LaunchOptions& o) { o.autoplay = o.campaign = true; }},
      {{"--autoplay", "--autoplay-noise", "6000"},
       [](LaunchOptions& o) { o.autoplay = true, o.autoplayNoise = 6000; }},
      {{"--window", "100x8192"}, [](LaunchOptions& o) { o.window.emplace(100, 8192); }},
      {{"--fps"}, [](LaunchOptions& o) { o.fps = true; }},
      {{"--demo"}, [](LaunchOptions& o) { o.demo = true; }},
      {{"--open-all"}, [](LaunchOptions& o) { o.blOpenAll = true; }},
      {{"--debug-levels"}, [](LaunchOptions& o) { o.blDebugLevels = true; }},
      {{"--editor"}, [](LaunchOptions& o) { o.blEditor = true; }},
      {{"--no-plugin"}, [](LaunchOptions& o) { o.blNoPlugin = true; }},
      {{"--plugin-demo", "exit"}, [](LaunchOptions& o) { o.strPluginDemo = "exit"; }},
      // A later value replaces an earlier one.
      {{"--skin", "fruit", "--skin", "mahjong"}, [](LaunchOptions& o) { o.skin = "mahjong"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.empty() ? "nothing" : c.args[0]);
    std::string error;
    const auto o = Parse(c.args, error);
    ASSERT_TRUE(o) << error;
    LaunchOptions want;
    c.want(want);
    EXPECT_TRUE(*o == want);
  }
  EXPECT_EQ(LaunchOptions().frames, -1) << "runs until quit";
  EXPECT_EQ(LaunchOptions().strConnectUrl, "https://www.example.com/")
      << "the command line leaves the probe alone";
}

TEST(LaunchOptions, RefusalsSayWhatTheOptionTakes) {
  const std::string longWord(5000, 'w');
  const std::string cut = "'" + std::string(40, 'w') + "...'";
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--data"}, "option --data needs a value"},
      {{"--headless", "--frames"}, "option --frames needs a value"},
      {{"--level", ""}, "option --level needs a value, not an empty one"},
      {{"--plugin-demo", ""}, "option --plugin-demo needs a value, not an empty one"},
      {{"--frames", "-1"}, "--frames takes a whole number of frames, not '-1'"},
      {{"--frames", "2147483648"}, "--frames takes a whole number of frames, not '2147483648'"},
      {{"--frames", "1.5"}, "--frames takes a whole number of frames, not '1.5'"},
      {{"--autoplay-noise", "6001"}, "--autoplay-noise takes taps a minute, 0 to 6000, not '6001'"},
      {{"--autoplay-noise", "-1"}, "--autoplay-noise takes taps a minute, 0 to 6000, not '-1'"},
      {{"--level", "7:1"}, "--level takes CHAPTER:LEVEL, chapter 1-6 and level 1-120, not '7:1'"},
      {{"--level", "1:121"}, "--level takes CHAPTER:LEVEL, chapter 1-6 and level 1-120, not '1:121'"},
      {{"--level", "1"}, "--level takes CHAPTER:LEVEL, chapter 1-6 and level 1-120, not '1'"},
      {{"--level", "1:2:3"}, "--level takes CHAPTER:LEVEL, chapter 1-6 and level 1-120, not '1:2:3'"},
      {{"--level", "1:" + longWord},
       "--level takes CHAPTER:LEVEL, chapter 1-6 and level 1-120, not '1:" + std::string(38, 'w') + "...'"},
      {{"--window", "99x500"}, "--window takes WIDTHxHEIGHT, each 100-8192 screen points, not '99x500'"},
      {{"--window", "500x8193"}, "--window takes WIDTHxHEIGHT, each 100-8192 screen points, not '500x8193'"},
      {{"--window", "500"}, "--window takes WIDTHxHEIGHT, each 100-8192 screen points, not '500'"},
      {{"--skin", "wood"}, "--skin is mahjong or fruit, not 'wood'"},
      {{"--skin", longWord}, "--skin is mahjong or fruit, not " + cut},
      {{"--plugin-demo", "rate"}, "--plugin-demo is video, buy or exit, not 'rate'"},
      {{"--plugin-demo", longWord}, "--plugin-demo is video, buy or exit, not " + cut},
      {{"--seed", "-3"}, "--seed takes a whole number, not '-3'"},
      {{"--seed", "18446744073709551616"}, "--seed takes a whole number, not '18446744073709551616'"},
      {{"--nope"}, "unknown option '--nope' (see tilelink --help)"},
      {{"--" + longWord}, "unknown option '--" + std::string(38, 'w') + "...' (see tilelink --help)"},
      {{"-H"}, "unknown option '-H' (see tilelink --help)"},
      // The first fault is the one told.
      {{"--skin", "wood", "--nope"}, "--skin is mahjong or fruit, not 'wood'"},
      {{"--nope", "--frames", "10"}, "unknown option '--nope' (see tilelink --help)"},
  };
  for (const auto& [args, says] : cases) {
    SCOPED_TRACE(args[0]);
    std::string error;
    EXPECT_FALSE(Parse(args, error));
    EXPECT_EQ(error, says);
  }
}

TEST(LaunchOptions, OptionsThatNeedAnotherAreRefusedWithoutIt) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--autoplay-noise", "30"}, "--autoplay-noise adds taps to the bot's; use it with --autoplay"},
      {{"--campaign"}, "--campaign is played by the bot; use it with --autoplay"},
      {{"--frames", "10"}, "--frames counts headless frames; use it with --headless"},
      {{"--headless", "--screenshot", "p.png"},
       "--screenshot needs the window; it cannot be used with --headless"},
      // With several rules broken, the list's first is told.
      {{"--campaign", "--autoplay-noise", "3", "--frames", "1"},
       "--autoplay-noise adds taps to the bot's; use it with --autoplay"},
      {{"--campaign", "--frames", "1"}, "--campaign is played by the bot; use it with --autoplay"},
  };
  for (const auto& [args, says] : cases) {
    SCOPED_TRACE(args[0]);
    std::string error;
    EXPECT_FALSE(Parse(args, error));
    EXPECT_EQ(error, says);
  }
  std::string error;
  EXPECT_TRUE(Parse({"--frames", "10", "--headless"}, error)) << "in any order";
  EXPECT_TRUE(Parse({"--campaign", "--autoplay-noise", "3", "--autoplay"}, error)) << error;
  EXPECT_TRUE(Parse({"--autoplay-noise", "0"}, error)) << "no extra taps need no bot";
}

TEST(LaunchOptions, TheHelpListsEveryOption) {
  EXPECT_EQ(std::string(game::LaunchUsage()),
            "usage: tilelink [options]\n"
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
            "  --plugin-demo WHAT     developer: open the desktop plug-in's video, buy or exit screen\n");
}

}  // namespace
