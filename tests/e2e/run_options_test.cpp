// Options for one run change that run and nothing the player's record keeps.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/store/PlayerPrefs.h"
#include "game/LaunchOptions.h"
#include "game/record_fixture.h"
#include "player/DataManage.h"
#include "support/Shell.h"

namespace fs = std::filesystem;

namespace {

TEST(RunOptions, ASkinOnTheCommandLineIsNotStoredAndThePlayersChoiceEndsIt) {
  const fs::path data = fs::temp_directory_path() / ("tilelink-run-skin-" + std::to_string(::getpid()));
  fs::remove_all(data);
  const ShellResult run = RunShell("SDL_AUDIODRIVER=dummy TILELINK_RESOURCES='" TILELINK_SOURCE_DIR
                                   "/Resources' timeout 60 '" TILELINK_BINARY "' --headless --frames 5 --skin fruit "
                                   "--data '" + data.string() + "' 2>&1");
  ASSERT_EQ(run.status, 0) << run.output;
  const ShellResult stored =
      RunShell("sqlite3 '" + (data / "prefs.db").string() + "' \"SELECT count(*) FROM prefs WHERE key = 'game_skin_key'\"");
  ASSERT_EQ(stored.status, 0) << stored.output;
  EXPECT_EQ(stored.output, "0\n") << "the record keeps no skin from the command line";
  fs::remove_all(data);
}

// The run's skin is what every picture lookup reads, while the record's stays as it was; the
// player's own choice in the settings is stored and wins from then on.
TEST(RunOptions, ARunSkinIsReadBeforeTheStoredOneUntilThePlayerChooses) {
  recordtest::UseFreshStore();
  game::DataManage record;
  eng::PlayerPrefs::SetInt(game::DataManage::m_GameSkinKey, 0);
  record.nRunSkin = 1;
  EXPECT_EQ(record.GetGameSkinKey(), 1);
  EXPECT_EQ(record.GetSkinName(), "fruit");
  EXPECT_EQ(eng::PlayerPrefs::GetInt(game::DataManage::m_GameSkinKey, -1), 0);
  record.SetGameSkinKey(0);
  EXPECT_EQ(record.GetSkinName(), "mahjong") << "the player's choice";
  EXPECT_EQ(record.nRunSkin, -1);
}

// The program prints its help whole and says a refusal on one line of standard error, with
// status 2, before it opens anything.
TEST(RunOptions, TheProgramPrintsTheHelpAndItsRefusalsAsTheyAre) {
  const std::string program = "SDL_AUDIODRIVER=dummy timeout 60 '" TILELINK_BINARY "' ";
  const ShellResult help = RunShell(program + "--help 2>/dev/null");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.output, game::LaunchUsage());
  const std::pair<const char*, const char*> cases[] = {
      {"--headless --screenshot shot.png",
       "tilelink: --screenshot needs the window; it cannot be used with --headless\n"},
      {"--window 50x50", "tilelink: --window takes WIDTHxHEIGHT, each 100-8192 screen points, not '50x50'\n"},
      {"--headless --frames 3 --campaign",
       "tilelink: --campaign is played by the bot; use it with --autoplay\n"},
  };
  for (const auto& [args, says] : cases) {
    const ShellResult r = RunShell(program + args + " 2>&1 >/dev/null");
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_EQ(r.output, says) << args;
  }
}

}  // namespace
