#pragma once
// The link search over one board: can two equal tiles be joined by at most three straight
// segments through empty cells, and how many such pairs are there now? See the essay at the top
// of ComputerMatch.cpp.

#include <array>
#include <vector>

#include "grid/Grid.h"
#include "grid/Point.h"
#include "engine/scene/Object.h"

namespace game {

class Block;
class Board;

class ComputerMatch {
 public:
  explicit ComputerMatch(Board* board);

  Board* board;                              // the board searched; it owns this search
  std::vector<Point> lsPoint;                // the path of the last successful TestLink
  std::vector<eng::Ref<Block>> lsHintBlock;  // the first linkable pair of the last CountLink

  // On true, lsPoint holds the path from blockQ's cell to blockH's cell; on false it is empty.
  bool TestLink(const Block* blockQ, const Block* blockH);
  // Is the straight segment between two cells clear (the end cells are not examined)?
  bool TestLinkD(Point ptQ, Point ptH);
  // The empty cells reachable from a cell in a straight line: first increasing, then
  // decreasing. The list is cleared and refilled (the search reuses its lists).
  void LinkExtendX(Point pt, std::vector<Point>& out);
  void LinkExtendY(Point pt, std::vector<Point>& out);
  // Clears the list and fills it with the touchable, uncovered tiles of id nValue, scan order.
  void GetSameIdBlock(int nValue, std::vector<Block*>& lsBlock) const;
  // The number of linkable pairs; also sets lsHintBlock.
  int CountLink();

  const std::vector<Point>& GetCanLinkPoint() const { return lsPoint; }
  const std::vector<eng::Ref<Block>>& GetCanLinkBlock() const { return lsHintBlock; }

 private:
  void Snapshot();
  bool Empty(int x, int y) const { return !occupied_[static_cast<size_t>(x * kShu + y)]; }
  bool Segment(Point q, Point h) const;
  void ExtendX(Point p, std::vector<Point>& out) const;
  void ExtendY(Point p, std::vector<Point>& out) const;
  bool Link(const Block* q, const Block* h);

  std::array<bool, kHeng * kShu> occupied_{};
  std::array<bool, kHeng * kShu> open_{};     // the cell has an empty neighbour
  std::vector<Point> lsA_, lsB_;              // the two rays of a two-corner test
  std::array<bool, kHeng * kShu> covered_{};  // cells under an overlay, during CountLink
  struct Candidate {
    const Block* block;
    int id;
    int order;  // place in the scan
  };
  std::vector<Candidate> lsCandidate_;  // the touchable, uncovered tiles of the board, scan order
};

}  // namespace game
