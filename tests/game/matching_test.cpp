// Selection, matching and removal: the tap rules, scoring and the combo bar, the removal
// sequence's timing and what follows it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/GameWorld.h"
#include "support/LevelText.h"
#include "support/LogCapture.h"

using game::eAudioType;
using leveltext::Cell;
using leveltext::Record;

namespace {

// Pairs side by side in columns 2 and 3, one pair per row from row 1 up, ids 10, 11, ...
std::string Rows(int pairs, std::vector<std::string> extra = {}) {
  // Row 1 + i gets two tiles of id 10 + i, so Rows(2) is id 10 at (2,1) and (3,1) and id 11 at
  // (2,2) and (3,2). As no id repeats between rows, a pair can only be matched within its row,
  // unless extra adds the same id.
  for (int i = 0; i < pairs; ++i) {
    extra.push_back(Cell(2, 1 + i, 10 + i));
    extra.push_back(Cell(3, 1 + i, 10 + i));
  }
  return Record(extra);
}

// Looks at the roots of the active scene only; an object hung below another one would not be
// counted.
int CountNamed(const char* name) {
  int n = 0;
  for (const auto& root : eng::SceneManager::ActiveScene()->roots())
    if (root->name == name) ++n;
  return n;
}

// Gives the variants in the order they were played since the sounds were last cleared, leaving out
// all other sounds.
std::vector<int> ClearVariants(const GameWorld& w) {
  std::vector<int> v;
  for (const auto& s : w.Sounds())
    if (s.type == eAudioType::SOUND_MAHJONG_CLEAR) v.push_back(s.nIndex);
  return v;
}

}  // namespace

TEST(Selection, FirstTapSelectsAndTheSameTileAgainChangesNothing) {
  GameWorld w = GameWorld::WithRecord(Rows(2));
  w.PlayUntilStarted();
  game::Block* a = w.TileAt(2, 1);
  // Taken before the first tap, as selecting moves the tile. A second lift would put it at twice
  // the offset, (-0.12, 0.16).
  const eng::Vec3 rest = a->transform().position();
  w.Tap(2, 1);
  EXPECT_EQ(w.board()->currentBlock.Get(), a);
  EXPECT_TRUE(a->transSelect->activeSelf());
  EXPECT_EQ(w.Sounds().back().type, eAudioType::SOUND_MAHJONG_CLICK);
  w.ClearSounds();
  w.Tap(2, 1);
  EXPECT_EQ(w.board()->currentBlock.Get(), a);
  EXPECT_TRUE(w.Sounds().empty());
  EXPECT_EQ(a->transform().position(), rest + eng::Vec3(-0.06f, 0.08f, 0)) << "lifted once, not twice";
}

TEST(Selection, TapsBeforePlayStartsAreIgnored) {
  GameWorld w = GameWorld::WithRecord(Rows(1));
  ASSERT_NE(w.board()->_GameType, game::GameType::Start);
  // SetClick is called directly because the world has not been played up to the start; the board
  // itself has to refuse the tile.
  w.board()->SetClick(w.TileAt(2, 1));
  EXPECT_FALSE(w.board()->currentBlock);
}

TEST(Selection, AnUnlinkablePairMovesTheSelection) {
  // Two equal tiles walled in by stones (and a pair elsewhere, so the board has a move); the
  // second becomes the selection.
  GameWorld w = GameWorld::WithRecord(Record(
      {Cell(2, 2, 5), Cell(9, 9, 5), Cell(1, 2, 98), Cell(3, 2, 98), Cell(2, 1, 98), Cell(2, 3, 98),
       Cell(8, 9, 98), Cell(10, 9, 98), Cell(9, 8, 98), Cell(9, 10, 98), Cell(5, 12, 6), Cell(6, 12, 6)}));
  w.PlayUntilStarted();
  w.Tap(2, 2);
  w.Tap(9, 9);
  // A failed link costs nothing: the first tile loses its selected look, the second takes its
  // place, and the next tap is tested against (9,9).
  EXPECT_EQ(w.board()->currentBlock.Get(), w.TileAt(9, 9));
  EXPECT_FALSE(w.TileAt(2, 2)->transSelect->activeSelf());
  EXPECT_TRUE(w.TileAt(9, 9)->transSelect->activeSelf());
  EXPECT_EQ(w.board()->nScore, 0);
}

TEST(Selection, ACardLeftBehindTurnsFaceDownAgain) {
  GameWorld w =
      GameWorld::WithRecord(Record({Cell(2, 2, 5, 2), Cell(6, 6, 7), Cell(7, 6, 7), Cell(2, 8, 5)}));
  w.PlayUntilStarted();
  game::Block* card = w.TileAt(2, 2);
  ASSERT_EQ(card->blockType, game::BlockType::Card);
  w.Tap(2, 2);
  EXPECT_TRUE(card->isShowCard) << "turning up at once";
  EXPECT_FALSE(w.board()->currentBlock) << "picked only once the turn has finished";
  // The card needs 0.2 s to turn, and currentBlock is set only at the end of it.
  w.Step(0.2f);
  EXPECT_EQ(w.board()->currentBlock.Get(), card);
  w.Tap(2, 2);  // a face-up card ignores taps
  w.Tap(6, 6);
  // Picking another tile is what sends the card back. isShowCard changes at once, while front and
  // back are exchanged only when the turn has finished, hence the 0.2 s before they are checked.
  EXPECT_EQ(w.board()->currentBlock.Get(), w.TileAt(6, 6));
  EXPECT_FALSE(card->isShowCard);
  w.Step(0.2f);
  EXPECT_FALSE(card->transFront->activeSelf());
  EXPECT_TRUE(card->transBack->activeSelf());
}

TEST(Selection, AFrozenTileClearsTheHintAndTheIdleTimerButIsNotSelected) {
  // Level 8 has no idle hint, so its timer stays where the tap put it.
  GameWorld w = GameWorld::WithRecord(Rows(1, {Cell(6, 6, 7, 9), Cell(7, 6, 7)}), {.level = 8});
  w.PlayUntilStarted();
  game::Board& b = *w.board();
  game::Block* hinted = w.TileAt(2, 1);
  // The hint and the timer are set by hand to values the tap must change: a marked tile in the
  // list, 5 s gone and the timer stopped. Without this the checks below could pass on a board the
  // tap never touched.
  hinted->SelectBlockByHint();
  b.lsHintBlock.push_back(hinted);
  b.flTime = 5;
  b.isTimeStart = false;
  w.Tap(6, 6);
  EXPECT_TRUE(b.lsHintBlock.empty());
  EXPECT_FALSE(hinted->objSel);
  EXPECT_EQ(b.flTime, 0);
  EXPECT_TRUE(b.isTimeStart);
  EXPECT_FALSE(b.currentBlock);
}

// Two views of the same cell: TileAt asks the grid, which is emptied by the second tap, and
// TileObjectAt asks for the object, which stays until the removal ends. The number of tiles
// follows the objects, so it is still 4 right after the match.
TEST(Matching, ALinkedPairLeavesTheGridAtOnceAndItsObjectsAfterTwoTenths) {
  GameWorld w = GameWorld::WithRecord(Rows(2));
  w.PlayUntilStarted();
  w.Tap(2, 1);
  w.Tap(3, 1);
  game::Board& b = *w.board();
  EXPECT_FALSE(w.TileAt(2, 1));
  EXPECT_FALSE(w.TileAt(3, 1));
  EXPECT_FALSE(b.currentBlock);
  EXPECT_TRUE(w.TileObjectAt(2, 1)) << "still on screen";
  EXPECT_EQ(b.nBlockCount, 4);
  // 0.19 s and then 0.02 s enclose the 0.2 s of the removal. The bursts appear at its end and last
  // a second, so they are still there at 1.19 s and gone at 1.22 s.
  w.Step(0.19f);
  EXPECT_TRUE(w.TileObjectAt(2, 1));
  EXPECT_EQ(CountNamed("blockClearTemplate"), 0);
  w.Step(0.02f);
  EXPECT_FALSE(w.TileObjectAt(2, 1));
  EXPECT_FALSE(w.TileObjectAt(3, 1));
  EXPECT_EQ(b.nBlockCount, 2);
  EXPECT_EQ(w.ui()->txtCanClearBlock->text, "*2");
  EXPECT_EQ(CountNamed("blockClearTemplate"), 2);
  w.Step(0.98f);
  EXPECT_EQ(CountNamed("blockClearTemplate"), 2);
  w.Step(0.03f);
  EXPECT_EQ(CountNamed("blockClearTemplate"), 0) << "the bursts go after a second";
}

TEST(Matching, TheEmptiedCellsAreFreeForTheVeryNextTap) {
  // 6 can only reach its partner through the cells of the 5s.
  GameWorld w = GameWorld::WithRecord(
      Record({Cell(2, 5, 6), Cell(3, 5, 5), Cell(4, 5, 5), Cell(5, 5, 6), Cell(2, 4, 98), Cell(2, 6, 98),
              Cell(5, 4, 98), Cell(5, 6, 98), Cell(1, 5, 98), Cell(6, 5, 98)}));
  w.PlayUntilStarted();
  // The four taps follow without a Step between them. The 6 at (2,5) is closed in on three sides
  // and can only leave through (3,5) and (4,5), so the second pair fails if the grid waits for the
  // objects.
  w.Tap(3, 5);
  w.Tap(4, 5);
  w.Tap(2, 5);
  w.Tap(5, 5);
  EXPECT_FALSE(w.TileAt(2, 5)) << "linked straight through the pair that is still leaving";
  EXPECT_EQ(w.board()->nScore, 40);
}

TEST(Scoring, PairsScoreByTheComboBarTakenBeforeItRefills) {
  GameWorld w = GameWorld::WithRecord(Rows(3));
  w.PlayUntilStarted();
  game::Board& b = *w.board();
  w.Tap(2, 1);
  w.Tap(3, 1);
  EXPECT_EQ(b.nScore, 20);
  EXPECT_EQ(w.ui()->txtScore->text, "20");
  EXPECT_EQ(b.nComboCount, 1);
  EXPECT_EQ(w.ui()->txtComboCount->text, "*0") << "the first pair of a combo shows nothing";
  EXPECT_EQ(w.ui()->comboProgressBar->GetValue(), 0);
  // The second pair is scored with the bar at 0 and only then fills it. So it adds 20 like the
  // first, and a filled bar first pays off with the third pair.
  w.Tap(2, 2);
  w.Tap(3, 2);
  EXPECT_EQ(b.nScore, 40) << "the bar was still empty";
  EXPECT_EQ(w.ui()->txtComboCount->text, "*2");
  // The bar, full after the second pair, runs down over 3 s; 89 frames later it stands at 0.505.
  w.Frame(88);
  w.Tap(2, 3);
  w.Tap(3, 3);
  EXPECT_EQ(b.nScore, 40 + 60);
  EXPECT_EQ(b.nComboCount, 3);
  EXPECT_EQ(w.ui()->txtComboCount->text, "*3");
}

TEST(Scoring, TheComboEndsWhenTheBarRunsOut) {
  GameWorld w = GameWorld::WithRecord(Rows(3));
  w.PlayUntilStarted();
  game::Board& b = *w.board();
  w.Tap(2, 1);
  w.Tap(3, 1);
  w.Tap(2, 2);
  w.Tap(3, 2);
  // A full bar lasts 3 s, or 180 frames: after 178 the combo still stands, and 3 more pass the
  // end.
  w.Frame(178);
  EXPECT_EQ(b.nComboCount, 2);
  w.Frame(3);
  EXPECT_EQ(b.nComboCount, 0);
  EXPECT_EQ(w.ui()->txtComboCount->text, "*0");
  w.Tap(2, 3);
  w.Tap(3, 3);
  EXPECT_EQ(b.nScore, 60) << "a new combo starts at 20";
}

TEST(Scoring, AWrongPairEndsOnlyAnExpiredCombo) {
  GameWorld w = GameWorld::WithRecord(Rows(3, {Cell(8, 2, 30), Cell(9, 2, 31)}));
  w.PlayUntilStarted();
  game::Board& b = *w.board();
  w.Tap(2, 1);
  w.Tap(3, 1);
  EXPECT_EQ(b.nComboCount, 1);
  // Ids 30 and 31 never match. After a single pair the bar is still empty, so this mistake ends
  // the combo; after the two pairs below it is full, and the same mistake leaves the count at 2.
  w.Tap(8, 2);
  w.Tap(9, 2);
  EXPECT_EQ(b.nComboCount, 0) << "the bar stood at 0";
  w.Tap(2, 2);
  w.Tap(3, 2);
  w.Tap(2, 3);
  w.Tap(3, 3);
  EXPECT_EQ(b.nComboCount, 2);
  w.Tap(8, 2);
  w.Tap(9, 2);
  EXPECT_EQ(b.nComboCount, 2) << "the bar is still running";
}

TEST(Removal, TheClearSoundFollowsTheComboCount) {
  GameWorld w = GameWorld::WithRecord(Rows(10));
  w.PlayUntilStarted();
  for (int i = 0; i < 10; ++i) {
    w.Tap(2, 1 + i);
    w.Tap(3, 1 + i);
    // Longer than the 0.2 s of a removal, so each clear sound has played before the next pair, and
    // far below the 3 s of a full bar, so the combo goes on.
    w.Step(0.25f);
  }
  // Combos 1 to 8 play variants 0 to 7, one less than the count; from the ninth on the variant
  // stays at 6.
  EXPECT_EQ(ClearVariants(w), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 6, 6}));
}

TEST(Removal, TheLastPairWinsAndTheWinSequenceStartsAfterEightTenths) {
  GameWorld w = GameWorld::WithRecord(Rows(1, {Cell(8, 8, 98)}));
  w.PlayUntilStarted();
  LogCapture log;
  w.Tap(2, 1);
  w.Tap(3, 1);
  EXPECT_NE(w.board()->_GameType, game::GameType::Win);
  // The win is declared when the last pair's objects are removed, not at the tap, and the stone is
  // not part of nBlockCount. The dialog then follows 0.8 s later: absent at 0.98 s, present at
  // 1.02 s.
  w.Step(0.2f);
  EXPECT_EQ(w.board()->_GameType, game::GameType::Win) << "a stone never keeps a level from being won";
  EXPECT_EQ(w.board()->nBlockCount, 0);
  w.Step(0.78f);
  EXPECT_FALSE(log.Contains("ShowWinDlg"));
  w.Step(0.04f);
  EXPECT_TRUE(log.Contains("ShowWinDlg"));
}

TEST(Removal, AShapeCardPairMergesBeforeItLeaves) {
  // Keys 203 at (3,4) and (6,6); another pair keeps the level going.
  GameWorld w = GameWorld::WithRecord(
      Record({Cell(3, 4, 0, 0, 3), Cell(6, 6, 0, 0, 3), Cell(2, 10, 9), Cell(3, 10, 9)}));
  w.PlayUntilStarted();
  game::Board& b = *w.board();
  game::Block* a = w.TileAt(3, 4);
  game::Block* c = w.TileAt(6, 6);
  // Both cards are lifted by their selected look when they start to fly.
  const eng::Vec3 centre =
      (a->transform().position() + c->transform().position()) * 0.5f + eng::Vec3(-0.06f, 0.08f, 0);
  w.ClearSounds();
  w.Tap(3, 4);
  w.Tap(6, 6);
  ASSERT_FALSE(w.TileAt(3, 4));
  w.Step(0.21f);
  EXPECT_EQ(b._GameType, game::GameType::Pause) << "no new pair while the cards merge";
  EXPECT_EQ(a->FrontRenderer()->sortingOrder, 4800) << "the card further right is in front";
  EXPECT_EQ(c->FrontRenderer()->sortingOrder, 5100);
  EXPECT_TRUE(ClearVariants(w).empty());
  EXPECT_EQ(CountNamed("blockClearTemplate"), 0);
  w.Step(0.62f);
  // They end side by side, each half a tile width from the middle, and the card that was further
  // left stays on the left.
  EXPECT_NEAR(a->transform().position().x, centre.x - b.tile_width * 0.5f, 1e-4);
  EXPECT_NEAR(c->transform().position().x, centre.x + b.tile_width * 0.5f, 1e-4);
  EXPECT_NEAR(a->transform().position().y, centre.y, 1e-4);
  EXPECT_EQ(CountNamed("heChengActionTemplate"), 1);
  EXPECT_EQ(b.nBlockCount, 4);
  // Unlike a plain pair, whose tiles are counted off after 0.2 s, this one is counted until the
  // effect has run: still 4 at 2.03 s, 2 at 2.13 s. Only then does the board return from Pause to
  // Start.
  w.Step(1.2f);
  EXPECT_EQ(b.nBlockCount, 4) << "the effect runs first";
  w.Step(0.1f);
  EXPECT_EQ(b.nBlockCount, 2);
  EXPECT_EQ(b._GameType, game::GameType::Start);
  // One more frame, as the objects go after the count has changed.
  w.Frame();
  EXPECT_FALSE(w.TileObjectAt(3, 4));
  EXPECT_FALSE(w.TileObjectAt(6, 6));
}

TEST(Removal, WhenTheLastPairIsAShapeCardPairTheWinWaitsForTheMerge) {
  GameWorld w = GameWorld::WithRecord(Record({Cell(3, 4, 0, 0, 4), Cell(6, 4, 0, 0, 4)}));
  w.PlayUntilStarted();
  LogCapture log;
  w.Tap(3, 4);
  w.Tap(6, 4);
  // The last pair is counted off at the end of the merge, so the win falls between 1.9 and 2.1 s
  // and not at 0.2 s as with plain tiles.
  w.Step(1.9f);
  EXPECT_NE(w.board()->_GameType, game::GameType::Win);
  w.Step(0.2f);
  EXPECT_EQ(w.board()->_GameType, game::GameType::Win);
  w.Step(0.9f);
  EXPECT_TRUE(log.Contains("ShowWinDlg"));
}

TEST(Removal, AfterTheRemovalTilesSlideAlongTheMovingPaths) {
  // Direction 1: tiles fall towards row 1 within the cells that started with a tile.
  GameWorld w = GameWorld::WithRecord(
      Record({Cell(5, 2, 7), Cell(5, 3, 8), Cell(5, 4, 9), Cell(7, 2, 7), Cell(9, 9, 8), Cell(9, 10, 9)}, 60,
             0, "1"));
  w.PlayUntilStarted();
  game::Block* eight = w.TileAt(5, 3);
  game::Block* nine = w.TileAt(5, 4);
  w.Tap(5, 2);
  w.Tap(7, 2);
  // Just past the removal, the slide has begun. In column 5 the 8 goes from row 3 to 2 and the 9
  // from 4 to 3, which leaves row 4 empty. The tiles in column 9 stay, because no cell below them
  // started with a tile.
  w.Step(0.21f);
  EXPECT_EQ(w.TileAt(5, 2), eight) << "the grid takes the slide at its start";
  EXPECT_EQ(w.TileAt(5, 3), nine);
  EXPECT_FALSE(w.TileAt(5, 4));
  // Both tiles are still moving though the grid already holds them at their new cells;
  // nMoveActionCount counts them until they arrive.
  EXPECT_TRUE(eight->IsAction() && nine->IsAction());
  EXPECT_EQ(w.board()->nMoveActionCount, 2);
  w.Step(0.12f);
  EXPECT_FALSE(eight->IsAction());
  EXPECT_EQ(eight->transform().position(), w.board()->GetPoints(5, 2));
  EXPECT_EQ(nine->transform().position(), w.board()->GetPoints(5, 3));
  EXPECT_EQ(w.board()->nMovePathIndex, 0) << "settled, and back to the first path";
  w.Tap(5, 2);
  w.Tap(9, 9);
  EXPECT_FALSE(w.TileAt(5, 2)) << "a slid tile is tapped at its new cell";
}

TEST(Tutorial, OnlyTheMarkedCellsAreTakenUntilThreePairsAreMatched) {
  // Listed in the order the tutorial asks for them, two by two: (5,7) with (6,7), (4,6) with
  // (7,6), (4,5) with (5,4). All eight tiles carry the same id, so a refused tap is due to the
  // tutorial and not to the pictures.
  const int cells[8][2] = {{5, 7}, {6, 7}, {4, 6}, {7, 6}, {4, 5}, {5, 4}, {7, 5}, {6, 4}};
  std::vector<std::string> rec;
  for (const auto& c : cells) rec.push_back(Cell(c[0], c[1], 1));
  GameWorld w = GameWorld::WithRecord(Record(rec, 60, 3), {.level = 1});
  w.PlayUntilStarted();
  game::Board& b = *w.board();
  ASSERT_TRUE(b.blTutorial);
  EXPECT_TRUE(b.objTutorial->activeSelf());
  EXPECT_NEAR(b.objTutorialBlock->transform().position().x, b.GetPoints(5, 7).x - 0.03f, 1e-5);
  w.ClearSounds();
  w.Tap(6, 7);
  EXPECT_FALSE(b.currentBlock) << "not the marked cell";
  EXPECT_EQ(w.Sounds().size(), 1u) << "the click still sounds";
  w.Tap(5, 7);
  EXPECT_EQ(b.currentBlock.Get(), w.TileAt(5, 7));
  // After the first tile the hand moves on to the partner, which is now the only cell accepted.
  EXPECT_NEAR(b.objHand->transform().position().x, b.GetPoints(6, 7).x - 0.02f, 1e-5);
  w.ClearSounds();
  w.Tap(4, 6);
  EXPECT_TRUE(w.Sounds().empty()) << "a wrong second tap is silent";
  w.Tap(6, 7);
  EXPECT_FALSE(w.TileAt(5, 7));
  EXPECT_FALSE(b.objTutorial->activeSelf());
  w.Tap(4, 6);
  EXPECT_FALSE(b.currentBlock) << "taps wait while the marker is hidden";
  // The marker comes back for the next pair within 1.2 s of a match, and until then even the right
  // cell is refused.
  w.Step(1.2f);
  EXPECT_TRUE(b.objTutorial->activeSelf());
  // Steps 2 and 4 are the first cells of the second and third pair; step + 1 is the partner.
  for (int step : {2, 4}) {
    w.Tap(cells[step][0], cells[step][1]);
    w.Tap(cells[step + 1][0], cells[step + 1][1]);
    w.Step(1.25f);
  }
  EXPECT_FALSE(b.blTutorial) << "the fourth pair is the player's own";
  EXPECT_FALSE(b.objTutorial->activeSelf());
  // Tapped against the order of the list, which the tutorial would have refused.
  w.Tap(6, 4);
  w.Tap(7, 5);
  EXPECT_FALSE(w.TileAt(6, 4));
}
