// The real program, run as a user would: the window on the offscreen video driver with a
// script and a screenshot, the headless path, and the command line's exit codes.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/Shell.h"

namespace fs = std::filesystem;

namespace {

using Result = ShellResult;  // standard output and error together

// `video` is the SDL_VIDEODRIVER setting; empty: none, and no display either.
Result RunTilelink(const std::string& args, const std::string& video = "offscreen") {
  const std::string env = video.empty() ? "env -u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY "
                                        : "SDL_VIDEODRIVER=" + video + " ";
  const std::string cmd = env +
                          "SDL_AUDIODRIVER=dummy TILELINK_RESOURCES='" TILELINK_SOURCE_DIR
                          "/Resources' timeout 60 '" TILELINK_BINARY "' " +
                          args + " 2>&1";
  return RunShell(cmd);
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("tilelink_window_test_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string Write(const std::string& name, const std::string& text) {
    const fs::path p = dir / name;
    std::ofstream(p) << text;
    return p.string();
  }
  fs::path dir;
};

// Width and height from a PNG's header, or {0, 0}.
std::pair<int, int> PngSize(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char h[24] = {};
  if (!in.read(reinterpret_cast<char*>(h), sizeof h) || h[1] != 'P' || h[2] != 'N' || h[3] != 'G')
    return {0, 0};
  auto be = [&](int at) { return (h[at] << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3]; };
  return {be(16), be(20)};
}

}  // namespace

TEST_F(WindowTest, ScriptedRunSavesAScreenshotOfTheWindow) {
  const std::string script = Write("taps.txt",
                                   "# two taps, then the picture\n"
                                   "0.1 tap 540 960\n"
                                   "0.2 key back\n"
                                   "0.3 end\n");
  const fs::path shot = dir / "shot.png";
  const Result r = RunTilelink("--script '" + script + "' --screenshot '" + shot.string() + "'");
  ASSERT_EQ(r.status, 0) << r.output;
  ASSERT_TRUE(fs::exists(shot));
  EXPECT_EQ(PngSize(shot), (std::pair<int, int>{540, 960}));
}

// A window of another shape shows no bars: the canvas keeps 1080 across a tall window and 1920
// up a wide one, the menu's widgets keep their places from its centre and its header keeps to
// its top edge, and a tap at a widget's dumped rectangle presses it.
TEST_F(WindowTest, EveryWindowShapeIsFilledAndTapsAreCanvasPoints) {
  struct Case {
    const char* window;
    int w, h;
    const char* canvas;
    const char* level;  // the "Level N" button's rect: its place from the centre, moved with it
    const char* life;   // the header's lives button: on the top edge
    float playX, playY;
  };
  const Case cases[] = {
      {"540x960", 540, 960, R"("canvas":[1080.0,1920.0])", R"("rect":[640.0,1020.0,320.0,200.0])",
       R"("rect":[45.0,23.0,)", 380, 1120},
      {"540x1170", 540, 1170, R"("canvas":[1080.0,2340.0])", R"("rect":[640.0,1230.0,320.0,200.0])",
       R"("rect":[45.0,23.0,)", 380, 1330},
      {"1280x720", 1280, 720, R"("canvas":[3413.3,1920.0])", R"("rect":[1806.7,1020.0,320.0,200.0])",
       R"("rect":[1211.7,23.0,)", 1546, 1120},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    // After the loading scene: the menu, a dump, then play (the first press ever goes into a level).
    const std::string script = Write(std::string("shape") + c.window + ".txt",
                                     "4.5 dump\n4.6 tap " + std::to_string(c.playX) + " " +
                                         std::to_string(c.playY) + "\n5.5 dump\n5.6 end\n");
    const fs::path shot = dir / (std::string(c.window) + ".png");
    const Result r = RunTilelink("--data '" + (dir / c.window).string() + "' --window " + c.window + " --script '" +
                                 script + "' --screenshot '" + shot.string() + "'");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(PngSize(shot), (std::pair<int, int>{c.w, c.h}));
    EXPECT_NE(r.output.find(c.canvas), std::string::npos) << r.output;
    for (const auto& [path, rect] : {std::pair{R"("path":"Canvas/LayerMenu/btLevel")", c.level},
                                     std::pair{R"("path":"Canvas/LayerMenu/LifeAndCoin/btLife")", c.life}}) {
      const size_t at = r.output.find(path);
      ASSERT_NE(at, std::string::npos) << r.output;
      EXPECT_EQ(r.output.find(rect, at), r.output.find(R"("rect")", at)) << path << "\n" << r.output;
    }
    EXPECT_NE(r.output.find(R"("scene":"GameScene")"), std::string::npos) << "the tap pressed play\n" << r.output;
  }
}

TEST_F(WindowTest, ABadScriptLineStopsTheProgramNamingTheLine) {
  const std::string script = Write("bad.txt", "0.1 tap 10 10\n\n0.2 swipe 1 2\n");
  const Result r = RunTilelink("--headless --script '" + script + "'");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.output.find("line 3"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("swipe"), std::string::npos) << r.output;
}

TEST_F(WindowTest, CommandLineExitCodes) {
  const std::string script = Write("ok.txt", "0.05 tap 100 100\n0.1 end\n");
  struct Case {
    std::string args;
    int status;
  };
  const std::vector<Case> cases = {
      {"--help", 0},
      {"--no-such-option", 2},
      {"--headless --frames 10", 0},
      {"--headless --script '" + script + "'", 0},
      {"--headless --screenshot '" + (dir / "x.png").string() + "'", 2},
      {"--script '" + (dir / "missing.txt").string() + "'", 2},
  };
  for (const Case& c : cases) {
    const Result r = RunTilelink(c.args);
    EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.output;
  }
  EXPECT_FALSE(fs::exists(dir / "x.png"));
}

// With no display SDL would run the window unseen in memory: the program says so and stops,
// unless a script or a screenshot asks for exactly that.
TEST_F(WindowTest, WithoutADisplayTheWindowDoesNotRunUnseen) {
  const Result alone = RunTilelink("", "");
  EXPECT_EQ(alone.status, 2) << alone.output;
  EXPECT_NE(alone.output.find("tilelink: no display to show the window on"), std::string::npos) << alone.output;
  const std::string script = Write("quit.txt", "0.1 quit\n");
  const Result scripted = RunTilelink("--script '" + script + "'", "");
  EXPECT_EQ(scripted.status, 0) << scripted.output;
}
