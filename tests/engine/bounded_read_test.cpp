// The bounded whole-file read that scripts and level files share: the reason it gives for each
// kind of file it refuses, its bound to the byte across the pieces it reads in, and the message
// each caller words from the reason.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/backend/ScriptPlayer.h"
#include "engine/core/BoundedRead.h"
#include "level/TextFile.h"

namespace {

namespace fs = std::filesystem;
using eng::ReadFault;

struct TempDir {
  fs::path dir = fs::temp_directory_path() / ("tilelink-bounded-read-" + std::to_string(getpid()));
  TempDir() { fs::create_directories(dir); }
  ~TempDir() { fs::remove_all(dir); }
  std::string Write(const std::string& name, const std::string& text) const {
    std::ofstream(dir / name, std::ios::binary) << text;
    return (dir / name).string();
  }
};

TEST(BoundedRead, GivesTheTextOrTheReasonThereIsNone) {
  const TempDir t;
  constexpr size_t kPiece = 1 << 16;  // the reader's piece, so bounds fall inside and across pieces
  const std::string longText(3 * kPiece + 7, 'x');
  const std::string ok = t.Write("ok.txt", "1 end\n");
  const std::string empty = t.Write("empty.txt", "");
  const std::string full = t.Write("full.txt", longText);
  struct Case {
    std::string path;
    size_t max;
    ReadFault fault;
  };
  const Case cases[] = {
      {ok, 1000, ReadFault::None},
      {ok, 6, ReadFault::None},  // exactly the bound
      {ok, 5, ReadFault::TooLarge},
      {full, longText.size(), ReadFault::None},
      {full, longText.size() - 1, ReadFault::TooLarge},
      {full, kPiece, ReadFault::TooLarge},
      {full, kPiece - 1, ReadFault::TooLarge},
      {empty, 1000, ReadFault::Empty},
      {t.dir.string(), 1000, ReadFault::Folder},
      {(t.dir / "missing.txt").string(), 1000, ReadFault::Missing},
      {"/nonexistent/folder/x.txt", 1000, ReadFault::Missing},
      {"/proc/self/mem", 1000, ReadFault::Unreadable},  // opens, but its first bytes cannot be read
  };
  for (const Case& c : cases) {
    const eng::BoundedText got = eng::ReadBoundedFile(c.path, c.max);
    EXPECT_EQ(got.fault, c.fault) << c.path << " bound " << c.max;
    EXPECT_EQ(static_cast<bool>(got), c.fault == ReadFault::None) << c.path;
    if (c.fault == ReadFault::None)
      EXPECT_EQ(got.text.size(), fs::file_size(c.path)) << c.path;
    else
      EXPECT_TRUE(got.text.empty()) << c.path << " bound " << c.max;
  }
  EXPECT_EQ(eng::ReadBoundedFile(full, longText.size()).text, longText);
}

// Each reason in a script's words and in a level file's, to the byte: players and tools read them.
TEST(BoundedRead, ScriptsAndLevelFilesWordEachReasonTheirOwnWay) {
  const TempDir t;
  const std::string empty = t.Write("empty.txt", "");
  const std::string big = t.Write("big.txt", std::string(eng::ScriptPlayer::kMaxScriptBytes + 1, ' '));
  const std::string folder = t.dir.string();
  const std::string missing = (t.dir / "missing.txt").string();
  struct Case {
    std::string path;
    std::string script;
    std::string level;  // read with a bound of 2 MB
  };
  const Case cases[] = {
      {folder, "'" + folder + "' is a folder, not a file",
       "the level file " + folder + " is a folder, not a file"},
      {missing, "cannot read '" + missing + "'",
       "the level file " + missing + " cannot be read (there is no such file)"},
      {"/proc/self/mem", "cannot read '/proc/self/mem'", "the level file /proc/self/mem cannot be read"},
      {empty, "'" + empty + "' is empty", "the level file " + empty + " is empty"},
      {big, "'" + big + "' is larger than 4 MB; that is not a script",
       "the level file " + big + " is larger than 2 MB; that is not a level file"},
  };
  for (const Case& c : cases) {
    eng::ScriptPlayer script;
    std::string error;
    EXPECT_FALSE(script.LoadFile(c.path, error));
    EXPECT_EQ(error, c.script);
    EXPECT_TRUE(script.events().empty());
    error.clear();
    EXPECT_EQ(game::ReadInputFile(c.path, 2u << 20, "level file", error), std::nullopt);
    EXPECT_EQ(error, c.level);
  }
  eng::ScriptPlayer script;
  std::string error;
  EXPECT_TRUE(script.LoadFile(t.Write("ok.txt", "0.5 tap 10 20\n1 end\n"), error)) << error;
  EXPECT_EQ(script.events().size(), 2u);
  EXPECT_EQ(game::ReadInputFile(t.Write("ok.json", "[]"), 2u << 20, "level file", error), "[]");
}

}  // namespace
