// The obstacle levels of tests/data/obstacle-levels.json, each won by its script in the real
// program (headless: the same frames as the window, without drawing them).

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/Shell.h"

namespace fs = std::filesystem;

namespace {

using Result = ShellResult;

Result RunTilelink(const std::string& args) {
  const std::string cmd = "SDL_AUDIODRIVER=dummy TILELINK_RESOURCES='" TILELINK_SOURCE_DIR
                          "/Resources' '" TILELINK_BINARY "' " +
                          args + " 2>&1";
  return RunShell(cmd);
}

class ObstacleLevel : public ::testing::TestWithParam<int> {};

}  // namespace

TEST_P(ObstacleLevel, ItsScriptWinsIt) {
  const int level = GetParam();
  const fs::path data = fs::temp_directory_path() /
                        ("tilelink_obstacle_" + std::to_string(::getpid()) + "_" + std::to_string(level));
  const std::string dir = TILELINK_SOURCE_DIR "/tests/data/";
  const Result r = RunTilelink("--headless --level 1:" + std::to_string(level) + " --level-file '" + dir +
                               "obstacle-levels.json' --seed 1 --data '" + data.string() + "' --script '" +
                               dir + "obstacle-levels/level-" + std::to_string(level) + ".txt'");
  fs::remove_all(data);
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("ShowWinDlg"), std::string::npos) << r.output;
}

// 1-2 shape stones, 1-3 locks, 1-4 ice, 1-5 numbered cards, 1-6 face-down cards, 1-7 stones;
// sliding 1-8 down, 1-9 up, 1-10 left, 1-11 right, 1-12 down then left, 1-13 a drawn line.
INSTANTIATE_TEST_SUITE_P(Levels, ObstacleLevel, ::testing::Range(2, 14));
