// The shuffle of the normal tiles' faces, the find and shuffle props on the board, and the idle
// hint of the early levels; and the rule that no shuffle leaves the player without a move: a
// re-deal always has one when one is possible, and a board no re-deal can save starts the level
// again for free.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "dialogs/DlgManage.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "support/GameWorld.h"
#include "support/LevelText.h"
#include "support/LogCapture.h"
#include "support/TestDialog.h"

using game::eAudioType;
using game::GameType;
using leveltext::Cell;
using leveltext::Record;

namespace {

// Builds small boards from level text, plays them by frames and taps, and checks what shuffling,
// finding and hinting do to the tiles. The shuffle tests compare the board before and after, by
// cell and by the sorted pictures, and count sounds to tell whether a shuffle ran. The find and
// hint tests read the list of marked tiles, and one also reads the items drawn in the last frame.
// The rule tests use stones or ice to fix which tiles can ever link, so the outcome is known
// whatever the random order. Most tests must first play until the game has started, because the
// props are refused before that.
int CountSound(const GameWorld& w, eAudioType type) {
  int n = 0;
  for (const auto& s : w.Sounds())
    if (s.type == type) ++n;
  return n;
}

// The picture and the type are copied because a shuffle changes the block in place; read through
// the pointer later, the old and the new picture would be the same. The pointer itself shows
// whether the same tile still stands in the cell.
struct Seen {
  const game::Block* block;
  int id;
  game::BlockType type;
};

// Every tile on the board by cell.
std::map<std::pair<int, int>, Seen> Board(const GameWorld& w) {
  // Empty cells get no entry, so two boards of equal size that share every key have tiles in the
  // same cells.
  std::map<std::pair<int, int>, Seen> out;
  for (int x = 0; x < game::kHeng; ++x)
    for (int y = 0; y < game::kShu; ++y)
      if (const game::Block* b = w.TileAt(x, y)) out[{x, y}] = {b, b->nBlockId, b->blockType};
  return out;
}

std::vector<int> NormalIds(const GameWorld& w) {
  std::vector<int> ids;
  for (const auto& [cell, seen] : Board(w))
    if (seen.type == game::BlockType::Normal) ids.push_back(seen.id);
  // Sorted, with duplicates kept, so two lists are equal when the same pictures are there,
  // wherever they lie.
  std::sort(ids.begin(), ids.end());
  return ids;
}

// Four stones around grid cell (x, y).
std::vector<std::string> Walled(int x, int y, int id) {
  // With each side blocked no path can leave the tile, so it cannot link even when its partner is
  // on the board.
  return {Cell(x, y, id), Cell(x - 1, y, 98), Cell(x + 1, y, 98), Cell(x, y - 1, 98), Cell(x, y + 1, 98)};
}

// Two neighbours at (2, 2) and (3, 2) that link, and two tiles walled in by stones that never
// can; the pictures are dealt so that no equal pair can link at the start.
std::string OnePossiblePair() {
  // The four pictures are 5, 6, 5, 6. Only an order that gives these two neighbours the same
  // picture makes a move.
  std::vector<std::string> cells = {Cell(2, 2, 5), Cell(3, 2, 6)};
  for (const auto& c : Walled(6, 6, 5)) cells.push_back(c);
  for (const auto& c : Walled(9, 9, 6)) cells.push_back(c);
  return Record(cells, 60);
}

}  // namespace

TEST(Shuffle, ReDealsOnlyTheNormalTilesFacesAndMovesNoTile) {
  GameWorld w = GameWorld::WithRecord(Record({
      Cell(2, 1, 10), Cell(3, 1, 10), Cell(2, 2, 11), Cell(3, 2, 11), Cell(2, 3, 12), Cell(3, 3, 12),
      Cell(5, 5, 13, 9), Cell(6, 5, 13),             // a frozen normal tile and its partner
      Cell(8, 2, 14, 2), Cell(9, 2, 14),             // a face-down card and its partner
      Cell(8, 5, 0, 0, 501), Cell(8, 6, 0, 0, 502),  // number cards
      Cell(10, 8, 0, 0, 3), Cell(10, 10, 0, 0, 3),   // shape cards
      Cell(5, 10, 103), Cell(6, 10, 98)              // a shape stone and a stone
  }));
  w.PlayUntilStarted();
  game::Board& b = *w.board();
  EXPECT_TRUE(w.TileAt(8, 5)->blTouch) << "the reveal opens the first number card";
  EXPECT_FALSE(w.TileAt(8, 6)->blTouch);
  const auto before = Board(w);
  const std::vector<int> normal = NormalIds(w);
  w.ClearSounds();
  const float left = b.flMaxTime;

  ASSERT_TRUE(b.onShuffle());
  EXPECT_EQ(b._GameType, GameType::Pause) << "from the hide step on";
  EXPECT_EQ(CountSound(w, eAudioType::SOUND_PROP_RESET), 1);
  EXPECT_FALSE(b.onShuffle()) << "one shuffle at a time";
  EXPECT_EQ(b.ShuffleCount(), 1);
  w.Tap(2, 1);
  EXPECT_FALSE(b.currentBlock) << "taps are ignored during the shuffle";
  for (int i = 0; i < 200 && b._GameType != GameType::Start; ++i) w.Frame();
  ASSERT_EQ(b._GameType, GameType::Start);
  EXPECT_EQ(b.flMaxTime, left) << "the clock waited for the whole shuffle";

  const auto after = Board(w);
  ASSERT_EQ(after.size(), before.size());
  for (const auto& [cell, seen] : before) {
    ASSERT_TRUE(after.count(cell)) << cell.first << "x" << cell.second;
    EXPECT_EQ(after.at(cell).block, seen.block) << "no tile changes its cell";
    if (seen.type != game::BlockType::Normal) {
      EXPECT_EQ(after.at(cell).id, seen.id) << "kept: " << seen.id;
    }
  }
  EXPECT_EQ(NormalIds(w), normal) << "the same pictures, dealt again";
  EXPECT_GT(b.computerMatch->CountLink(), 0);
  w.Frame();
  EXPECT_LT(b.flMaxTime, left) << "and runs again";
}

TEST(Shuffle, TheShufflePropNeedsARunningGame) {
  GameWorld w = GameWorld::WithRecord(Record({Cell(2, 2, 7), Cell(3, 2, 7), Cell(2, 3, 8), Cell(3, 3, 8)}));
  game::Board& b = *w.board();
  EXPECT_FALSE(b.onShuffle()) << "during the countdown";
  w.PlayUntilStarted();
  ASSERT_TRUE(b.OnPause());
  EXPECT_FALSE(b.onShuffle()) << "while paused";
  b.OnResume();
  for (GameType decided : {GameType::Win, GameType::GameOver}) {
    b._GameType = decided;
    EXPECT_FALSE(b.onShuffle());
    w.ClearSounds();
    const int id = w.TileAt(2, 2)->nBlockId;
    b.StartCoroutine(b.ShuffleAll());
    w.Step(2);
    EXPECT_EQ(b._GameType, decided) << "a shuffle after the game is decided does nothing";
    EXPECT_EQ(CountSound(w, eAudioType::SOUND_PROP_RESET), 0);
    EXPECT_EQ(w.TileAt(2, 2)->nBlockId, id);
  }
  EXPECT_EQ(b.ShuffleCount(), 0) << "a shuffle refused or ended at once is not counted";
}

TEST(Find, MarksTheLinkablePairOnceAndRefusesWhileItShows) {
  GameWorld w = GameWorld::WithRecord(Record({Cell(2, 2, 7), Cell(3, 2, 7), Cell(6, 6, 8), Cell(6, 8, 8)}));
  w.PlayUntilStarted();
  game::Board& b = *w.board();
  ASSERT_TRUE(b.onFind());
  ASSERT_EQ(b.lsHintBlock.size(), 2u);
  EXPECT_EQ(b.lsHintBlock[0].Get(), w.TileAt(3, 2)) << "the partner first";
  EXPECT_EQ(b.lsHintBlock[1].Get(), w.TileAt(2, 2));
  for (const auto& t : b.lsHintBlock) EXPECT_TRUE(t->objSel);
  EXPECT_FALSE(b.onFind()) << "the prop is not used while the marks show";
  EXPECT_EQ(b.lsHintBlock.size(), 2u);
  // The tapped tile is not one of the marked pair; any tile will do to clear the marks.
  w.Tap(6, 6);
  EXPECT_TRUE(b.lsHintBlock.empty()) << "a tap takes the marks off";
  EXPECT_TRUE(b.onFind());
}

TEST(Find, TurnsASelectedCardFaceDownBeforeMarkingThePair) {
  GameWorld w =
      GameWorld::WithRecord(Record({Cell(2, 2, 9, 2), Cell(2, 5, 9), Cell(6, 6, 8), Cell(7, 6, 8)}));
  w.PlayUntilStarted();
  game::Board& b = *w.board();
  game::Block* card = w.TileAt(2, 2);
  ASSERT_EQ(card->blockType, game::BlockType::Card);
  w.Tap(2, 2);
  w.Step(0.2f);
  // Without a selected card the checks after onFind would hold anyway and prove nothing.
  ASSERT_EQ(b.currentBlock.Get(), card);
  ASSERT_TRUE(b.onFind());
  EXPECT_FALSE(b.currentBlock);
  EXPECT_FALSE(card->isShowCard);
  EXPECT_FALSE(card->transSelect->activeSelf());
  EXPECT_EQ(b.lsHintBlock.size(), 2u);
}

// Chapters count from 0 here and levels from 1, so chapter 0 is the first; the names in the
// messages add one to the chapter. The cases with chapter 1 repeat levels that do hint in the
// first chapter, which shows that the level alone does not decide.
TEST(IdleHint, EightSecondsWithoutATapMarkAPairOnFirstChapterLevelsTwoToSeven) {
  struct Case {
    int chapter, level;
    bool hint;
  };
  for (const Case c : {Case{0, 2, true}, Case{0, 4, true}, Case{0, 7, true}, Case{0, 8, false},
                       Case{1, 4, false}, Case{1, 2, false}}) {
    GameWorld w = GameWorld::WithRecord(Record({Cell(2, 2, 7), Cell(3, 2, 7), Cell(6, 6, 8), Cell(6, 8, 8)}),
                                        {.chapter = c.chapter, .level = c.level});
    w.PlayUntilStarted();
    game::Board& b = *w.board();
    const std::string name = std::to_string(c.chapter + 1) + "-" + std::to_string(c.level);
    // Level 7 of the first chapter opens its help page, which pauses the board until closed.
    if (auto* dlg = game::DlgManage::Instance()) dlg->ShowDlg(game::DlgType::HELPINGAME, false, false, true);
    // 7.9 s and then 0.2 s more put the two checks on either side of the eight seconds.
    w.Step(7.9f);
    EXPECT_TRUE(b.lsHintBlock.empty()) << name;
    w.Step(0.2f);
    EXPECT_EQ(b.lsHintBlock.size(), c.hint ? 2u : 0u) << name;
    if (!c.hint) continue;

    // Long enough for two more waits of eight seconds, so a hint that repeated without a tap would
    // have had its chance.
    w.Step(20);
    EXPECT_EQ(b.lsHintBlock.size(), 2u) << name << ": once between two taps";
    w.Tap(6, 6);
    EXPECT_TRUE(b.lsHintBlock.empty());
    w.Step(7.9f);
    EXPECT_TRUE(b.lsHintBlock.empty()) << name << ": the tap restarted the wait";
    w.Step(0.2f);
    EXPECT_EQ(b.lsHintBlock.size(), 2u) << name;
  }
}

// The idle hint as the player sees it: the two marks are drawn over the hinted tiles' faces, a
// tap takes them off the screen, and the next hint shows the very same marks again (each tile
// makes its mark once, so a hint in the middle of play makes no objects).
TEST(IdleHint, TheMarksAreDrawnOverThePairLeaveWithATapAndComeBackTheSame) {
  GameWorld w = GameWorld::WithRecord(Record({Cell(2, 2, 7), Cell(3, 2, 7), Cell(6, 6, 8), Cell(6, 8, 8)}),
                                      {.level = 2});
  w.PlayUntilStarted();
  game::Board& b = *w.board();
  // Reads what the last frame drew, not the state of the tiles, so a mark that exists but is
  // hidden or never reaches the screen does not count. The ids tell which renderer each item came
  // from.
  const auto drawnMarks = [&w] {
    std::vector<eng::ObjectId> out;
    for (const eng::DrawItem& item : w.renderer().Last().items)
      if (item.label.find("Board/hint") != std::string::npos) out.push_back(item.source);
    return out;
  };
  // Gives null for a tile that is gone or has no mark, which the check after the call reports
  // before the mark is used.
  const auto markOf = [](const eng::Ref<game::Block>& t) {
    return t && t->objSel ? t->objSel->GetComponent<eng::SpriteRenderer>() : nullptr;
  };
  w.Step(7.9f);
  EXPECT_TRUE(drawnMarks().empty()) << "no mark before the eight seconds";
  w.Step(0.2f);
  ASSERT_EQ(b.lsHintBlock.size(), 2u);
  std::vector<eng::ObjectId> first;
  for (const eng::Ref<game::Block>& t : b.lsHintBlock) {
    const eng::SpriteRenderer* mark = markOf(t);
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->sortingLayerName, "UI");
    EXPECT_GT(mark->sortingOrder, t->FrontRenderer()->sortingOrder) << "over the face";
    // Kept to compare with the next hint: equal ids there mean the same objects were shown again,
    // not new ones made.
    first.push_back(mark->Id());
  }
  // The drawing order need not follow the order of the hint list, so the order is ignored. The
  // sizes are compared first because this form of is_permutation reads as many elements from b as
  // a has.
  const auto sameIds = [](const std::vector<eng::ObjectId>& a, const std::vector<eng::ObjectId>& b) {
    return a.size() == b.size() && std::is_permutation(a.begin(), a.end(), b.begin());
  };
  EXPECT_TRUE(sameIds(drawnMarks(), first)) << "both marks and nothing else are drawn";

  w.Tap(6, 6);
  // The list of drawn items changes only with a new frame.
  w.Frame();
  EXPECT_TRUE(drawnMarks().empty()) << "the tap takes the marks off";
  w.Step(8.1f);
  ASSERT_EQ(b.lsHintBlock.size(), 2u) << "the next hint";
  EXPECT_TRUE(sameIds(drawnMarks(), first)) << "the same marks show again";
}

TEST(ShuffleRule, ABoardDealtWithoutAMoveIsShuffledIntoOneBeforeTheClockRuns) {
  // Random orders differ by seed. Only some orders of the four pictures make the neighbours equal,
  // so one seed could pass by luck.
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    GameWorld w = GameWorld::WithRecord(OnePossiblePair(), {.seed = seed});
    game::Board& b = *w.board();
    for (int i = 0; i < 600 && b._GameType != GameType::Start; ++i) {
      w.Frame();
      // The bar falls below 1 only once time is running, so the loop also ends there; the checks
      // after it then show whether the game had started and whether a second was lost.
      if (b.timeProgressBar->GetValue() < 1) break;
    }
    ASSERT_EQ(b._GameType, GameType::Start) << "seed " << seed;
    EXPECT_EQ(b.flMaxTime, 60) << "seed " << seed << ": no second ran during the shuffle";
    EXPECT_EQ(CountSound(w, eAudioType::SOUND_PROP_RESET), 1)
        << "seed " << seed << ": one shuffle was enough";
    // The walled tiles can never link, so the only move there can be is this pair with equal
    // pictures.
    EXPECT_EQ(w.TileAt(2, 2)->nBlockId, w.TileAt(3, 2)->nBlockId) << "seed " << seed;
    w.Step(1);
    EXPECT_LT(b.flMaxTime, 60) << "seed " << seed;
  }
}

TEST(ShuffleRule, ABoardNoReDealCanSaveSaysSoAndStartsTheLevelAgainForFree) {
  struct Case {
    std::string name;
    std::string level;  // the pair at (2, 2) and (3, 2), when there is one, goes first
    bool pairFirst;
  };
  std::vector<std::string> walled = {Cell(2, 2, 5), Cell(3, 2, 5)};
  for (const auto& c : Walled(6, 6, 7)) walled.push_back(c);
  for (const auto& c : Walled(9, 9, 7)) walled.push_back(c);
  std::vector<std::string> deadAtStart(walled.begin() + 2, walled.end());
  const std::vector<Case> cases = {
      {"walled in by stones", Record(walled, 60), true},
      {"all frozen", Record({Cell(2, 2, 5), Cell(3, 2, 5), Cell(6, 6, 7, 9), Cell(7, 6, 7, 9)}, 60), true},
      {"dealt without a move", Record(deadAtStart, 60), false},
  };
  for (const Case& c : cases) {
    GameWorld w = GameWorld::WithRecord(c.level);
    RecordingDialog* over = AddTestDialog(game::DlgType::GAMEOVER);
    game::DataManage& record = *game::DataManage::Instance();
    const int lives = record.GetLifeCount();
    LogCapture log;
    const eng::Ref<game::Board> first = w.board();
    if (c.pairFirst) {
      w.PlayUntilStarted();
      w.ClearSounds();
      w.Tap(2, 2);
      w.Tap(3, 2);
    }
    for (int i = 0; i < 600 && !first->IsEndingNoMoreMoves(); ++i) w.Frame();
    ASSERT_TRUE(first->IsEndingNoMoreMoves()) << c.name;
    w.Frame();
    EXPECT_TRUE(log.Contains("no re-deal of the faces can make a move; the level starts again")) << c.name;
    eng::GameObject* message = w.ui()->gameObject()->Find("objNoMoreMoves");
    ASSERT_TRUE(message && message->activeInHierarchy()) << c.name;
    const eng::GameObject* words = message->Find("obj/title/txtTitle");
    ASSERT_TRUE(words) << c.name;
    EXPECT_EQ(words->GetComponent<eng::Text>()->text, "No more moves") << c.name;
    EXPECT_NE(first->_GameType, GameType::GameOver) << c.name;
    EXPECT_FALSE(first->onShuffle()) << c.name << ": no prop while the message shows";
    EXPECT_FALSE(first->onFind()) << c.name;
    const float left = first->flMaxTime;
    w.Step(2);
    EXPECT_EQ(first->flMaxTime, left) << c.name << ": the clock stands still";
    EXPECT_EQ(CountSound(w, eAudioType::SOUND_LOSE), 0) << c.name;
    EXPECT_EQ(CountSound(w, eAudioType::SOUND_PROP_RESET), 0) << c.name << ": no shuffle is started";
    EXPECT_FALSE(over->Opened()) << c.name << ": no game over";
    w.Step(1);
    EXPECT_FALSE(first) << c.name << ": the scene was loaded again";
    ASSERT_TRUE(w.board() && w.board()->IsLaidOut()) << c.name;
    EXPECT_EQ(w.board()->nCurrentLevel, 2) << c.name << ": the same level";
    EXPECT_EQ(w.board()->flMaxTime, 60) << c.name << ": with its whole clock";
    EXPECT_EQ(record.GetLifeCount(), lives) << c.name << ": no life is taken";
  }
}

// The last pairs tapped one right after another: while a matched pair is still on its way out,
// the board left behind it has no move, but the level is being won, not dead.
TEST(ShuffleRule, TheLastPairsTappedBackToBackWinTheLevel) {
  struct Case {
    std::string name;
    std::vector<std::vector<int>> pairs;  // x1, y1, x2, y2 in grid cells, tapped in this order
    int framesBetween;
  };
  const std::vector<Case> cases = {
      {"three pairs in one frame each", {{2, 2, 3, 2}, {2, 4, 3, 4}, {2, 6, 3, 6}}, 0},
      {"three pairs a frame apart", {{2, 2, 3, 2}, {2, 4, 3, 4}, {2, 6, 3, 6}}, 1},
      {"two pairs back to back", {{2, 2, 3, 2}, {2, 4, 3, 4}}, 0},
  };
  for (const Case& c : cases) {
    std::vector<std::string> cells = {Cell(8, 8, 98)};
    int picture = 5;
    for (const auto& p : c.pairs) {
      cells.push_back(Cell(p[0], p[1], picture));
      cells.push_back(Cell(p[2], p[3], picture));
      ++picture;
    }
    GameWorld w = GameWorld::WithRecord(Record(cells, 60));
    RecordingDialog* win = AddTestDialog(game::DlgType::WIN);
    w.PlayUntilStarted();
    const eng::Ref<game::Board> board = w.board();
    for (const auto& p : c.pairs) {
      w.Tap(p[0], p[1]);
      w.Tap(p[2], p[3]);
      for (int i = 0; i < c.framesBetween; ++i) w.Frame();
    }
    w.Step(4);
    ASSERT_TRUE(board) << c.name << ": the level was started again instead of won";
    EXPECT_FALSE(board->IsEndingNoMoreMoves()) << c.name;
    EXPECT_EQ(board->_GameType, GameType::Win) << c.name;
    EXPECT_TRUE(win->Opened()) << c.name;
  }
}

TEST(ShuffleRule, WhenRandomOrdersFailAMoveIsBuiltFromAPairAPathCanJoin) {
  struct Case {
    std::string name;
    std::string level;
    // For the first level the tiles come as (2, 2), (3, 2), (6, 6), (9, 9), so 5, 6, 5, 6 leaves
    // the neighbours unequal. In the second the card at (2, 2) is not re-dealt and the list starts
    // at (3, 2): 9 there does not match the card's 8.
    std::vector<int> noMove;  // an order of the re-dealt pictures (scan order) without a move
    size_t moved;             // the re-dealt tile the built order must give a linking picture
    // -1 where either picture will do, as long as both neighbours get the same one.
    int id;                   // that picture
  };
  std::vector<std::string> card = {Cell(2, 2, 8, 2), Cell(3, 2, 9)};  // a card beside a normal tile
  for (const auto& c : Walled(6, 6, 8)) card.push_back(c);
  for (const auto& c : Walled(9, 9, 9)) card.push_back(c);
  const std::vector<Case> cases = {
      {"two re-dealt neighbours", OnePossiblePair(), {5, 6, 5, 6}, 0, -1},
      {"a re-dealt tile beside a card", Record(card, 60), {9, 8, 9}, 0, 8},
  };
  for (const Case& c : cases) {
    GameWorld w = GameWorld::WithRecord(c.level);
    w.PlayUntilStarted();
    game::Board& b = *w.board();
    const std::vector<eng::Ref<game::Block>> tiles = b.GetShuffleBlock();
    ASSERT_EQ(tiles.size(), c.noMove.size()) << c.name;
    // The first level was already shuffled before the start, so these faces need not be in the
    // order the level text gives.
    std::vector<int> faces;
    for (const auto& t : tiles) faces.push_back(t->nBlockId);

    std::vector<int> order = c.noMove;
    // The order is changed in place. From 9, 8, 9 the first tile must get the 8, which leaves 8,
    // 9, 9.
    ASSERT_TRUE(b.DealWithMove(tiles, order, 0)) << c.name;
    // Sorted copies, because the checks below still need the positions in order.
    std::vector<int> sorted = order, given = c.noMove;
    std::sort(sorted.begin(), sorted.end());
    std::sort(given.begin(), given.end());
    EXPECT_EQ(sorted, given) << c.name << ": the same pictures";
    if (c.id < 0) {
      EXPECT_EQ(order[0], order[1]) << c.name << ": the neighbours share a picture";
    } else {
      EXPECT_EQ(order[c.moved], c.id) << c.name;
    }
    for (size_t k = 0; k < tiles.size(); ++k)
      EXPECT_EQ(tiles[k]->nBlockId, faces[k]) << c.name << ": trying orders changes no tile";
  }
}
