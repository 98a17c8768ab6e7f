// The program as installed: `cmake --install` into a temporary prefix puts the program, its
// Resources, a desktop entry and an icon in the usual places, and the installed program finds
// its Resources from any working directory with nothing in the environment pointing at them.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/Shell.h"

namespace fs = std::filesystem;

namespace {

using Outcome = ShellResult;

Outcome Shell(const std::string& cmd) { return RunShell(cmd + " 2>&1"); }

std::string Quote(const fs::path& p) { return "'" + p.string() + "'"; }

}  // namespace

TEST(Install, PutsEverythingInPlaceAndTheProgramFindsItsResources) {
  const fs::path build = fs::path(TILELINK_BINARY).parent_path();
  const fs::path prefix = fs::temp_directory_path() / ("tilelink_install_test_" + std::to_string(getpid()));
  fs::remove_all(prefix);
  const Outcome install = Shell("cmake --install " + Quote(build) + " --prefix " + Quote(prefix));
  ASSERT_EQ(install.status, 0) << install.output;
  for (const char* file : {"bin/tilelink", "share/tilelink/Resources/LevelData/section.json",
                           "share/tilelink/Resources/Fonts/DejaVuSans.ttf", "share/applications/tilelink.desktop",
                           "share/icons/hicolor/256x256/apps/tilelink.png"})
    EXPECT_TRUE(fs::exists(prefix / file)) << file;
  std::ifstream desktop(prefix / "share/applications/tilelink.desktop");
  const std::string entry((std::istreambuf_iterator<char>(desktop)), std::istreambuf_iterator<char>());
  EXPECT_NE(entry.find("Exec=tilelink"), std::string::npos);
  EXPECT_NE(entry.find("Icon=tilelink"), std::string::npos);

  // From the root folder, with no TILELINK_RESOURCES: a level starts only when the level file
  // and the pictures are found.
  const fs::path data = prefix / "data";
  const Outcome play = Shell("cd / && env -u TILELINK_RESOURCES SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen " +
                         Quote(prefix / "bin/tilelink") + " --data " + Quote(data) +
                         " --headless --level 1:2 --frames 5");
  EXPECT_EQ(play.status, 0) << play.output;
  EXPECT_EQ(play.output.find("Resources:"), std::string::npos) << play.output;
  EXPECT_EQ(play.output.find("missing"), std::string::npos) << play.output;
  fs::remove_all(prefix);
}

// A build folder anywhere (this one may be outside the source tree) finds the source tree's
// Resources next to its program, from any working directory.
TEST(Install, ABuildFolderFindsTheSourceResourcesFromAnyWorkingDirectory) {
  EXPECT_TRUE(fs::is_directory(fs::path(TILELINK_BINARY).parent_path() / "Resources"))
      << "the build links the source tree's Resources next to the program";
  const fs::path data = fs::temp_directory_path() / ("tilelink_build_run_" + std::to_string(getpid()));
  const Outcome play = Shell("cd / && env -u TILELINK_RESOURCES SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen '" TILELINK_BINARY
                         "' --data " + Quote(data) + " --headless --level 1:2 --frames 5");
  EXPECT_EQ(play.status, 0) << play.output;
  EXPECT_EQ(play.output.find("Resources:"), std::string::npos) << play.output;
  fs::remove_all(data);
}
