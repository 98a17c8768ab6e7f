// The level file reader against bad and strange input: it agrees with a full JSON parser on
// what is JSON, decodes texts the same way, bounds nesting and size, quotes only a short prefix
// of a bad value, and never lets a far-out chapter wrap round to a real record.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "level/LevelData.h"
#include "level/TextFile.h"
#include "support/GameWorld.h"
#include "support/LogCapture.h"

namespace {

// What a full JSON parser makes of the Tile member of every record, or nullopt for no JSON.
std::optional<std::vector<std::string>> ByDocument(const std::string& text) {
  // With exceptions turned off, bad text comes back as a discarded value that can be tested
  // instead of a throw.
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded()) return std::nullopt;
  std::vector<std::string> tiles;
  // A record that is no object, or has no Tile text, adds an empty string so that indexes match
  // the reader's. Valid JSON that is no array gives an empty list here but counts as not loaded in
  // LevelData, so texts of that kind do not belong in the comparison below.
  if (doc.is_array())
    for (const auto& r : doc)
      tiles.push_back(r.is_object() && r.contains("Tile") && r["Tile"].is_string() ? r["Tile"].get<std::string>() : "");
  return tiles;
}

}  // namespace

TEST(LevelReader, AgreesWithAFullJsonParser) {
  // Raw literals hand their backslashes on for the reader to decode, while ordinary literals with
  // \x put the bytes themselves into the text. The parser, not the table, decides which texts are
  // valid.
  const std::vector<std::string> texts = {
      R"([{"Tile":"0,0,5|0|0"}])",
      "\xEF\xBB\xBF[{\"Tile\":\"bom\"}]",
      " \t\r\n[ { \"Tile\" : \"spaced\" } , { } ] \n",
      R"([{"Tile":"esc \" \\ \/ \b \f \n \r \t"}])",
      R"([{"Tile":"\u00e9\u4e07\ud83c\udc00"}])",
      "[{\"Tile\":\"caf\xC3\xA9 \xF0\x9F\x80\x84\"}]",
      R"([{"Other":{"a":[1,2.5e3,-0,true,false,null,{"b":"c"}]},"Tile":"after"}])",
      R"([{"Tile":"first","Tile":"last"}])",
      R"([1, "two", [3], null])",
      "[]",
      // Not JSON.
      "[", "[{]", R"([{"Tile":"x",}])", R"([1,])", "[01]", "[-]", "[1.]", "[1e]", "[.5]", "[+1]",
      "[{\"Tile\":\"a\tb\"}]", R"([{"Tile":"\x"}])", R"([{"Tile":"\u12"}])", R"([{"Tile":"\ud800"}])",
      R"([{"Tile":"\udc00\ud800"}])", "[{\"Tile\":\"\xC3\"}]", "[{\"Tile\":\"\xED\xA0\x80\"}]",
      "[{\"Tile\":\"\xF5\x80\x80\x80\"}]", "[{\"Tile\":\"\xC0\xAF\"}]", "[tru]", "[nul]", "[] []",
      R"([{"Tile" "x"}])", R"([{Tile:"x"}])", "[{\"Tile\":\"never ends}]",
  };
  for (const std::string& text : texts) {
    LogCapture log;
    const game::LevelData d(text, "t");
    const auto want = ByDocument(text);
    EXPECT_EQ(d.IsLoaded(), want.has_value()) << text;
    if (!want) {
      // Refused text must produce a single log line, however many faults it contains.
      EXPECT_EQ(log.lines.size(), 1u) << text;
      EXPECT_NE(d.Problem().find("not valid JSON"), std::string::npos) << d.Problem();
      continue;
    }
    ASSERT_EQ(d.GetData().size(), want->size()) << text;
    // Compares the decoded text, so escapes, multi-byte characters and a repeated key, where the
    // last one wins, must come out the same in both.
    for (size_t i = 0; i < want->size(); ++i) EXPECT_EQ(d.GetData()[i].Tile, (*want)[i]) << text;
  }
}

TEST(LevelReader, NestingIsBoundedAndDeepFilesAreRefusedInOneShortLine) {
  auto nested = [](int depth, const std::string& inner) {
    return std::string(static_cast<size_t>(depth), '[') + inner + std::string(static_cast<size_t>(depth), ']');
  };
  const int deepest = game::LevelData::kMaxNesting;
  // The records' array is depth 1, a record 2; a member's value may nest up to the bound.
  EXPECT_TRUE(game::LevelData("[{\"Other\":" + nested(deepest - 2, "") + "}]", "t").IsLoaded());
  // With the bound at 32, the two outer levels leave 30 for the value: 2 + 30 is accepted, 2 + 31
  // is refused.
  EXPECT_FALSE(game::LevelData("[{\"Other\":" + nested(deepest - 1, "") + "}]", "t").IsLoaded());
  // A reader that called itself for each level without a bound could run out of stack on these.
  // Some are never closed, so the refusal has to come on the way down and not after a matching end
  // is found.
  for (const std::string& text : {std::string(100000, '['), nested(100000, ""),
                                  "[{}, {\"Time\":" + nested(100000, "1") + "}]", [] {
                                    std::string s = "[";
                                    for (int i = 0; i < 100000; ++i) s += "{\"a\":";
                                    return s;
                                  }()}) {
    LogCapture log;
    const game::LevelData d(text, "deep.json");
    EXPECT_FALSE(d.IsLoaded());
    EXPECT_TRUE(d.GetData().empty());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("nested deeper than 32 levels"), std::string::npos) << log.lines[0].substr(0, 200);
    // The message must not carry the text along, which is at least 100000 bytes here.
    EXPECT_LT(log.lines[0].size(), 160u);
  }
}

TEST(LevelReader, BadValuesAreQuotedByAShortPrefix) {
  // 1 << 20 is 1048576 letters; with the two quotation marks the value measures the 1048578 bytes
  // expected in the message below.
  const std::string longText(1 << 20, 'x');
  LogCapture log;
  const game::LevelData d("[{\"Time\":\"" + longText + "\",\"Tile\":[\"" + longText + "\"]}, [\"" + longText +
                              "\"], {\"BlockCount\":" + std::string(5000, '9') + "}]",
                          "t");
  ASSERT_TRUE(d.IsLoaded());
  // Four bad values, four lines: Time and Tile of record 0, record 1 as a whole, and BlockCount of
  // record 2.
  ASSERT_EQ(log.lines.size(), 4u);
  for (const std::string& line : log.lines) EXPECT_LT(line.size(), 160u) << line.substr(0, 200);
  EXPECT_TRUE(log.Contains("record 0: \"Time\" is \"xxxxxxxxx"));
  EXPECT_TRUE(log.Contains("... (1048578 bytes), not a whole number; using 0"));
  EXPECT_TRUE(log.Contains("record 1 is [\"xxxxxxx"));
  EXPECT_TRUE(log.Contains("record 2: \"BlockCount\" is 99999"));
  // A short text comes back unchanged, with no byte count. In the next case the two-byte character
  // fills bytes 40 and 41 of 42; it is dropped whole, so 39 letters stay.
  EXPECT_EQ(game::ShortPrefix("short"), "short");
  // A prefix never ends inside a character.
  EXPECT_EQ(game::ShortPrefix(std::string(39, 'a') + "\xC3\xA9" + "b"), std::string(39, 'a') + "... (42 bytes)");
}

TEST(LevelReader, NumbersAreWholeNumbersOfInt) {
  struct Case {
    const char* value;
    int time;  // 0 with a log line when refused
    bool logged;
  };
  // The accepted values include both ends of a 32-bit int; one above the top is refused instead of
  // wrapping. The notation does not matter, only the value: 3.0 and 3e2 are whole, 2.5 is not, and
  // 1e400 is beyond even a double.
  for (const Case& c : {Case{"60", 60, false}, Case{"-2147483648", -2147483648, false}, Case{"2147483647", 2147483647, false},
                        Case{"3.0", 3, false}, Case{"3e2", 300, false}, Case{"2147483648", 0, true},
                        Case{"1e10", 0, true}, Case{"2.5", 0, true}, Case{"1e400", 0, true}, Case{"true", 0, true},
                        Case{"null", 0, true}}) {
    LogCapture log;
    const game::LevelData d(std::string("[{\"Time\":") + c.value + "}]", "t");
    // A refused number costs only its member. The file still loads and the record keeps its place.
    ASSERT_TRUE(d.IsLoaded()) << c.value;
    EXPECT_EQ(d.GetData()[0].Time, c.time) << c.value;
    EXPECT_EQ(log.lines.size(), c.logged ? 1u : 0u) << c.value;
  }
}

TEST(LevelReader, ATextLargerThanALevelFileIsRefused) {
  LogCapture log;
  // Valid JSON apart from its size, so nothing but the limit can refuse it. The spaces alone fill
  // the 8388608 bytes allowed, and the two brackets bring the total to 8388610.
  const game::LevelData d("[" + std::string(game::LevelData::kMaxLevelFileBytes, ' ') + "]", "big.json");
  EXPECT_FALSE(d.IsLoaded());
  EXPECT_TRUE(log.Contains("big.json: holds 8388610 bytes, more than a level file may (8 MB); no levels loaded"));
}

TEST(LevelReader, InputFilesThatAreNoFilesAreRefusedByName) {
  namespace fs = std::filesystem;
  // The process id keeps test runs at the same time out of each other's folder.
  const fs::path dir = fs::temp_directory_path() / ("tilelink-input-files-" + std::to_string(getpid()));
  fs::create_directories(dir);
  // Opening the stream creates the file, and closing it at once leaves it empty.
  std::ofstream(dir / "empty.json").close();
  std::ofstream(dir / "big.json") << std::string(2000, ' ');
  std::ofstream(dir / "ok.json") << "[]";
  struct Case {
    fs::path path;
    const char* says;
  };
  // The limit passed below is 1000 bytes, so the file of 2000 is too large; given in whole
  // megabytes, that limit reads as 0 MB.
  for (const Case& c : {Case{dir, "is a folder, not a file"}, Case{dir / "empty.json", "is empty"},
                        Case{dir / "missing.json", "cannot be read (there is no such file)"},
                        Case{dir / "big.json", "is larger than 0 MB"}}) {
    std::string error;
    EXPECT_FALSE(game::ReadInputFile(c.path.string(), 1000, "level file", error)) << c.path;
    // A search from the end that may start only at position 0 finds the text just when the message
    // begins with it.
    EXPECT_EQ(error.rfind("the level file " + c.path.string(), 0), 0u) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
  std::string error;
  // A file within the limit is returned with its contents unchanged.
  EXPECT_EQ(game::ReadInputFile((dir / "ok.json").string(), 1000, "level file", error), "[]");
  fs::remove_all(dir);
}

TEST(LevelReader, AChapterFarOutOfRangeSelectsNoRecordInsteadOfWrappingRound) {
  // 286331153 x 120 + 13 wraps round to 5 in 32 bits.
  std::string file = "[";
  // Eight records make sure that index 5 exists. A wrapped index would therefore load it and set
  // the time to 5, instead of failing for some other reason.
  for (int i = 0; i < 8; ++i) file += R"({"Time":)" + std::to_string(i) + R"(,"Tile":"0,0,5|0|0;1,0,5|0|0"},)";
  // Turns the comma left after the last record into the closing bracket.
  file.back() = ']';
  GameWorld w = GameWorld::WithLevel(file);
  LogCapture log;
  // Set once the world is running, so the far-out chapter is used only by the SetLevel call below
  // and not while loading.
  game::DataManage::Instance()->m_CurrentBigLevel = 286331153;
  EXPECT_FALSE(w.data()->SetLevel(13));
  EXPECT_EQ(w.data()->nMaxTime, 0) << "record 5 was not read";
  // The logged index is the full product in 64 bits, 286331153 * 120 + 13, which shows that the
  // range check sees the value before any narrowing.
  EXPECT_TRUE(log.Contains("no record 34359738373 (the file holds 8)"));
}
