// The Debian package: scripts/package packs this build folder, and the package unpacked into an
// empty root holds the program, its Resources, the menu entry, the icon and the metainfo; its
// Depends names the runtime libraries the program links; the unpacked program plays a level.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/Shell.h"

namespace fs = std::filesystem;

namespace {

ShellResult Shell(const std::string& cmd) { return RunShell(cmd + " 2>&1"); }

std::string Quote(const fs::path& p) { return "'" + p.string() + "'"; }

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The value of a "Key=value" line of a desktop entry.
std::string DesktopValue(const std::string& entry, const std::string& key) {
  const auto at = entry.find("\n" + key + "=");
  if (at == std::string::npos) return {};
  const auto start = at + key.size() + 2;
  return entry.substr(start, entry.find('\n', start) - start);
}

}  // namespace

TEST(Package, UnpackedIntoAnEmptyRootTheProgramPlaysFromThere) {
  const fs::path build = fs::path(TILELINK_BINARY).parent_path();
  const fs::path tmp = fs::temp_directory_path() / ("tilelink_package_test_" + std::to_string(getpid()));
  fs::remove_all(tmp);
  fs::create_directories(tmp);

  const ShellResult pack = Shell(Quote(fs::path(TILELINK_SOURCE_DIR) / "scripts/package") + " --fast --build-dir " +
                                 Quote(build) + " --out " + Quote(tmp / "out"));
  ASSERT_EQ(pack.status, 0) << pack.output;
  fs::path deb;
  for (const auto& e : fs::directory_iterator(tmp / "out"))
    if (e.path().extension() == ".deb") deb = e.path();
  ASSERT_FALSE(deb.empty()) << pack.output;
  const std::string name = deb.filename().string();
  EXPECT_EQ(name.rfind("tilelink_", 0), 0u) << name;
  EXPECT_NE(name.find("_amd64.deb"), std::string::npos) << name;

  const ShellResult depends = Shell("dpkg-deb -f " + Quote(deb) + " Depends");
  ASSERT_EQ(depends.status, 0) << depends.output;
  for (const char* lib : {"libsdl2-2.0-0", "libsdl2-image-2.0-0", "libsdl2-ttf-2.0-0", "libsdl2-mixer-2.0-0",
                          "libsqlite3-0", "libcurl4", "libstdc++6"})
    EXPECT_NE(depends.output.find(lib), std::string::npos) << lib << " missing from Depends: " << depends.output;

  const fs::path root = tmp / "root";
  const ShellResult unpack = Shell("dpkg-deb -x " + Quote(deb) + " " + Quote(root));
  ASSERT_EQ(unpack.status, 0) << unpack.output;
  for (const char* file : {"usr/bin/tilelink", "usr/share/tilelink/Resources/LevelData/section.json",
                           "usr/share/tilelink/Resources/Fonts/DejaVuSans.ttf",
                           "usr/share/tilelink/Resources/Sounds/win.wav", "usr/share/applications/tilelink.desktop",
                           "usr/share/icons/hicolor/256x256/apps/tilelink.png",
                           "usr/share/metainfo/tilelink.metainfo.xml", "usr/share/doc/tilelink/copyright"})
    EXPECT_TRUE(fs::is_regular_file(root / file)) << file;

  // The menu entry starts a program the package puts on the PATH, and the metainfo names the entry.
  const std::string entry = ReadAll(root / "usr/share/applications/tilelink.desktop");
  const std::string exec = DesktopValue(entry, "Exec");
  EXPECT_TRUE(fs::is_regular_file(root / "usr/bin" / exec.substr(0, exec.find(' ')))) << exec;
  EXPECT_TRUE(fs::is_regular_file(root / "usr/share/icons/hicolor/256x256/apps" /
                                  (DesktopValue(entry, "Icon") + ".png")));
  EXPECT_NE(ReadAll(root / "usr/share/metainfo/tilelink.metainfo.xml")
                .find("<launchable type=\"desktop-id\">tilelink.desktop</launchable>"),
            std::string::npos);

  // From the root folder with nothing pointing at the Resources: the level starts only when the
  // program finds the package's Resources at their installed place.
  const ShellResult play =
      Shell("cd / && env -u TILELINK_RESOURCES SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen " +
            Quote(root / "usr/bin/tilelink") + " --data " + Quote(tmp / "data") + " --headless --level 1:1 --frames 10");
  EXPECT_EQ(play.status, 0) << play.output;
  EXPECT_EQ(play.output.find("Resources:"), std::string::npos) << play.output;
  EXPECT_EQ(play.output.find("missing"), std::string::npos) << play.output;
  fs::remove_all(tmp);
}
