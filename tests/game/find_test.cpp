// The find prop while a matched pair is still on its way out: it marks a pair the player can
// still take, or reports that it was not used.

#include <gtest/gtest.h>

#include "support/GameWorld.h"
#include "support/LevelText.h"

using leveltext::Cell;
using leveltext::Record;

TEST(Find, DuringARemovalItCountsAgainAndMarksAPairStillOnTheBoard) {
  // The hint pair of the reveal's count is (2, 2)-(3, 2), the first in scan order.
  GameWorld w = GameWorld::WithRecord(Record({Cell(2, 2, 7), Cell(3, 2, 7), Cell(8, 8, 8), Cell(8, 10, 8)}));
  w.PlayUntilStarted();
  game::Board& b = *w.board();
  ASSERT_EQ(b.computerMatch->GetCanLinkBlock().size(), 2u);
  ASSERT_EQ(b.computerMatch->GetCanLinkBlock()[1].Get(), w.TileAt(2, 2));
  w.Tap(2, 2);
  w.Tap(3, 2);
  ASSERT_TRUE(w.TileObjectAt(2, 2)) << "the matched pair is still on its way out";
  EXPECT_TRUE(b.onFind());
  ASSERT_EQ(b.lsHintBlock.size(), 2u);
  for (const auto& t : b.lsHintBlock) {
    EXPECT_EQ(t->nBlockId, 8) << "the pair still on the board";
    EXPECT_TRUE(t->objSel);
  }
}

TEST(Find, WithNoPairLeftToShowThePropIsNotUsed) {
  // The last linkable pair is matched; the 9s are walled in by stones.
  GameWorld w =
      GameWorld::WithRecord(Record({Cell(2, 2, 7), Cell(3, 2, 7), Cell(6, 6, 9), Cell(5, 6, 98),
                                    Cell(7, 6, 98), Cell(6, 5, 98), Cell(6, 7, 98), Cell(10, 10, 9)}));
  w.PlayUntilStarted();
  game::Board& b = *w.board();
  w.Tap(2, 2);
  w.Tap(3, 2);
  EXPECT_FALSE(b.onFind()) << "nothing marked, nothing spent";
  EXPECT_TRUE(b.lsHintBlock.empty());
  EXPECT_FALSE(w.TileObjectAt(2, 2) && w.TileObjectAt(2, 2)->GetComponent<game::Block>()->objSel);
}
