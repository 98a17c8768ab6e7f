// The board's start: the level start reported to the platform, the deal of random pictures and
// the tutorial layout.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "platform/AdjustTokens.h"
#include "platform/bridge_fixture.h"
#include "support/GameWorld.h"
#include "support/LevelText.h"
#include "support/LogCapture.h"

using leveltext::Cell;
using leveltext::RandomBlock;
using leveltext::Record;

namespace {

// Picture id -> number of tiles showing it, over the whole board.
std::map<int, int> Kinds(const GameWorld& w) {
  std::map<int, int> k;
  // Cells without a tile are skipped, so the map holds only ids that are on the board and its size
  // is the number of different pictures.
  for (int x = 0; x < game::kHeng; ++x)
    for (int y = 0; y < game::kShu; ++y)
      if (const game::Block* b = w.TileAt(x, y)) ++k[b->BlockID()];
  return k;
}

std::string PackagedLevelFile() {
  std::ifstream in(std::string(TILELINK_SOURCE_DIR) + "/Resources/LevelData/section.json");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

// Each start sends the global level number to the plug-in, the game-start call before the
// current-level one; a level's first-start event goes out on its first start only.
TEST(BoardStart, ReportsEachStartAndTheFirstStartOnceToThePlugin) {
  struct Case {
    // Chapters count from zero here and hold 120 levels, so chapter 1, level 3 is global level 120
    // + 3 = 123.
    int chapter, level, global;
  };
  for (const Case c : {Case{0, 15, 15}, Case{0, 6, 6}, Case{1, 3, 123}, Case{0, 120, 120}}) {
    SCOPED_TRACE("global level " + std::to_string(c.global));
    auto plugin = std::make_shared<bridgetest::RecordingPlugin>();
    // The plug-in host is shared by the whole process. It is emptied and the recorder registered
    // before the world is built, because building it already makes the first start.
    game::PluginHost::UnregisterAll();
    game::PluginHost::SetLogFolder({});
    game::PluginHost::Register(game::OrvanAdSDK::strAndroidClassPackNameSDK, plugin);
    std::string file = "[";
    // Enough identical records for global level 123 to exist; the last comma is then turned into
    // the closing bracket.
    for (int i = 0; i < 130; ++i) file += Record(RandomBlock(1, 1, 2, 1)) + ",";
    file.back() = ']';
    GameWorld w = GameWorld::WithLevel(file, {.chapter = c.chapter, .level = c.level});
    // Two reloads after the start made by WithLevel give three starts in all.
    for (int again = 0; again < 2; ++again) {
      eng::SceneManager::LoadScene(game::kGameSceneName);
      w.Frame(3);
    }
    // The host must not keep this recorder for later tests.
    game::PluginHost::UnregisterAll();

    const std::string token(game::AdjustToken::FirstStartToken(c.global));
    std::vector<std::string> want;
    // Levels without a token send no event. With one, the event is expected once, ahead of the
    // first start's two calls, and the reloads must not repeat it.
    if (!token.empty()) want.push_back("SetAdjustEvent");
    for (int start = 0; start < 3; ++start) {
      want.push_back("RunGameStart");
      want.push_back("SetLevel");
    }
    // The record's start-up sends its own current level (the unlocked count) before the board starts.
    std::vector<std::string> got;
    for (const bridgetest::PluginCall& call : plugin->calls) {
      // Only a SetLevel that comes before anything recorded is dropped; after the first recorded
      // call, every further one counts and would show up as an extra entry.
      if (got.empty() && call.method == "SetLevel") continue;
      if (call.method != "SetAdjustEvent" && call.method != "RunGameStart" && call.method != "SetLevel") continue;
      got.push_back(call.method);
      if (call.method == "SetAdjustEvent") EXPECT_EQ(std::get<std::string>(call.args.at(0)), token);
      else EXPECT_EQ(call.args, game::PluginArgs{c.global}) << call.method;
    }
    EXPECT_EQ(got, want);
  }
}

TEST(Deal, PairsAreDealtTogetherFromBlockCountPlusOneKinds) {
  struct Case {
    int blockCount, kinds;
  };
  // 6 x 4 random cells: 12 pairs.
  for (const Case c : {Case{0, 1}, Case{2, 3}, Case{5, 6}, Case{11, 12}, Case{30, 12}}) {
    GameWorld w = GameWorld::WithRecord(Record(RandomBlock(2, 2, 7, 5), 60, c.blockCount));
    const std::map<int, int> kinds = Kinds(w);
    // The number of kinds is BlockCount + 1 but cannot exceed the number of pairs: 5 gives 6,
    // while 30 would give 31 and is held to 12.
    EXPECT_EQ(static_cast<int>(kinds.size()), c.kinds) << "BlockCount " << c.blockCount;
    for (auto [id, n] : kinds) EXPECT_EQ(n % 2, 0) << "kind " << id << " is dealt in whole pairs";
    if (c.blockCount == 2) {
      // Twelve pairs over three kinds is four pairs each, so 8 tiles.
      for (auto [id, n] : kinds) EXPECT_EQ(n, 8) << "the walk over three kinds gives each of them four pairs";
    }
  }
}

TEST(Deal, TheKindListGrowsThroughTheFirstChapter) {
  struct Case {
    int chapter, level, kinds;
  };
  for (const Case c : {Case{0, 2, 28}, Case{0, 5, 29}, Case{0, 9, 29}, Case{0, 40, 36}, Case{0, 70, 42},
                       Case{0, 120, 42}, Case{1, 1, 42}, Case{5, 3, 42}}) {
    // The whole 11 x 12 playing area with a BlockCount past every kind list: the walk is held
    // to the list, so every kind of it shows.
    GameWorld w = GameWorld::WithRecord(Record(RandomBlock(1, 1, 11, 12), 60, 500),
                                        {.chapter = c.chapter, .level = c.level});
    const std::map<int, int> kinds = Kinds(w);
    EXPECT_EQ(static_cast<int>(kinds.size()), c.kinds) << "chapter " << c.chapter << " level " << c.level;
    EXPECT_EQ(kinds.begin()->first, 1);
    // With the lowest id 1 and the highest equal to the count, the ids must run without a gap.
    EXPECT_EQ(kinds.rbegin()->first, c.kinds);
  }
}

TEST(Deal, TheSameSeedDealsTheSameBoard) {
  const std::string rec = Record(RandomBlock(2, 2, 9, 9), 60, 20);
  // Each call builds a new world and reads the tiles in a fixed order, so two results are equal
  // only when every cell matches, not just the totals. The record fills the whole square, so each
  // lookup finds a tile.
  auto ids = [&](uint64_t seed) {
    GameWorld w = GameWorld::WithRecord(rec, {.seed = seed});
    std::vector<int> v;
    for (int x = 2; x <= 9; ++x)
      for (int y = 2; y <= 9; ++y) v.push_back(w.TileAt(x, y)->BlockID());
    return v;
  };
  EXPECT_EQ(ids(7), ids(7));
  EXPECT_NE(ids(7), ids(8));
}

TEST(Deal, AnOddNumberOfRandomCellsDealsNothing) {
  LogCapture log;
  GameWorld w = GameWorld::WithRecord(Record({Cell(2, 2, 1), Cell(3, 2, 1), Cell(4, 2, 1), Cell(6, 6, 9)}));
  // Code 1 marks a random cell. Three of them cannot be split into pairs, so they keep that code,
  // and the fixed 9 is unaffected.
  EXPECT_EQ(Kinds(w), (std::map<int, int>{{1, 3}, {9, 1}}));
  EXPECT_TRUE(log.Contains("odd number (3) of random cells"));
}

TEST(Deal, RandomCellsUnderCardsAreDealtAndStayFaceDown) {
  GameWorld w = GameWorld::WithRecord(
      Record({Cell(2, 2, 1, 2), Cell(3, 2, 1, 2), Cell(4, 2, 1), Cell(5, 2, 1)}, 60, 0));
  const std::map<int, int> kinds = Kinds(w);
  // BlockCount 0 allows a single kind, so all four cells must show the same picture, those under
  // cards included. A cell left out of the deal would still have its code 1.
  ASSERT_EQ(kinds.size(), 1u);
  EXPECT_NE(kinds.begin()->first, 1) << "the card cells took part in the deal";
  // The face-up state is read after the opening has finished, when play can begin.
  w.PlayUntilStarted();
  for (int x : {2, 3}) {
    EXPECT_EQ(w.TileAt(x, 2)->blockType, game::BlockType::Card);
    EXPECT_FALSE(w.TileAt(x, 2)->isShowCard);
  }
  // An ordinary tile counts as shown, which sets it apart from the two cards.
  EXPECT_TRUE(w.TileAt(4, 2)->isShowCard);
}

TEST(Deal, TheFirstLevelShowsFourFixedPairsOfDifferentKinds) {
  // Several seeds, because the kinds may change with the deal while the positions of the pairs
  // must not.
  for (uint64_t seed : {1u, 2u, 3u}) {
    GameWorld w = GameWorld::WithLevel(PackagedLevelFile(), {.level = 1, .seed = seed});
    EXPECT_TRUE(w.board()->blTutorial);
    // Each row holds x and y of one tile, then x and y of its partner.
    const int pairs[4][4] = {{5, 7, 6, 7}, {4, 6, 7, 6}, {4, 5, 5, 4}, {7, 5, 6, 4}};
    std::set<int> kinds;
    for (const auto& p : pairs) {
      ASSERT_TRUE(w.TileAt(p[0], p[1]) && w.TileAt(p[2], p[3]));
      EXPECT_EQ(w.TileAt(p[0], p[1])->BlockID(), w.TileAt(p[2], p[3])->BlockID());
      kinds.insert(w.TileAt(p[0], p[1])->BlockID());
    }
    // Each pair adds one id to the set, so four entries mean that no two pairs share a picture.
    EXPECT_EQ(kinds.size(), 4u);
    EXPECT_EQ(w.board()->nBlockCount, 8);
  }
}

TEST(Deal, OnlyTheFirstLevelOfTheFirstChapterIsGuided) {
  const std::string rec = Record(RandomBlock(2, 2, 5, 3));
  // Each case differs from chapter 0, level 1 in one part only, so both the chapter and the level
  // have to be tested. The temporary world lives until the end of the statement, long enough to
  // read its board.
  EXPECT_FALSE(GameWorld::WithRecord(rec, {.level = 2}).board()->blTutorial);
  EXPECT_FALSE(GameWorld::WithRecord(rec, {.chapter = 1, .level = 1}).board()->blTutorial);
}

TEST(PackagedLevels, TheFirstRecordsLayOutPlayableBoards) {
  const std::string file = PackagedLevelFile();
  for (int level = 1; level <= 12; ++level) {
    // The capture is set up before the world, so messages written while the board is laid out are
    // caught too, and each level starts with an empty list.
    LogCapture log;
    GameWorld w = GameWorld::WithLevel(file, {.level = level});
    ASSERT_TRUE(w.board()->IsLaidOut()) << "level " << level;
    EXPECT_GT(w.board()->nBlockCount, 0);
    // Tiles leave the board in pairs, so an odd count could never be cleared.
    EXPECT_EQ(w.board()->nBlockCount % 2, 0);
    w.PlayUntilStarted();
    EXPECT_GT(w.board()->computerMatch->CountLink(), 0) << "level " << level << " starts with a move";
    // The message after the check is only evaluated when the check fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(log.lines.empty()) << "level " << level << ": " << log.lines.front();
  }
}
