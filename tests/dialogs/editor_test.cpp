// The level editor's Save: plain decimal numbers in range or an error in txtInfo and nothing
// written; LevelData::SaveTo replacing its file whole, making its folders, and leaving the old
// file as it was when the write fails.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "dialogs/DlgManage.h"
#include "dialogs/EditorDlg.h"
#include "engine/store/PlayerPrefs.h"
#include "hud/GameUI.h"
#include "level/LevelData.h"
#include "support/DevOptionsScope.h"
#include "support/GameWorld.h"
#include "support/Shell.h"

namespace fs = std::filesystem;
using game::DlgType;

namespace {

// A file that cannot be opened comes back as an empty string, not as an error.
std::string Slurp(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(EditorSave, OnlyPlainNumbersInRangeAreRead) {
  struct Case {
    const char* text;
    int lo, hi;
    bool ok;
  };
  // Both ends of each range are allowed. "1e3" would be in range if read as a float, and
  // "99999999999" does not fit a 32-bit int, so it must be refused and not wrapped.
  const Case cases[] = {{"60", 1, 3600, true},
                        {"3600", 1, 3600, true},
                        {"0", 1, 3600, false},
                        {"3601", 1, 3600, false},
                        {"-5", 1, 3600, false},
                        {"+5", 1, 3600, false},
                        {" 5", 1, 3600, false},
                        {"5s", 1, 3600, false},
                        {"", 1, 3600, false},
                        {"1e3", 1, 3600, false},
                        {"99999999999", 1, 3600, false},
                        {"0", 0, 42, true},
                        {"42", 0, 42, true},
                        {"43", 0, 42, false},
                        {"4.5", 0, 42, false}};
  for (const Case& c : cases) {
    int v = -1;
    EXPECT_EQ(game::EditorDlg::ReadNumber(c.text, c.lo, c.hi, v), c.ok) << '"' << c.text << '"';
  }
}

TEST(EditorSave, SaveToReplacesTheFileWholeAndKeepsTheOldOneWhenItFails) {
  // The process id keeps test runs going on side by side out of each other's folder.
  const fs::path folder = fs::temp_directory_path() / ("tilelink-editor-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  std::string error;
  ASSERT_TRUE(game::LevelData::SaveTo({{7, 90, 12, "", "1,1,1|0|0;2,1,1|0|0"}}, &error, folder)) << error;
  const fs::path file = game::LevelData::SavePath(folder);
  EXPECT_EQ(file, folder / "Resources/LevelData/NewLevel.json");
  const game::LevelData back(Slurp(file), "saved file");
  ASSERT_EQ(back.GetData().size(), 1u);
  EXPECT_EQ(back.GetData()[0].Time, 90);
  EXPECT_EQ(back.GetData()[0].Tile, "1,1,1|0|0;2,1,1|0|0");
  const std::string before = Slurp(file);

  // The temporary file cannot be made (a folder stands in its way): the save fails, says why,
  // and the old file stays whole.
  const fs::path blocker = file.string() + ".tmp" + std::to_string(::getpid());
  // This must be the very name SaveTo gives its temporary file; with another name the save would
  // succeed and the test would fail.
  fs::create_directory(blocker);
  EXPECT_FALSE(game::LevelData::SaveTo({{8, 30, 1, "", ""}}, &error, folder));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(Slurp(file), before);
  // The blocker has to go first, or the listing below would find it beside NewLevel.json.
  fs::remove(blocker);
  for (const auto& e : fs::directory_iterator(file.parent_path()))
    EXPECT_EQ(e.path().filename(), "NewLevel.json") << "no temporary file left behind";
  fs::remove_all(folder);
}

// A data folder the player cannot write (its record is then played from memory): the editor's
// file goes there or nowhere, and the reason is said; the default data folder, writable here,
// stays empty. Run in a child that gives up root, which ignores permissions.
TEST(EditorSave, AReadOnlyDataFolderIsNotSwappedForAnother) {
  const fs::path root = fs::temp_directory_path() / ("tilelink-editor-ro-" + std::to_string(::getpid()));
  const fs::path data = root / "data", xdg = root / "xdg";
  fs::remove_all(root);
  fs::create_directories(data);
  fs::create_directories(xdg);
  fs::permissions(root, fs::perms::all);
  fs::permissions(xdg, fs::perms::all);
  fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                            fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    std::string report;
    if (getuid() == 0 && setuid(65534) != 0) report = "cannot leave root; ";
    setenv("XDG_DATA_HOME", xdg.c_str(), 1);
    eng::PlayerPrefs::Open(data);
    std::string error;
    if (game::LevelData::SaveTo({{2, 60, 3, "", "0,0,5|0|0;1,0,5|0|0"}}, &error)) report += "saved; ";
    if (error.find(data.string()) == std::string::npos) report += "the reason names another folder: " + error + "; ";
    for (const auto& e : fs::recursive_directory_iterator(xdg)) report += "wrote " + e.path().string() + "; ";
    if (write(fds[1], report.data(), report.size()) < 0) _exit(2);
    _exit(0);
  }
  close(fds[1]);
  std::string report;
  char buf[512];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) report.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(report, "");
  fs::permissions(data, fs::perms::owner_all, fs::perm_options::add);
  fs::remove_all(root);
}

TEST(EditorSave, ABadFieldShowsItsErrorAndWritesNothing) {
  const DevOptionsScope editor({.blEditor = true});
  GameWorld w = GameWorld::WithRecord(R"({"Time":60,"BlockCount":3,"Tile":"0,0,5|0|0;1,0,5|0|0"})");
  w.PlayUntilStarted();
  auto* dlg =
      dynamic_cast<game::EditorDlg*>(game::DlgManage::Instance()->ShowDlg(DlgType::EDITOR, true, true, true));
  ASSERT_TRUE(dlg);
  w.Step(0.4f);
  EXPECT_EQ(w.board()->_GameType, game::GameType::Pause);
  EXPECT_EQ(dlg->inputTime->text(), "60");
  const fs::path file = game::LevelData::SavePath();
  fs::remove(file);
  for (const char* bad : {"0", "abc", "3601", "-1"}) {
    dlg->inputTime->SetText(bad);
    dlg->onSave();
    EXPECT_NE(dlg->txtInfo->text.find("Time"), std::string::npos) << bad;
    EXPECT_FALSE(fs::exists(file)) << bad;
  }
  dlg->inputTime->SetText("75");
  dlg->inputBlockCount->SetText("43");
  dlg->onSave();
  EXPECT_NE(dlg->txtInfo->text.find("Tile count"), std::string::npos);
  EXPECT_FALSE(fs::exists(file));
  dlg->inputBlockCount->SetText("4");
  dlg->onSave();
  EXPECT_TRUE(fs::exists(file)) << dlg->txtInfo->text;
  // The whole level file comes back, the edited level in its own place, so the game and the
  // level tool read it as they read the shipped one.
  const game::LevelData back(Slurp(file), "saved file");
  ASSERT_EQ(back.GetData().size(), 3u);
  const game::LevelInfo* edited = back.GetLevelInfo(2);
  ASSERT_TRUE(edited);
  EXPECT_EQ(edited->Time, 75);
  EXPECT_EQ(edited->BlockCount, 4);
  EXPECT_EQ(edited->Tile, "0,0,5|0|0;1,0,5|0|0");
  const std::string bin = fs::path(TILELINK_BINARY).parent_path().string();
  const ShellResult tool = RunShell("timeout 60 '" + bin + "/tilelink_levels' validate --level 1:2 '" +
                                    file.string() + "' 2>&1");
  EXPECT_EQ(tool.status, 0) << tool.output;
  EXPECT_NE(tool.output.find("1 records checked, 0 problems"), std::string::npos) << tool.output;
  const fs::path data = file.parent_path() / "run";
  const ShellResult game = RunShell("SDL_AUDIODRIVER=dummy TILELINK_RESOURCES='" TILELINK_SOURCE_DIR
                                    "/Resources' timeout 60 '" + bin + "/tilelink' --headless --dump-board --level-file '" +
                                    file.string() + "' --level 1:2 --data '" + data.string() + "' 2>&1");
  EXPECT_EQ(game.status, 0) << game.output;
  EXPECT_NE(game.output.find("\"id\":5"), std::string::npos) << game.output;
  fs::remove_all(data);
  fs::remove(file);
  dlg->onClose();
  w.Step(0.4f);
  EXPECT_EQ(w.board()->_GameType, game::GameType::Start);
}

}  // namespace
