// Obstacles: shape stones cleared by trails from merged shape cards, locks opened by keys, ice
// that thaws next to a removal, numbered cards opened in order, stones that stay; each stepped
// through the fixed clock.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/AutoPlay.h"
#include "support/GameWorld.h"
#include "support/LevelText.h"
#include "tiles/NumberCardBlock.h"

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

int CountRoots(const char* name) {
  int n = 0;
  for (const auto& root : eng::SceneManager::ActiveScene()->roots())
    if (root->name == name) ++n;
  return n;
}

// The trails of the board, in the order they were made.
std::vector<eng::GameObject*> Trails(const GameWorld& w) {
  std::vector<eng::GameObject*> out;
  for (const auto& child : w.board()->gameObject()->children())
    if (child->name == "trailingTemplate" && !child->destroyRequested()) out.push_back(child.get());
  return out;
}

// Steps frame by frame until the merge sends its trails (the stones or locks leave the grid).
void StepUntilTrailsFly(GameWorld& w, int maxFrames = 400) {
  for (int i = 0; i < maxFrames && w.board()->nFlyActionCount == 0; ++i) w.Frame();
  ASSERT_GT(w.board()->nFlyActionCount, 0) << "no trail ever flew";
}

// A free pair far from everything, so the board keeps a move while the obstacles wait.
const std::string kSparePair[2] = {Cell(1, 12, 40), Cell(2, 12, 40)};

}  // namespace

TEST(ShapeStones, TrailsLeaveTwoTenthsApartInScanOrderAndEachClearsItsStoneOnArrival) {
  // Three shape stones 104 (scan order: (2, 9), (9, 2), (9, 8)), one 103 that stays, and the
  // pair of shape cards 204 that clears the 104s.
  GameWorld w =
      GameWorld::WithRecord(Record({Cell(9, 8, 104), Cell(2, 9, 104), Cell(9, 2, 104), Cell(5, 11, 103),
                                    Cell(4, 5, 0, 0, 4), Cell(7, 5, 0, 0, 4), kSparePair[0], kSparePair[1]}));
  w.PlayUntilStarted();
  w.ClearSounds();
  game::Board& b = *w.board();
  const int cleared0 = b.nBlockCount;  // 4 shape stones + 2 cards + the spare pair
  ASSERT_EQ(cleared0, 8);
  std::vector<eng::Ref<eng::GameObject>> stones;
  for (auto [x, y] : {std::pair{2, 9}, {9, 2}, {9, 8}}) stones.emplace_back(w.TileObjectAt(x, y));
  w.Tap(4, 5);
  w.Tap(7, 5);
  StepUntilTrailsFly(w);

  EXPECT_EQ(b.nFlyActionCount, 3);
  for (auto [x, y] : {std::pair{2, 9}, {9, 2}, {9, 8}})
    EXPECT_FALSE(w.TileAt(x, y)) << "out of the grid at once";
  EXPECT_TRUE(w.TileAt(5, 11)) << "a 104 pair leaves the 103 alone";
  std::vector<eng::GameObject*> trails = Trails(w);
  ASSERT_EQ(trails.size(), 3u);
  // Both cards were lifted by their selection when they were matched.
  const eng::Vec3 centre = (b.GetPoints(4, 5) + b.GetPoints(7, 5)) * 0.5f + eng::Vec3(-0.06f, 0.08f, 0);
  EXPECT_NEAR(trails[1]->transform().position().x, centre.x - 0.2f, 1e-4) << "made at the merge point";
  EXPECT_NEAR(trails[1]->transform().position().y, centre.y - 0.15f, 1e-4);
  EXPECT_EQ(trails[1]->transform().position().z, 10);
  EXPECT_TRUE(trails[0]->activeSelf());
  EXPECT_FALSE(trails[1]->activeSelf()) << "hidden until its turn";

  // Trail i leaves at i x 0.2 s and lands 0.16 s later; the frame grain is 1/60 s.
  struct Beat {
    float at;
    int shown, stonesLeft;
  };
  const Beat beats[] = {{0.14f, 1, 3}, {0.19f, 1, 2}, {0.22f, 2, 2}, {0.34f, 2, 2},
                        {0.39f, 2, 1}, {0.42f, 3, 1}, {0.54f, 3, 1}, {0.59f, 3, 0}};
  float now = 0;
  for (const Beat& beat : beats) {
    w.Step(beat.at - now);
    now = beat.at;
    int shown = 0, left = 0;
    for (eng::GameObject* t : trails) shown += t->activeSelf() ? 1 : 0;
    for (const auto& s : stones) left += s ? 1 : 0;
    EXPECT_EQ(shown, beat.shown) << "at " << beat.at;
    EXPECT_EQ(left, beat.stonesLeft) << "at " << beat.at;
    EXPECT_EQ(b.nFlyActionCount, beat.stonesLeft) << "at " << beat.at;
    // One count per stone; with the last one the merge takes its two cards as well.
    EXPECT_EQ(b.nBlockCount, cleared0 - (3 - beat.stonesLeft) - (beat.stonesLeft == 0 ? 2 : 0))
        << "at " << beat.at;
  }
  EXPECT_EQ(CountSound(w, eAudioType::SOUND_STONE_CLEAR), 3);
  EXPECT_EQ(CountRoots("stoneClearTemplate"), 3);
  // The trail landed at its stone's position + (-0.18, -0.21) and lives on for its sparks.
  const eng::Vec3 stone = b.GetPoints(9, 8);
  EXPECT_NEAR(trails[2]->transform().position().x, stone.x - 0.18f, 1e-4);
  EXPECT_NEAR(trails[2]->transform().position().y, stone.y - 0.21f, 1e-4);

  w.Frame();
  EXPECT_FALSE(w.TileObjectAt(4, 5)) << "the cards go once every trail has landed";
  EXPECT_EQ(b._GameType, game::GameType::Start);
}

TEST(Locks, EachKeyOpensEveryLockOfItsColourAndNoOther) {
  struct Case {
    int key, opens, stays;
    const char* burst;
    const char* otherBurst;
  };
  for (const Case c : {Case{207, 107, 108, "jinLockClearTemplate", "yinLockClearTemplate"},
                       Case{208, 108, 107, "yinLockClearTemplate", "jinLockClearTemplate"}}) {
    SCOPED_TRACE(c.key);
    // Locks of both colours over pictures; the keys are a pair of shape cards.
    GameWorld w = GameWorld::WithRecord(Record(
        {Cell(2, 2, 5, c.opens), Cell(9, 9, 5, c.opens), Cell(5, 9, 6, c.stays), Cell(6, 9, 6, c.stays),
         Cell(4, 5, 0, 0, c.key - 200), Cell(7, 5, 0, 0, c.key - 200), kSparePair[0], kSparePair[1]}));
    w.PlayUntilStarted();
    w.ClearSounds();
    game::Board& b = *w.board();
    const eng::Ref<game::IceBlock> lock = w.IceAt(2, 2);
    w.Tap(4, 5);
    w.Tap(7, 5);
    StepUntilTrailsFly(w);
    EXPECT_EQ(b.nFlyActionCount, 2);
    EXPECT_FALSE(w.IceAt(2, 2)) << "the cell is free before the trail lands";
    EXPECT_FALSE(w.IceAt(9, 9));
    EXPECT_TRUE(w.IceAt(5, 9) && w.IceAt(6, 9));
    EXPECT_TRUE(lock) << "the lock itself stays until its trail lands";
    w.Step(0.19f);
    EXPECT_FALSE(lock);
    EXPECT_EQ(CountRoots(c.burst), 1);
    w.Step(0.2f);
    EXPECT_EQ(b.nFlyActionCount, 0);
    EXPECT_EQ(CountSound(w, eAudioType::SOUND_LOCK_CLEAR), 2);
    EXPECT_EQ(CountRoots(c.burst), 2);
    EXPECT_EQ(CountRoots(c.otherBurst), 0);
    EXPECT_TRUE(w.TileAt(2, 2)) << "the tile that was locked stays";
    EXPECT_EQ(b.nBlockCount, 6) << "locks are not counted; the keys are";
    w.Step(0.1f);
    w.Tap(2, 2);
    EXPECT_EQ(b.currentBlock.Get(), w.TileAt(2, 2)) << "and can be picked now";
    w.Tap(5, 9);
    EXPECT_EQ(b.currentBlock.Get(), w.TileAt(2, 2)) << "the other colour still holds";
  }
}

TEST(Ice, ARemovalThawsTheIceOnItsFourSidesOnlyAndLeavesLocks) {
  // The pair (5, 5)-(7, 5); ice left of and above (5, 5), ice diagonal to it, a lock below it,
  // and ice over an empty cell right of (7, 5).
  GameWorld w = GameWorld::WithRecord(
      Record({Cell(5, 5, 7), Cell(7, 5, 7), Cell(4, 5, 8, 9), Cell(5, 6, 8, 9), Cell(6, 6, 9, 9),
              Cell(5, 4, 9, 107), Cell(8, 5, 0, 9), kSparePair[0], kSparePair[1]}));
  w.PlayUntilStarted();
  w.ClearSounds();
  game::Board& b = *w.board();
  const eng::Ref<game::IceBlock> left = w.IceAt(4, 5);
  w.Tap(5, 5);
  w.Tap(7, 5);
  w.Step(0.19f);
  EXPECT_TRUE(w.IceAt(4, 5)) << "the thaw comes with the removal, 0.2 s after the match";
  w.Step(0.02f);
  EXPECT_FALSE(w.IceAt(4, 5));
  EXPECT_FALSE(w.IceAt(5, 6));
  EXPECT_FALSE(w.IceAt(8, 5)) << "ice over no tile thaws too";
  EXPECT_TRUE(w.IceAt(6, 6)) << "a diagonal neighbour stays frozen";
  EXPECT_TRUE(w.IceAt(5, 4)) << "a lock waits for its key";
  EXPECT_EQ(CountSound(w, eAudioType::SOUND_ICE_CLEAR), 3);
  EXPECT_EQ(CountRoots("iceClearTemplate"), 3);
  w.Frame();
  EXPECT_FALSE(left) << "the overlay is destroyed";
  w.Tap(4, 5);
  w.Tap(5, 6);
  EXPECT_FALSE(w.TileAt(4, 5)) << "the thawed pair links";
  EXPECT_EQ(b.nBlockCount, 6);
}

TEST(NumberCards, TheNextNumberOpensOneCardAFrameAfterAPairOfTheLastIsMatched) {
  GameWorld w = GameWorld::WithRecord(
      Record({Cell(2, 2, 0, 0, 501), Cell(3, 2, 0, 0, 501), Cell(2, 5, 0, 0, 502), Cell(3, 5, 0, 0, 502),
              Cell(6, 5, 0, 0, 502), Cell(7, 5, 0, 0, 502), Cell(9, 9, 0, 0, 503), Cell(10, 9, 0, 0, 503)}));
  w.PlayUntilStarted();
  w.ClearSounds();
  game::Board& b = *w.board();
  auto open = [&w](int x, int y) { return w.TileAt(x, y)->isShowCard; };
  EXPECT_TRUE(open(2, 2) && open(3, 2)) << "501 opens with the reveal";
  EXPECT_FALSE(open(2, 5));
  w.Tap(2, 5);
  EXPECT_FALSE(b.currentBlock) << "a closed card ignores taps";
  w.ClearSounds();
  w.Tap(2, 2);
  w.Tap(3, 2);
  int frames = 0;
  while (!open(2, 5) && frames < 60) {
    w.Frame();
    ++frames;
  }
  ASSERT_TRUE(open(2, 5));
  // The first opened with the removal; the others follow in scan order, a frame apart.
  const std::pair<int, int> order[] = {{2, 5}, {3, 5}, {6, 5}, {7, 5}};
  for (int f = 0; f < 4; ++f) {
    for (int k = 0; k < 4; ++k)
      EXPECT_EQ(open(order[k].first, order[k].second), k <= f) << "frame " << f << ", card " << k;
    w.Frame();
  }
  EXPECT_FALSE(open(9, 9)) << "503 waits for a pair of 502";
  EXPECT_EQ(CountSound(w, eAudioType::SOUND_STONE_CLEAR), 4);
  EXPECT_TRUE(w.TileAt(2, 5)->blTouch);
  EXPECT_EQ(b._GameType, game::GameType::Start) << "no shuffle while the next number was opening";
  EXPECT_EQ(CountSound(w, eAudioType::SOUND_PROP_RESET), 0);
  w.Tap(3, 5);
  w.Tap(2, 5);
  w.Step(0.3f);
  EXPECT_TRUE(open(9, 9) && open(10, 9)) << "one pair of 502 is enough";
}

TEST(NumberCards, TheLastNumberOpensNothingAfterIt) {
  GameWorld w =
      GameWorld::WithRecord(Record({Cell(2, 2, 0, 0, 501), Cell(3, 2, 0, 0, 501), Cell(2, 5, 0, 0, 509),
                                    Cell(3, 5, 0, 0, 509), kSparePair[0], kSparePair[1]}));
  w.PlayUntilStarted();
  w.ClearSounds();
  game::Board& b = *w.board();
  b.StartCoroutine(b.OpenNextNumber(509));
  b.StartCoroutine(b.OpenNextNumber(2147483647));  // an id at the top of the range opens nothing
  w.Frame(3);
  EXPECT_FALSE(w.TileAt(2, 5)->isShowCard);
  EXPECT_EQ(b._GameType, game::GameType::Start);
}

TEST(Stones, AStoneIsNeverClearedAndNeverKeepsTheLevelFromBeingWon) {
  GameWorld w = GameWorld::WithRecord(Record({Cell(2, 2, 98), Cell(3, 2, 99), Cell(5, 5, 7), Cell(6, 5, 7)}));
  w.PlayUntilStarted();
  w.ClearSounds();
  EXPECT_EQ(w.board()->nBlockCount, 2);
  w.Tap(2, 2);
  EXPECT_FALSE(w.board()->currentBlock) << "a stone cannot be picked";
  w.Tap(5, 5);
  w.Tap(6, 5);
  w.Step(0.3f);
  EXPECT_EQ(w.board()->_GameType, game::GameType::Win);
  EXPECT_TRUE(w.TileAt(2, 2) && w.TileAt(3, 2));
}

TEST(Ice, ATileThatSlidesUnderIceIsFrozenAndTheOneThatSlidAwayIsFree) {
  // Direction 1 in column 5: 7 at the bottom, a 6, a frozen 8, a 9 on top. Removing the 7 lets
  // every tile fall one cell: the 8 out from under the ice, the 9 in.
  GameWorld w = GameWorld::WithRecord(
      Record({Cell(5, 2, 7), Cell(5, 3, 6), Cell(5, 4, 8, 9), Cell(5, 5, 9), Cell(8, 1, 7), Cell(9, 7, 8),
              Cell(10, 7, 9), kSparePair[0], kSparePair[1]},
             60, 0, "1"));
  w.PlayUntilStarted();
  w.ClearSounds();
  game::Block* eight = w.TileAt(5, 4);
  game::Block* nine = w.TileAt(5, 5);
  w.Tap(5, 4);
  EXPECT_FALSE(w.board()->currentBlock) << "frozen at first";
  w.Tap(5, 2);
  w.Tap(8, 1);
  w.Step(0.5f);
  ASSERT_EQ(w.TileAt(5, 3), eight);
  ASSERT_EQ(w.TileAt(5, 4), nine);
  EXPECT_TRUE(w.IceAt(5, 4)) << "the ice stays on its cell";
  w.Tap(5, 4);
  EXPECT_FALSE(w.board()->currentBlock) << "the 9 is frozen now";
  w.Tap(5, 3);
  EXPECT_EQ(w.board()->currentBlock.Get(), eight) << "the 8 is free";
  w.Tap(9, 7);
  EXPECT_FALSE(w.TileAt(5, 3));
}

namespace {

struct UncoverCase {
  const char* name;
  int overlay;                              // what the card slides under
  std::vector<std::pair<int, int>> uncover;  // the taps that take the overlay away
};

class CoveredCard : public ::testing::TestWithParam<UncoverCase> {};

}  // namespace

TEST_P(CoveredCard, StaysFaceDownWhileCoveredAndPlaysOnceUncovered) {
  // Direction 1 in column 5, from the bottom: a 7, a 5, a 6 under the overlay, a face-down card
  // (an 8). Removing the 7 drops them all one cell: the 6 out from under the overlay, the card in.
  const UncoverCase& c = GetParam();
  GameWorld w = GameWorld::WithRecord(Record({Cell(5, 2, 7), Cell(5, 3, 5), Cell(5, 4, 6, c.overlay),
                                              Cell(5, 5, 8, 2), Cell(8, 1, 7), Cell(9, 7, 8), Cell(3, 4, 9),
                                              Cell(4, 4, 9), Cell(1, 10, 0, 0, 7), Cell(2, 10, 0, 0, 7),
                                              kSparePair[0], kSparePair[1]},
                                             60, 0, "1"));
  w.PlayUntilStarted();
  game::Board& b = *w.board();
  game::Block* card = w.TileAt(5, 5);
  ASSERT_EQ(card->blockType, game::BlockType::Card);
  w.Tap(5, 2);
  w.Tap(8, 1);
  w.Step(0.5f);
  ASSERT_EQ(w.TileAt(5, 4), card);
  ASSERT_TRUE(w.IceAt(5, 4));

  w.Tap(5, 4);
  w.Step(0.3f);
  EXPECT_FALSE(card->isShowCard) << "a covered card does not turn over";
  EXPECT_FALSE(b.currentBlock);

  for (auto [x, y] : c.uncover) w.Tap(x, y);
  for (int i = 0; i < 600 && w.IceAt(5, 4); ++i) w.Frame();
  ASSERT_FALSE(w.IceAt(5, 4));
  w.Step(0.5f);
  ASSERT_EQ(b._GameType, game::GameType::Start);

  w.Tap(5, 4);
  w.Step(0.3f);
  EXPECT_TRUE(card->isShowCard);
  EXPECT_EQ(b.currentBlock.Get(), card) << "the uncovered card plays";
  w.Tap(9, 7);
  EXPECT_FALSE(w.TileAt(5, 4)) << "and links";
}

INSTANTIATE_TEST_SUITE_P(Overlays, CoveredCard,
                         ::testing::Values(UncoverCase{"Ice", 9, {{3, 4}, {4, 4}}},
                                           UncoverCase{"GoldLock", 107, {{1, 10}, {2, 10}}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Cards, ACardWhoseTurnEndsWhilePlayIsPausedTurnsBackAndTakesTheNextTap) {
  GameWorld w = GameWorld::WithRecord(
      Record({Cell(5, 5, 8, 2), Cell(7, 5, 8), kSparePair[0], kSparePair[1]}));
  w.PlayUntilStarted();
  game::Board& b = *w.board();
  game::Block* card = w.TileAt(5, 5);
  w.Tap(5, 5);
  ASSERT_TRUE(b.OnPause()) << "paused while the card is turning";
  w.Step(0.5f);
  EXPECT_FALSE(b.currentBlock);
  EXPECT_FALSE(card->isShowCard) << "a turn that picks nothing turns back";
  b.OnResume();
  w.Step(0.3f);
  w.Tap(5, 5);
  w.Step(0.3f);
  EXPECT_EQ(b.currentBlock.Get(), card);
  w.Tap(7, 5);
  EXPECT_FALSE(w.TileAt(5, 5));
}

TEST(NumberCards, ACardThatFallsIntoCellsTheOpeningHasScannedStillOpens) {
  // Column 5 falls: 501, 501, 502, 502 from the bottom. The removal of the 501s opens the lower
  // 502 and, in the same step, drops both 502s two cells, the upper one below the scan.
  GameWorld w = GameWorld::WithRecord(Record({Cell(5, 1, 0, 0, 501), Cell(5, 2, 0, 0, 501),
                                              Cell(5, 3, 0, 0, 502), Cell(5, 4, 0, 0, 502)},
                                             60, 0, "1"));
  w.PlayUntilStarted();
  game::Board& b = *w.board();
  w.Tap(5, 1);
  w.Tap(5, 2);
  w.Step(0.6f);
  ASSERT_TRUE(w.TileAt(5, 1) && w.TileAt(5, 2));
  EXPECT_TRUE(w.TileAt(5, 1)->isShowCard && w.TileAt(5, 2)->isShowCard) << "both 502s open";
  EXPECT_EQ(b._GameType, game::GameType::Start);
  w.Tap(5, 1);
  w.Tap(5, 2);
  w.Step(0.3f);
  EXPECT_EQ(b._GameType, game::GameType::Win);
}

TEST(Cards, TheCardTappedUnderTheGoldLockOfChapterSixLevel105PlaysOnceFreedAndTheLevelIsWon) {
  std::ifstream in(std::string(TILELINK_SOURCE_DIR) + "/Resources/LevelData/section.json");
  std::stringstream file;
  file << in.rdbuf();
  GameWorld w = GameWorld::WithLevel(file.str(), {.chapter = 5, .level = 105, .seed = 1});
  w.PlayUntilStarted();
  game::Board& b = *w.board();
  const eng::Ref<game::Block> card = w.TileAt(6, 10);
  ASSERT_TRUE(card && card->blockType == game::BlockType::Card);
  // Matching (8, 10) with (7, 11) slides the row right: the card goes under the gold lock.
  w.Tap(8, 10);
  w.Tap(7, 11);
  w.Step(1);
  ASSERT_EQ(w.TileAt(7, 10), card.Get());
  ASSERT_TRUE(w.IceAt(7, 10));
  w.Tap(7, 10);
  w.Step(0.3f);
  EXPECT_FALSE(card->isShowCard);

  // The rest is played pair by pair as the bot chooses, card pairs included, in an order of
  // play that clears the board.
  uint64_t rng = 3;
  for (int i = 0; i < 20000 && b._GameType != game::GameType::Win && b._GameType != game::GameType::GameOver;
       ++i) {
    const std::vector<game::AutoMove> moves = game::BoardSettled(b) ? game::FindMoves(b) : std::vector<game::AutoMove>{};
    if (moves.empty()) {
      w.Frame();
      continue;
    }
    const game::AutoMove m = moves[game::ChooseMove(b, moves, rng)];
    w.Tap(m.a._x, m.a._y);
    w.Step(0.2f);  // a card turns over before it is picked
    w.Tap(m.b._x, m.b._y);
  }
  EXPECT_EQ(b._GameType, game::GameType::Win);
  EXPECT_FALSE(card) << "the card was matched";
}
