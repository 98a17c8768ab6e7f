// A tap the board turns down answers with a short shake of the tapped tile and a soft "no",
// while the game's own rule for that tap still holds (a refused second tile takes the selection).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/GameWorld.h"
#include "support/LevelText.h"
#include "tiles/Block.h"

using game::eAudioType;
using leveltext::Cell;
using leveltext::Record;

namespace {

int CountSound(const GameWorld& w, eAudioType type) {
  int n = 0;
  for (const auto& s : w.Sounds())
    if (s.type == type) ++n;
  return n;
}

// The largest sideways offset of the tile's front face over the next `seconds`, and whether the
// face ends back on its place.
float MaxFaceSwing(GameWorld& w, game::Block* tile, float seconds) {
  float most = 0;
  for (float t = 0; t < seconds; t += 1.f / 60) {
    w.Frame();
    most = std::max(most, std::abs(tile->transFront->transform().localPosition().x));
  }
  return most;
}

// A free pair far from everything, so the board keeps a move.
const std::string kSpare[2] = {Cell(1, 12, 40), Cell(2, 12, 40)};

struct RefusedCase {
  const char* name;
  std::vector<std::string> cells;  // besides the spare pair
  std::vector<std::pair<int, int>> taps;  // the last one is the refused tap
  bool takesSelection;  // the game's rule: a refused second tile becomes the selection
};

class RefusedTap : public ::testing::TestWithParam<RefusedCase> {};

}  // namespace

TEST_P(RefusedTap, ShakesTheTileAndSaysNoThenKeepsTheGamesRule) {
  const RefusedCase& c = GetParam();
  std::vector<std::string> cells = c.cells;
  cells.push_back(kSpare[0]);
  cells.push_back(kSpare[1]);
  GameWorld w = GameWorld::WithRecord(Record(cells));
  w.PlayUntilStarted();
  game::Board& b = *w.board();
  for (size_t i = 0; i + 1 < c.taps.size(); ++i) w.Tap(c.taps[i].first, c.taps[i].second);
  ASSERT_EQ(CountSound(w, eAudioType::SOUND_NO), 0) << "the taps before are not refused";
  const auto [x, y] = c.taps.back();
  game::Block* tile = w.TileAt(x, y);
  ASSERT_TRUE(tile);
  w.Tap(x, y);
  EXPECT_EQ(CountSound(w, eAudioType::SOUND_NO), 1);
  EXPECT_TRUE(tile->IsShaking());
  EXPECT_GT(MaxFaceSwing(w, tile, game::Block::kShakeTime), 0.02f) << "the shake shows";
  EXPECT_FALSE(tile->IsShaking()) << "and is short";
  EXPECT_NEAR(tile->transFront->transform().localPosition().x, 0, 1e-5) << "the face is back on its cell";
  EXPECT_EQ(w.TileAt(x, y), tile) << "a refused tap removes nothing";
  EXPECT_EQ(b.currentBlock.Get() == tile, c.takesSelection);
}

INSTANTIATE_TEST_SUITE_P(
    Taps, RefusedTap,
    ::testing::Values(
        RefusedCase{"Stone", {Cell(5, 5, 98)}, {{5, 5}}, false},
        RefusedCase{"ShapeStone", {Cell(5, 5, 104), Cell(3, 9, 0, 0, 4), Cell(4, 9, 0, 0, 4)}, {{5, 5}}, false},
        RefusedCase{"FrozenTile", {Cell(5, 5, 7, 9), Cell(8, 8, 7), Cell(3, 3, 6), Cell(3, 4, 6)}, {{5, 5}}, false},
        RefusedCase{"GoldLock",
                    {Cell(5, 5, 7, 107), Cell(8, 8, 7), Cell(3, 9, 0, 0, 7), Cell(4, 9, 0, 0, 7)},
                    {{5, 5}},
                    false},
        RefusedCase{"ClosedNumberCard",
                    {Cell(5, 5, 0, 0, 501), Cell(7, 5, 0, 0, 501), Cell(5, 8, 0, 0, 502), Cell(7, 8, 0, 0, 502)},
                    {{5, 8}},
                    false},
        RefusedCase{"SecondTileDoesNotMatch", {Cell(5, 5, 7), Cell(6, 5, 8), Cell(9, 9, 7), Cell(9, 10, 8)},
                    {{5, 5}, {6, 5}}, true},
        // The pair of 7s is walled in by stones on every side: equal, but no line joins them.
        RefusedCase{"SecondTileCannotBeLinked",
                    {Cell(5, 5, 7), Cell(4, 5, 98), Cell(6, 5, 98), Cell(5, 4, 98), Cell(5, 6, 98),
                     Cell(9, 9, 7)},
                    {{5, 5}, {9, 9}}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RefusedTap, AMatchedPairAndTheSameTileTwiceAreNotRefusals) {
  GameWorld w = GameWorld::WithRecord(Record({Cell(5, 5, 7), Cell(6, 5, 7), kSpare[0], kSpare[1]}));
  w.PlayUntilStarted();
  w.Tap(5, 5);
  w.Tap(5, 5);
  w.Tap(6, 5);
  EXPECT_FALSE(w.TileAt(5, 5)) << "the pair links";
  EXPECT_EQ(CountSound(w, eAudioType::SOUND_NO), 0);
}

TEST(RefusedTap, NothingAnswersWhilePlayIsPaused) {
  GameWorld w = GameWorld::WithRecord(Record({Cell(5, 5, 98), kSpare[0], kSpare[1]}));
  w.PlayUntilStarted();
  ASSERT_TRUE(w.board()->OnPause());
  w.Tap(5, 5);
  EXPECT_EQ(CountSound(w, eAudioType::SOUND_NO), 0);
  EXPECT_FALSE(w.TileAt(5, 5)->IsShaking());
}
