// The bot's developer stress option: random extra taps are asked for with --autoplay-noise, a
// rate that is read strictly and only with the bot.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/LaunchOptions.h"

TEST(TapNoiseOption, TakesARateOfTapsAMinuteOnlyWithTheBot) {
  struct Case {
    std::vector<std::string> args;
    int noise;          // -1: refused
    const char* error;  // a part of the message when refused
  };
  const std::vector<Case> cases = {
      {{"--autoplay", "--autoplay-noise", "30"}, 30, ""},
      {{"--autoplay", "--campaign", "--autoplay-noise", "0"}, 0, ""},
      {{"--autoplay", "--autoplay-noise", "-1"}, -1, "0 to 6000"},
      {{"--autoplay", "--autoplay-noise", "6001"}, -1, "0 to 6000"},
      {{"--autoplay", "--autoplay-noise", "3x"}, -1, "0 to 6000"},
      {{"--autoplay", "--autoplay-noise"}, -1, "--autoplay-noise"},
      {{"--autoplay-noise", "30"}, -1, "use it with --autoplay"},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto o = game::ParseLaunchOptions(c.args, error);
    if (c.noise < 0) {
      EXPECT_FALSE(o) << c.args.back();
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
    } else {
      ASSERT_TRUE(o) << error;
      EXPECT_EQ(o->autoplayNoise, c.noise);
    }
  }
  EXPECT_NE(std::string(game::LaunchUsage()).find("--autoplay-noise N"), std::string::npos);
}
