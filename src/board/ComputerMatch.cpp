// The link search.
//
// Two equal tiles link when a path of at most three straight segments joins them and every cell
// the path passes (corners included, the two tiles' own cells excluded) is empty. The board
// keeps a one-cell ring of empty cells around the playing area, so paths may run around the
// outside of the tiles; nothing exists beyond the 13 x 14 grid. The search reads only the two
// grids it is given: which cell holds which tile, and which cells an overlay (ice) covers.
//
// TestLink tries the shapes in a fixed order, and the first path found is the answer (the
// order is the tie-break the player sees in the drawn line):
//   1. straight: P and H share a row or a column and nothing lies between them;
//   2. one corner at (P.x, H.y), then at (H.x, P.y): the corner must be empty and both legs clear;
//   3. two corners with a vertical middle leg: walk the empty cells along P's row (right of P
//      first, nearest first, then left) and along H's row the same way; any pair of them in one
//      column with a clear column between them gives the path P, a, b, H;
//   4. two corners with a horizontal middle leg: the same with columns and rows exchanged.
// Every two-corner path has its corners on the rays of empty cells leaving P and H, because its
// outer legs are straight and clear; so trying every pair of ray cells finds all of them.
//
// CountLink counts, for every uncovered tile H that can make a move (in scan order, x outer,
// y inner), the touchable, uncovered tiles Q of its picture that link with it; each linkable
// pair is found once from each side, so the count is halved. The first success in scan order
// is kept as the hint pair, partner first: the first H with a partner, and its first partner in
// scan order.
//
// CountLink reads the board once into a bit mask per row and per column, notes which tiles
// have an empty neighbour (a tile walled in on all four sides links only with a neighbour,
// which settles most tiles of a crowded board at once), and lists each picture's tiles. Then it
// counts picture by picture, in one of two ways chosen by how many tiles the picture has, since
// the cost of one is the number of pairs and the cost of the other is the board:
//   - few tiles (a dealt board has one to four of a picture; a picture of one tile, the most
//     common midway through a game, costs nothing): each pair is tested once on the masks and
//     counts once for each way round it makes a move. The test needs no shape by shape search:
//     every path has a middle leg (perhaps empty) down a column or along a row, and the columns
//     that can carry it are the common cells of the empty stretches around the two tiles in
//     their rows, less the columns with a tile on a row in between; so the test is a few mask
//     operations, and a loop over the rows between the two that stops once no column is left.
//   - many tiles (one picture over much of the board): the cells each mover reaches are found
//     at once, and the partners read off that set.
// The reach set is built from runs: the maximal stretches of empty cells along a row or a column,
// each closed at its ends by a tile or by the grid's edge. A path's first segment leaves H into
// the run next to it (or stops at a neighbouring tile); its second segment runs along the
// crossing run of any cell of that first run; its third along the crossing run of any cell of
// the second. Each segment ends at a tile that closes its run, so the tiles H reaches are the
// neighbours of H and the closing tiles of every run met at depth one, two or three. A run
// explored once at some depth need not be explored again at that depth or less, so each tile's
// search touches each run at most a few times. The runs are numbered only when a first tile
// needs them, so a board of small pictures never pays for them.
//
// The answer equals the pair by pair walk (TestLink for every Q against every H) as long as
// every tile stands on the cell its own point names; while one does not (a grid edited by
// hand), CountLink walks the pairs instead. The tests compare both, and with a breadth-first
// search over (cell, heading), on random boards.
//
// Cost. The search runs after every removal, reveal and slide, so it must not allocate: every
// list is a fixed array or a member list, cleared and refilled. Each public call first copies
// which cells hold a tile into flat arrays (182 cells, and the masks), so the inner loops read
// plain bits instead of following object handles; CountLink's pass writes only the masks and
// the picture lists, and the one picture counted by reach sets reads the grids again for its
// tiles' cell sets. bench/link_bench.cpp compares CountLink with
// a method testing every pair on occupancy bit masks and with a breadth-first search per pair,
// on full, half dealt, quarter dealt and one-picture boards.

#include "board/ComputerMatch.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

#include "tiles/Block.h"
#include "tiles/IceBlock.h"
#include "tiles/TileCodes.h"

namespace game {

ComputerMatch::ComputerMatch(const BlockGrid& tileBlock, const IceGrid& tileIce)
    : blocks_(&tileBlock), ice_(&tileIce) {
  lsPoint.reserve(4);
  lsHintBlock.reserve(2);
  lsA_.reserve(kHeng + kShu);
  lsB_.reserve(kHeng + kShu);
}

void ComputerMatch::Snapshot() {
  for (int x = 0; x < kHeng; ++x)
    for (int y = 0; y < kShu; ++y) occupied_[static_cast<size_t>(Cell(x, y))] = static_cast<bool>((*blocks_)(x, y));
  for (int x = 0; x < kHeng; ++x)
    for (int y = 0; y < kShu; ++y)
      open_[static_cast<size_t>(Cell(x, y))] = (x > 0 && Empty(x - 1, y)) || (x + 1 < kHeng && Empty(x + 1, y)) ||
                                            (y > 0 && Empty(x, y - 1)) || (y + 1 < kShu && Empty(x, y + 1));
}

bool ComputerMatch::Segment(Point q, Point h) const {
  if (q._x == h._x) {
    const int from = std::min(q._y, h._y) + 1, to = std::max(q._y, h._y);
    for (int y = from; y < to; ++y)
      if (!Empty(q._x, y)) return false;
    return true;
  }
  if (q._y == h._y) {
    const int from = std::min(q._x, h._x) + 1, to = std::max(q._x, h._x);
    for (int x = from; x < to; ++x)
      if (!Empty(x, q._y)) return false;
    return true;
  }
  return false;
}

void ComputerMatch::ExtendX(Point p, std::vector<Point>& out) const {
  out.clear();
  for (int x = p._x + 1; x < kHeng && Empty(x, p._y); ++x) out.emplace_back(x, p._y);
  for (int x = p._x - 1; x >= 0 && Empty(x, p._y); --x) out.emplace_back(x, p._y);
}

void ComputerMatch::ExtendY(Point p, std::vector<Point>& out) const {
  out.clear();
  for (int y = p._y + 1; y < kShu && Empty(p._x, y); ++y) out.emplace_back(p._x, y);
  for (int y = p._y - 1; y >= 0 && Empty(p._x, y); --y) out.emplace_back(p._x, y);
}

bool ComputerMatch::Link(const Block* q, const Block* h) {
  lsPoint.clear();
  if (!q || !h || Block::Same(q, h) || q->nBlockId != h->nBlockId) return false;
  const Point p = q->_point, t = h->_point;
  if (!Grid<int>::In(p._x, p._y) || !Grid<int>::In(t._x, t._y)) return false;
  // Every path but the one between neighbours leaves through an empty neighbour of each end.
  const bool neighbours = std::abs(p._x - t._x) + std::abs(p._y - t._y) == 1;
  if (!neighbours && (!open_[static_cast<size_t>(Cell(p._x, p._y))] || !open_[static_cast<size_t>(Cell(t._x, t._y))]))
    return false;

  if (Segment(p, t)) {
    lsPoint = {p, t};
    return true;
  }
  for (const Point c : {Point(p._x, t._y), Point(t._x, p._y)}) {
    if (Empty(c._x, c._y) && Segment(p, c) && Segment(c, t)) {
      lsPoint = {p, c, t};
      return true;
    }
  }
  ExtendX(p, lsA_);
  ExtendX(t, lsB_);
  for (const Point a : lsA_)
    for (const Point b : lsB_)
      if (a._x == b._x && Segment(a, b)) {
        lsPoint = {p, a, b, t};
        return true;
      }
  ExtendY(p, lsA_);
  ExtendY(t, lsB_);
  for (const Point a : lsA_)
    for (const Point b : lsB_)
      if (a._y == b._y && Segment(a, b)) {
        lsPoint = {p, a, b, t};
        return true;
      }
  return false;
}

bool ComputerMatch::TestLink(const Block* blockQ, const Block* blockH) {
  Snapshot();
  return Link(blockQ, blockH);
}

bool ComputerMatch::TestLinkD(Point ptQ, Point ptH) {
  if (!Grid<int>::In(ptQ._x, ptQ._y) || !Grid<int>::In(ptH._x, ptH._y)) return false;
  Snapshot();
  return Segment(ptQ, ptH);
}

void ComputerMatch::LinkExtendX(Point pt, std::vector<Point>& out) {
  Snapshot();
  ExtendX(pt, out);
}

void ComputerMatch::LinkExtendY(Point pt, std::vector<Point>& out) {
  Snapshot();
  ExtendY(pt, out);
}

void ComputerMatch::GetSameIdBlock(int nValue, std::vector<Block*>& lsBlock) const {
  lsBlock.clear();
  for (int x = 0; x < kHeng; ++x)
    for (int y = 0; y < kShu; ++y) {
      Block* b = (*blocks_)(x, y).Get();
      if (b && b->nBlockId == nValue && b->blTouch && !(*ice_)(x, y)) lsBlock.push_back(b);
    }
}

// Numbers the runs of empty cells along every row and every column and notes their ends.
void ComputerMatch::BuildRuns() {
  const auto make = [](Run& r, int first, int last, int line, int endLo, int endHi) {
    r.first = static_cast<uint8_t>(first);
    r.last = static_cast<uint8_t>(last);
    r.line = static_cast<uint8_t>(line);
    r.endLo = static_cast<int16_t>(endLo);
    r.endHi = static_cast<int16_t>(endHi);
    r.known[0] = r.known[1] = 0;
  };
  int n = 0;
  for (int y = 0; y < kShu; ++y)
    for (int x = 0; x < kHeng; ++x) {
      if (!Free(x, y)) continue;
      const int first = x;
      while (x + 1 < kHeng && Free(x + 1, y)) ++x;
      make(across_[static_cast<size_t>(n)], first, x, y, first > 0 ? Cell(first - 1, y) : -1,
           x + 1 < kHeng ? Cell(x + 1, y) : -1);
      for (int i = first; i <= x; ++i) runAcross_[static_cast<size_t>(Cell(i, y))] = static_cast<uint8_t>(n);
      ++n;
    }
  n = 0;
  for (int x = 0; x < kHeng; ++x)
    for (int y = 0; y < kShu; ++y) {
      if (!Free(x, y)) continue;
      const int first = y;
      while (y + 1 < kShu && Free(x, y + 1)) ++y;
      make(down_[static_cast<size_t>(n)], first, y, x, first > 0 ? Cell(x, first - 1) : -1,
           y + 1 < kShu ? Cell(x, y + 1) : -1);
      for (int i = first; i <= y; ++i) runDown_[static_cast<size_t>(Cell(x, i))] = static_cast<uint8_t>(n);
      ++n;
    }
}

// The tiles reached by a segment along the run and `depth` more segments, each turning onto
// the crossing run of a cell of the one before.
const ComputerMatch::Cells& ComputerMatch::Reached(bool across, int run, int depth) {
  Run& r = across ? across_[static_cast<size_t>(run)] : down_[static_cast<size_t>(run)];
  const size_t d = static_cast<size_t>(depth - 1);
  if (r.known[d] == stamp_) return r.reached[d];
  Cells set;
  const auto ends = [&set](const Run& w) {
    if (w.endLo >= 0) set.Add(w.endLo);
    if (w.endHi >= 0) set.Add(w.endHi);
  };
  ends(r);
  for (int i = r.first; i <= r.last; ++i) {
    const size_t c = static_cast<size_t>(across ? Cell(i, r.line) : Cell(r.line, i));
    const int crossing = across ? runDown_[c] : runAcross_[c];
    if (depth == 1)
      ends(across ? down_[static_cast<size_t>(crossing)] : across_[static_cast<size_t>(crossing)]);
    else
      set |= Reached(!across, crossing, depth - 1);
  }
  r.reached[d] = set;
  r.known[d] = stamp_;
  return r.reached[d];
}

// The pair by pair walk, for a grid whose tiles do not all stand on their own cells.
int ComputerMatch::CountByPairs() {
  int n = 0;
  for (int h = 0; h < kCells; ++h) {
    if (mover_[static_cast<size_t>(h)] < 0) continue;
    for (int q = 0; q < kCells; ++q) {
      if (candidate_[static_cast<size_t>(q)] != mover_[static_cast<size_t>(h)]) continue;
      if (!Link(block_[static_cast<size_t>(q)], block_[static_cast<size_t>(h)])) continue;
      ++n;
      if (lsHintBlock.empty()) {
        lsHintBlock.emplace_back(block_[static_cast<size_t>(q)]);
        lsHintBlock.emplace_back(block_[static_cast<size_t>(h)]);
      }
    }
  }
  return n / 2;
}

namespace {
// The empty stretch of a line mask (bit i: cell i holds a tile) on either side of the cell at
// v, v itself included, as a mask of `length` cells.
uint32_t Around(uint32_t line, int v, int length) {
  const uint32_t below = line & ((1u << v) - 1u), above = line & ~((2u << v) - 1u);
  const uint32_t from = ~((1u << std::bit_width(below)) - 1u);  // above the nearest tile below
  const uint32_t to = (above ? above & (0u - above) : 1u << length) - 1u;  // below the nearest above
  return from & to;
}
// A picture with more tiles than this is counted by reach sets; else pair by pair.
constexpr int kPairwiseUpTo = 7;
}  // namespace

void ComputerMatch::FindOpen() {
  constexpr uint32_t kLine = (1u << kHeng) - 1u;
  for (int y = 0; y < kShu; ++y) {
    const uint32_t empty = ~rows_[static_cast<size_t>(y)] & kLine;
    uint32_t next = (empty << 1) | (empty >> 1);
    if (y > 0) next |= ~rows_[static_cast<size_t>(y - 1)];
    if (y + 1 < kShu) next |= ~rows_[static_cast<size_t>(y + 1)];
    openRows_[static_cast<size_t>(y)] = next & kLine;
  }
}

// Every path of at most three segments has a middle leg, down a column or along a row, that
// may be empty (a straight path, or one corner). With the middle leg down column x, P's row is
// clear from P to x and T's row from T to x (x lies on both rows' empty stretches around the
// tiles, P's and T's own columns included), and column x is clear on every row strictly
// between the two; so the columns that give a path are the two stretches' common cells less
// the columns holding a tile on a row between. The same with rows and columns exchanged. Two
// tiles side by side in a row have disjoint stretches, so neighbours are answered first.
inline bool ComputerMatch::LinksOnMasks(int q, int h) const {
  const int px = q / kShu, py = q % kShu, tx = h / kShu, ty = h % kShu;
  if (std::abs(px - tx) + std::abs(py - ty) == 1) return true;
  if (Walled(px, py) || Walled(tx, ty)) return false;
  uint32_t columns = Around(rows_[static_cast<size_t>(py)], px, kHeng) & Around(rows_[static_cast<size_t>(ty)], tx, kHeng);
  for (int y = std::min(py, ty) + 1, end = std::max(py, ty); columns && y < end; ++y)
    columns &= ~rows_[static_cast<size_t>(y)];
  if (columns) return true;
  uint32_t rows = Around(cols_[static_cast<size_t>(px)], py, kShu) & Around(cols_[static_cast<size_t>(tx)], ty, kShu);
  for (int x = std::min(px, tx) + 1, end = std::max(px, tx); rows && x < end; ++x)
    rows &= ~cols_[static_cast<size_t>(x)];
  return rows != 0;
}

int ComputerMatch::CountLink() {
  lsHintBlock.clear();
  if (++stamp_ == 0) {  // the stamps wrapped: forget every old one
    slotStamp_.fill(0);
    for (Run& r : across_) r.known[0] = r.known[1] = 0;
    for (Run& r : down_) r.known[0] = r.known[1] = 0;
    stamp_ = 1;
  }
  // One pass over the grids, gathering each picture's candidates and movers as cell sets. The
  // fast count needs every tile on its own cell and ids that fit the picture table; otherwise
  // the pairs are walked.
  bool fast = true;
  int slots = 0;
  rows_.fill(0);
  cols_.fill(0);
  for (int x = 0; x < kHeng; ++x)
    for (int y = 0; y < kShu; ++y) {
      const size_t cell = static_cast<size_t>(Cell(x, y));
      const Block* b = (*blocks_)(x, y).Get();
      if (!b) continue;
      rows_[static_cast<size_t>(y)] |= 1u << x;
      cols_[static_cast<size_t>(x)] |= 1u << y;
      fast = fast && b->_point._x == x && b->_point._y == y;
      if ((*ice_)(x, y)) continue;
      const int id = b->nBlockId;
      // Stones and shape stones never make a move; everything else does.
      const bool moves = tilecode::CanMakeMove(id), touch = b->blTouch;
      if (!moves && !touch) continue;
      if (id < 0 || id >= static_cast<int>(slotOf_.size())) {
        fast = fast && !touch;  // a mover of such a picture has no candidate
        continue;
      }
      const size_t key = static_cast<size_t>(id);
      if (slotStamp_[key] != stamp_) {
        slotStamp_[key] = stamp_;
        slotOf_[key] = static_cast<int16_t>(slots);
        slotId_[static_cast<size_t>(slots)] = static_cast<int16_t>(id);
        tilesOf_[static_cast<size_t>(slots++)] = 0;
      }
      const size_t slot = static_cast<size_t>(slotOf_[key]);
      const int k = tilesOf_[slot];
      if (k < kListed)
        listed_[slot][static_cast<size_t>(k)] = static_cast<int16_t>(cell | (moves ? kMoves : 0) | (touch ? kTouch : 0));
      tilesOf_[slot] = static_cast<uint8_t>(std::min(k + 1, 255));
    }
  FindOpen();
  if (!fast) {
    for (int x = 0; x < kHeng; ++x)
      for (int y = 0; y < kShu; ++y) {
        const size_t cell = static_cast<size_t>(Cell(x, y));
        occupied_[cell] = !Free(x, y);
        open_[cell] = !Walled(x, y);
        candidate_[cell] = mover_[cell] = -1;
        const Block* b = (*blocks_)(x, y).Get();
        block_[cell] = b;
        if (!b || (*ice_)(x, y)) continue;
        if (tilecode::CanMakeMove(b->nBlockId)) mover_[cell] = b->nBlockId;
        if (b->blTouch) candidate_[cell] = b->nBlockId;
      }
    return CountByPairs();
  }

  // Picture by picture. Every ordered pair (a mover H, another candidate Q that links with it)
  // counts one; the hint is the first such pair by H, then by Q, in scan order.
  bool runs = false;  // built on the first picture that needs them
  int n = 0, hintH = kCells, hintQ = kCells;
  const auto hint = [&](int h, int q) {
    if (h < hintH || (h == hintH && q < hintQ)) hintH = h, hintQ = q;
  };
  static_assert(kPairwiseUpTo <= kListed, "the pairs are read from a picture's listed tiles");
  for (int s = 0; s < slots; ++s) {
    const int k = tilesOf_[static_cast<size_t>(s)];
    // A picture of one tile (the most common on a dealt board) has no pair.
    if (k < 2) continue;
    if (k <= kPairwiseUpTo) {
      // Each pair of the picture's tiles is tested once, on the masks, and counts once for
      // each way round it makes a move (H a mover, Q a candidate).
      const std::array<int16_t, kListed>& tiles = listed_[static_cast<size_t>(s)];
      for (int i = 0; i < k; ++i)
        for (int j = i + 1; j < k; ++j) {
          const int a = tiles[static_cast<size_t>(i)], b = tiles[static_cast<size_t>(j)];
          const bool ab = (a & kMoves) && (b & kTouch), ba = (b & kMoves) && (a & kTouch);
          const int ca = a & 0xff, cb = b & 0xff;
          if (!(ab || ba) || !LinksOnMasks(ca, cb)) continue;
          n += ab + ba;
          hint(ab ? ca : cb, ab ? cb : ca);  // a comes first in scan order
        }
      continue;
    }
    // The picture's candidates and movers as cell sets, from the grids again: only a picture
    // of many tiles needs them, so the pass above does not gather them for every picture.
    Cells same, moving;
    for (int x = 0; x < kHeng; ++x)
      for (int y = 0; y < kShu; ++y) {
        const Block* b = (*blocks_)(x, y).Get();
        if (!b || b->nBlockId != slotId_[static_cast<size_t>(s)] || (*ice_)(x, y)) continue;
        if (b->blTouch) same.Add(Cell(x, y));
        if (tilecode::CanMakeMove(b->nBlockId)) moving.Add(Cell(x, y));
      }
    if (!(same.w[0] | same.w[1] | same.w[2]) || !(moving.w[0] | moving.w[1] | moving.w[2])) continue;
    // Many tiles: the tiles each mover reaches at once, and its partners read off that set.
    if (!runs) {
      BuildRuns();
      runs = true;
    }
    for (int i = 0; i < 3; ++i)
      for (uint64_t bits = moving.w[i]; bits; bits &= bits - 1) {
        const int h = i * 64 + std::countr_zero(bits);
        const int x = h / kShu, y = h % kShu;
        Cells reach;
        if (Walled(x, y)) {
          // Only the four neighbours, each a tile.
          if (x + 1 < kHeng) reach.Add(h + kShu);
          if (x > 0) reach.Add(h - kShu);
          if (y + 1 < kShu) reach.Add(h + 1);
          if (y > 0) reach.Add(h - 1);
        } else {
          const auto side = [&](int nx, int ny, bool across) {
            if (!Grid<int>::In(nx, ny)) return;
            const size_t c = static_cast<size_t>(Cell(nx, ny));
            if (!Free(nx, ny))
              reach.Add(static_cast<int>(c));
            else
              reach |= Reached(across, across ? runAcross_[c] : runDown_[c], 2);
          };
          side(x + 1, y, true);
          side(x - 1, y, true);
          side(x, y + 1, false);
          side(x, y - 1, false);
        }
        for (int j = 0; j < 3; ++j) {
          uint64_t hit = reach.w[j] & same.w[j];
          if (j == h >> 6) hit &= ~(uint64_t{1} << (h & 63));
          if (!hit) continue;
          n += std::popcount(hit);
          hint(h, j * 64 + std::countr_zero(hit));
        }
      }
  }
  if (hintH < kCells) {
    lsHintBlock.emplace_back((*blocks_)(hintQ / kShu, hintQ % kShu));
    lsHintBlock.emplace_back((*blocks_)(hintH / kShu, hintH % kShu));
  }
  return n / 2;
}

}  // namespace game
