/*
 * Checks how resource names become files under one root folder, and how that root is found. The
 * fixture builds a scratch tree for each test, points the process-wide root at it and puts the old
 * root back afterwards. Tests write small files, look them up by name and count the captured log
 * lines, since a failed lookup returns an empty result and reports itself there. The root search
 * is tested apart from that, from a program path, a flag and an environment variable.
 */
#include "engine/res/Resources.h"

#include <gtest/gtest.h>

#include "support/EnvGuard.h"
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/core/Json.h"
#include "support/LogCapture.h"

namespace {

namespace fs = std::filesystem;
using eng::Resources;

// Binary mode and an explicit length keep zero bytes and line ends as given. The stream is a
// temporary, so the file is closed and complete when the statement ends.
void WriteText(const fs::path& p, std::string_view text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

// A scratch tree: <base>/Resources is the root, <base>/secret.txt lies outside it.
class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static int counter = 0;
    // The process id keeps parallel runs apart and the counter separates the tests within one run.
    // A folder left over under the same name is deleted first.
    base_ = fs::temp_directory_path() /
            ("tilelink-res-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(base_);
    root_ = base_ / "Resources";
    fs::create_directories(root_);
    {
      LogCapture quiet;  // the first Root() may search for a folder and say so
      oldRoot_ = Resources::Root();
    }
    Resources::SetRoot(root_);
    WriteText(base_ / "secret.txt", "outside");
  }
  // The old root returns before the tree is deleted. The error code keeps a failed clean-up from
  // throwing.
  void TearDown() override {
    Resources::SetRoot(oldRoot_);
    std::error_code ec;
    fs::remove_all(base_, ec);
  }
  fs::path base_, root_, oldRoot_;
};

TEST_F(ResourcesTest, TextIsFoundByNameWithoutExtension) {
  WriteText(root_ / "LevelData/section.json", R"({"rows": 8})");
  WriteText(root_ / "LevelData/section.txt", "loses to .json");
  WriteText(root_ / "notes.txt", "plain notes");
  WriteText(root_ / "notes.bytes", "loses to .txt");
  // The length has to be given, as the literal would otherwise end at its first zero byte.
  WriteText(root_ / "blob.bytes", std::string("\0\1\2", 3));
  WriteText(root_ / "README", "no extension");
  WriteText(root_ / "config.json", "{}");
  struct Case {
    const char* path;
    std::string expected;
  };
  // When several files share a name, .json comes before .txt and .txt before .bytes.
  const Case cases[] = {
      {"LevelData/section", R"({"rows": 8})"},
      {"./LevelData/section", R"({"rows": 8})"},
      {"notes", "plain notes"},
      {"blob", std::string("\0\1\2", 3)},
      {"README", "no extension"},
      {"config.json", "{}"},  // a name given with its extension still resolves
  };
  for (const Case& c : cases) {
    // A fresh capture for each case: a successful lookup must not log anything.
    LogCapture log;
    EXPECT_EQ(Resources::LoadText(c.path), c.expected) << c.path;
    EXPECT_TRUE(log.lines.empty()) << c.path;
    EXPECT_TRUE(Resources::Exists(c.path)) << c.path;
  }
}

TEST_F(ResourcesTest, MissingResourceGivesOneLogLineNamingIt) {
  fs::create_directories(root_ / "LevelData" / "folder");
  // A missing file, a folder in place of a file and a name ending in a slash are all reported the
  // same way, with the path quoted as it was asked for.
  for (const char* path : {"LevelData/nothing", "LevelData/folder", "LevelData/"}) {
    LogCapture log;
    EXPECT_EQ(Resources::LoadText(path), std::nullopt) << path;
    ASSERT_EQ(log.lines.size(), 1u) << path;
    EXPECT_TRUE(log.Contains(std::string("'") + path + "'")) << log.lines[0];
    EXPECT_FALSE(Resources::Exists(path)) << path;
  }
}

TEST_F(ResourcesTest, PathsLeavingTheRootAreRefused) {
  // This file gives the last path below something to find: cut at its zero byte, it would read as
  // "inside" and succeed.
  WriteText(root_ / "inside.txt", "in");
  // secret.txt really exists next to the root, so these lookups have to fail because of the path
  // and not for want of a file. Backslashes count as separators here as well.
  const std::string paths[] = {
      "../secret",
      "LevelData/../../secret",
      "..",
      "a/../../secret",
      "..\\secret",
      "a\\..\\..\\secret",
      (base_ / "secret").string(),
      "/etc/passwd",
      "",
      std::string("inside\0/../../secret", 20),
  };
  for (const std::string& path : paths) {
    LogCapture log;
    EXPECT_EQ(Resources::LoadText(path), std::nullopt) << path;
    EXPECT_EQ(log.lines.size(), 1u) << path;
    // A refusal has its own message, which tells it apart from a resource that is merely missing.
    EXPECT_TRUE(log.Contains("refused")) << path;
    EXPECT_FALSE(Resources::Exists(path, ".txt")) << path;
    EXPECT_EQ(Resources::ResolveFile(path), fs::path()) << path;
  }
  // Names that merely contain dots are fine.
  WriteText(root_ / "a..b.txt", "dots");
  EXPECT_EQ(Resources::LoadText("a..b"), "dots");
}

TEST_F(ResourcesTest, FilesWithExtensionsResolveUnderTheRoot) {
  WriteText(root_ / "Sprites/tile.png", "png");
  EXPECT_EQ(Resources::ResolveFile("Sprites/tile.png"), root_ / "Sprites/tile.png");
  // Resolving only builds the path; the file need not exist yet.
  EXPECT_EQ(Resources::ResolveFile("Sounds/not-yet.ogg"), root_ / "Sounds/not-yet.ogg");
  EXPECT_TRUE(Resources::Exists("Sprites/tile", ".png"));
  // The extension may be given with or without its dot.
  EXPECT_TRUE(Resources::Exists("Sprites/tile", "png"));
  EXPECT_FALSE(Resources::Exists("Sprites/tile", ".jpg"));
  EXPECT_FALSE(Resources::Exists("Sprites/tile"));  // not a text resource
  EXPECT_EQ(Resources::Root(), root_);
}

TEST_F(ResourcesTest, LoadJsonParsesOrLogs) {
  // "cols" is a whole number written as a decimal, and "big" exceeds both int and float, whose
  // largest value is about 3.4e38.
  WriteText(root_ / "good.json", R"({"name": "first", "rows": 8, "cols": 6.0, "big": 1e40})");
  WriteText(root_ / "bad.json", R"({"name": )");
  const auto good = Resources::LoadJson("good");
  ASSERT_TRUE(good);
  EXPECT_EQ(eng::JsonValue(*good, "name", ""), "first");
  EXPECT_EQ(eng::JsonValue(*good, "rows", 0), 8);
  EXPECT_EQ(eng::JsonValue(*good, "cols", 0), 6);
  // The default decides the type asked for. A string asked for as an int gives the default, and so
  // does a number that does not fit.
  EXPECT_EQ(eng::JsonValue(*good, "name", 0), 0);
  EXPECT_EQ(eng::JsonValue(*good, "big", 1), 1);
  EXPECT_EQ(eng::JsonValue(*good, "big", 2.0f), 2.0f);
  EXPECT_EQ(eng::JsonValue(*good, "missing", true), true);
  LogCapture log;
  EXPECT_EQ(Resources::LoadJson("bad"), std::nullopt);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_TRUE(log.Contains("'bad'"));
}

TEST(Json, ParseJsonNeverThrows) {
  // Among these are a trailing comma, a cut-off word, a missing colon, bytes that are not UTF-8
  // and a second value after a complete one.
  for (const char* bad : {"", "{", "[1,]", "nul", "{\"a\" 1}", "\xff\xfe", "1 2"}) {
    EXPECT_EQ(eng::ParseJson(bad), std::nullopt) << bad;
  }
  const auto ok = eng::ParseJson(R"([1, {"a": [true]}])");
  ASSERT_TRUE(ok);
  EXPECT_TRUE((*ok)[1]["a"][0].get<bool>());
  EXPECT_EQ(eng::JsonValue(*ok, "a", 5), 5);  // not an object
}

TEST_F(ResourcesTest, FindRootSearchOrder) {
  // The program sits in <base>/build/bin; each case creates the folders it names.
  const fs::path program = base_ / "build" / "bin" / "tilelink";
  const fs::path flagDir = base_ / "flag", envDir = base_ / "env";
  const fs::path beside = base_ / "build" / "bin" / "Resources";
  const fs::path above = base_ / "build" / "Resources";
  // This folder exists in each case, so the cases above the last also show that a nearer one wins
  // over it.
  const fs::path twoUp = base_ / "Resources";  // the fixture's root
  fs::create_directories(program.parent_path());
  struct Case {
    const char* name;
    std::optional<std::string> flag;
    const char* env;
    std::vector<fs::path> folders;
    fs::path expected;
    size_t logLines;  // a named folder that does not exist is reported
  };
  const Case cases[] = {
      {"flag first", flagDir.string(), envDir.c_str(), {flagDir, envDir, beside}, flagDir, 0},
      {"missing flag falls through", (base_ / "nope").string(), envDir.c_str(), {envDir}, envDir, 1},
      {"environment", std::nullopt, envDir.c_str(), {envDir, beside}, envDir, 0},
      {"beside the program", std::nullopt, nullptr, {beside, above}, beside, 0},
      {"above the program", std::nullopt, nullptr, {above}, above, 0},
      {"two above the program", std::nullopt, (base_ / "nope").c_str(), {}, twoUp, 1},
  };
  EnvGuard env("TILELINK_RESOURCES");
  for (const Case& c : cases) {
    // Folders left by the previous case would be found first, so they are all removed before this
    // case's own are made.
    for (const fs::path& p : {flagDir, envDir, beside, above}) fs::remove_all(p);
    for (const fs::path& p : c.folders) fs::create_directories(p);
    env.Set(c.env);
    LogCapture log;
    EXPECT_EQ(Resources::FindRoot(program.c_str(), c.flag), c.expected) << c.name;
    EXPECT_EQ(log.lines.size(), c.logLines) << c.name;
  }
}

TEST_F(ResourcesTest, FindRootFallsBackToTheWorkingFolder) {
  EnvGuard env("TILELINK_RESOURCES");
  env.Set(nullptr);
  // The search goes two levels above the program's folder, here as far as a. The fixture's
  // Resources is one level higher and stays out of reach.
  const fs::path program = base_ / "a" / "b" / "c" / "tilelink";  // nothing near it
  const fs::path work = base_ / "a" / "work";
  fs::create_directories(work);
  const fs::path before = fs::current_path();
  // The working folder belongs to the whole process. It is put back at the end, before the fixture
  // deletes the tree it lies in.
  fs::current_path(work);
  {
    LogCapture log;
    // The path is returned even though the folder does not exist, with one log line to say so;
    // once the folder is there, the same answer comes without a line.
    EXPECT_EQ(Resources::FindRoot(program.c_str(), std::nullopt), work / "Resources");
    EXPECT_EQ(log.lines.size(), 1u);
  }
  fs::create_directories(work / "Resources");
  {
    LogCapture log;
    EXPECT_EQ(Resources::FindRoot(program.c_str(), std::nullopt), work / "Resources");
    EXPECT_TRUE(log.lines.empty());
  }
  fs::current_path(before);
}

TEST(ResourcesFlag, FlagValueReadsBothSpellings) {
  const char* spaced[] = {"game", "--level", "3", "--resources", "/data/res"};
  const char* joined[] = {"game", "--resources=/data/res2"};
  const char* dangling[] = {"game", "--resources"};
  // A longer word that merely starts with the flag's name is not the flag.
  const char* none[] = {"game", "--resourcesX", "y"};
  EXPECT_EQ(Resources::FlagValue(5, spaced), "/data/res");
  EXPECT_EQ(Resources::FlagValue(2, joined), "/data/res2");
  LogCapture log;
  // With nothing after the flag there is no value, and that is logged.
  EXPECT_EQ(Resources::FlagValue(2, dangling), std::nullopt);
  EXPECT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(Resources::FlagValue(3, none), std::nullopt);
}

}  // namespace
