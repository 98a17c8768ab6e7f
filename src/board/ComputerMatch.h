#pragma once
// The link search over the board's grids: can two equal tiles be joined by at most three
// straight segments through empty cells, and how many such pairs are there now? See the essay
// at the top of ComputerMatch.cpp.

#include <array>
#include <cstdint>
#include <vector>

#include "grid/Grid.h"
#include "grid/Point.h"
#include "engine/scene/Object.h"

namespace game {

class Block;
class IceBlock;

class ComputerMatch {
 public:
  using BlockGrid = Grid<eng::Ref<Block>>;
  using IceGrid = Grid<eng::Ref<IceBlock>>;

  // Reads the tiles and the overlays on them; both grids must outlive the search (the board
  // that owns them owns it).
  ComputerMatch(const BlockGrid& tileBlock, const IceGrid& tileIce);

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
  static constexpr int kCells = kHeng * kShu;
  static constexpr int Cell(int x, int y) { return x * kShu + y; }

  void Snapshot();
  bool Empty(int x, int y) const { return !occupied_[static_cast<size_t>(Cell(x, y))]; }
  bool Segment(Point q, Point h) const;
  void ExtendX(Point p, std::vector<Point>& out) const;
  void ExtendY(Point p, std::vector<Point>& out) const;
  bool Link(const Block* q, const Block* h);
  int CountByPairs();
  void BuildRuns();
  // CountLink's pair test on the row and column masks: do the tiles on cells q and h link?
  bool LinksOnMasks(int q, int h) const;
  bool Free(int x, int y) const { return !(rows_[static_cast<size_t>(y)] >> x & 1u); }
  // Fills openRows_ from rows_.
  void FindOpen();
  bool Walled(int x, int y) const { return !(openRows_[static_cast<size_t>(y)] >> x & 1u); }

  // A set of cells, one bit each (cell = x * 14 + y).
  struct Cells {
    uint64_t w[3] = {0, 0, 0};
    void Add(int c) { w[c >> 6] |= uint64_t{1} << (c & 63); }
    bool Has(int c) const { return w[c >> 6] >> (c & 63) & 1u; }
    Cells& operator|=(const Cells& o) {
      w[0] |= o.w[0], w[1] |= o.w[1], w[2] |= o.w[2];
      return *this;
    }
  };
  // Runs: the maximal stretches of empty cells along a row (across) or a column (down). Each
  // empty cell knows its two runs; each run its first and last cell along the line and the tile
  // cells that close it at either end. Reached(depth) is the set of tiles reached by the paths
  // whose last 1 + depth segments start on the run.
  struct Run {
    uint8_t first, last;  // coordinates along the line (x across, y down)
    uint8_t line;         // the row (across) or column (down)
    int16_t endLo, endHi;  // the closing tiles' cells, -1 at the grid's edge
    Cells reached[2];      // depth 1 and 2, once known
    uint16_t known[2];    // stamp of the call that found reached[depth - 1]
  };
  const Cells& Reached(bool across, int run, int depth);

  const BlockGrid* blocks_;
  const IceGrid* ice_;

  std::array<bool, kCells> occupied_{};
  std::array<bool, kCells> open_{};  // the cell has an empty neighbour
  std::vector<Point> lsA_, lsB_;     // the two rays of a two-corner test

  // CountLink's view of the board, one entry per cell.
  std::array<const Block*, kCells> block_{};
  std::array<int, kCells> candidate_{};  // picture of a touchable, uncovered tile; -1 for none
  std::array<int, kCells> mover_{};      // picture of an uncovered tile that makes moves; -1 for none
  std::array<uint8_t, kCells> runAcross_{}, runDown_{};
  std::array<Run, kCells> across_{}, down_{};
  std::array<int16_t, kCells> slotId_{};  // the picture of each slot
  // A picture's first few tiles, by slot: the cell, kMoves when it makes moves and kTouch when
  // it is a candidate; and how many tiles the picture has.
  static constexpr int kListed = 8;
  static constexpr int kMoves = 0x100, kTouch = 0x200;
  std::array<std::array<int16_t, kListed>, kCells> listed_{};
  std::array<uint8_t, kCells> tilesOf_{};
  std::array<uint32_t, kShu> rows_{};          // bit x: the cell (x, row) holds a tile
  std::array<uint32_t, kHeng> cols_{};         // bit y: the cell (column, y) holds a tile
  std::array<uint32_t, kShu> openRows_{};      // bit x: the cell (x, row) has an empty neighbour
  std::array<int16_t, 1024> slotOf_{};    // picture id -> slot, valid when stamped this call
  std::array<uint16_t, 1024> slotStamp_{};
  uint16_t stamp_ = 0;
};

}  // namespace game
