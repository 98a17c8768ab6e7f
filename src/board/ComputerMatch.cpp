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
// CountLink reads the board once into a bit mask per row and per column, and notes which
// tiles have an empty neighbour (a tile walled in on all four sides links only with a
// neighbour, which settles most tiles of a crowded board at once). Then it answers each tile H
// in one of two ways, chosen by how many candidates its picture has, since the cost of one is
// the number of pairs and the cost of the other is the board:
//   - few candidates (a dealt board has two to four of a picture): each pair is tested on the
//     masks, shape by shape, a clear stretch being a mask range. A partner Q before H in scan
//     order that also makes moves already tested this pair from its side, so its answer is
//     reused and each such pair is tested once.
//   - many candidates (one picture over much of the board): the cells H reaches are found at
//     once, and the partners read off that set.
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
// plain bits instead of following object handles. bench/link_bench.cpp compares CountLink with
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
// Bits lo..hi of a line mask, none when lo > hi.
constexpr uint32_t Span(int lo, int hi) { return lo > hi ? 0u : ((2u << hi) - 1u) & ~((1u << lo) - 1u); }
constexpr uint32_t Between(int a, int b) { return Span(std::min(a, b) + 1, std::max(a, b) - 1); }
constexpr uint32_t Through(int a, int b) { return Span(std::min(a, b), std::max(a, b)); }
// The empty stretch of a line mask on either side of the cell at v (v itself included).
void Stretch(uint32_t line, int v, int length, int& lo, int& hi) {
  const uint32_t below = line & ((1u << v) - 1u), above = line >> (v + 1);
  lo = std::bit_width(below);
  hi = above ? v + std::countr_zero(above) : length - 1;
}
// A tile with fewer other candidates than this is tested pair by pair; else by reach sets.
constexpr int kPairwiseUpTo = 6;
// Are fewer than n bits set? Counted by clearing the lowest, at most n times: without a
// popcount instruction in the target, std::popcount is a library call.
bool FewerThan(int n, uint64_t a, uint64_t b, uint64_t c) {
  for (uint64_t w : {a, b, c})
    for (; w; w &= w - 1)
      if (--n == 0) return false;
  return true;
}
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

bool ComputerMatch::LinksOnMasks(int q, int h) const {
  const int px = q / kShu, py = q % kShu, tx = h / kShu, ty = h % kShu;
  if (std::abs(px - tx) + std::abs(py - ty) == 1) return true;
  if (Walled(px, py) || Walled(tx, ty)) return false;
  const uint32_t colP = cols_[static_cast<size_t>(px)], colT = cols_[static_cast<size_t>(tx)];
  const uint32_t rowP = rows_[static_cast<size_t>(py)], rowT = rows_[static_cast<size_t>(ty)];
  if (px == tx && !(colP & Between(py, ty))) return true;
  if (py == ty && !(rowP & Between(px, tx))) return true;
  if (Free(px, ty) && !(colP & Between(py, ty)) && !(rowT & Between(px, tx))) return true;
  if (Free(tx, py) && !(rowP & Between(px, tx)) && !(colT & Between(py, ty))) return true;
  // Two corners: a middle leg down a column both rows' stretches reach, or along a row both
  // columns' stretches reach, clear from end to end.
  int lp, hp, lt, ht;
  Stretch(rowP, px, kHeng, lp, hp);
  Stretch(rowT, tx, kHeng, lt, ht);
  const uint32_t down = Through(py, ty);
  for (int x = std::max(lp, lt), last = std::min(hp, ht); x <= last; ++x)
    if (!(cols_[static_cast<size_t>(x)] & down)) return true;
  Stretch(colP, py, kShu, lp, hp);
  Stretch(colT, ty, kShu, lt, ht);
  const uint32_t across = Through(px, tx);
  for (int y = std::max(lp, lt), last = std::min(hp, ht); y <= last; ++y)
    if (!(rows_[static_cast<size_t>(y)] & across)) return true;
  return false;
}

int ComputerMatch::CountLink() {
  lsHintBlock.clear();
  if (++stamp_ == 0) {  // the stamps wrapped: forget every old one
    slotStamp_.fill(0);
    for (Run& r : across_) r.known[0] = r.known[1] = 0;
    for (Run& r : down_) r.known[0] = r.known[1] = 0;
    stamp_ = 1;
  }
  // One pass over the grids. The fast count needs every tile on its own cell and ids that fit
  // the picture table; otherwise the pairs are walked.
  bool fast = true;
  int slots = 0, movers = 0;
  rows_.fill(0);
  cols_.fill(0);
  Cells moverSet;
  for (int x = 0; x < kHeng; ++x)
    for (int y = 0; y < kShu; ++y) {
      const size_t cell = static_cast<size_t>(Cell(x, y));
      const Block* b = (*blocks_)(x, y).Get();
      if (!b) continue;
      block_[cell] = b;
      rows_[static_cast<size_t>(y)] |= 1u << x;
      cols_[static_cast<size_t>(x)] |= 1u << y;
      fast = fast && b->_point._x == x && b->_point._y == y;
      if ((*ice_)(x, y)) continue;
      const int id = b->nBlockId;
      // Stones and shape stones never make a move; everything else does.
      if (tilecode::CanMakeMove(id)) {
        moverIds_[static_cast<size_t>(movers)] = id;
        movers_[static_cast<size_t>(movers++)] = static_cast<int16_t>(cell);
        moverSet.Add(static_cast<int>(cell));
      }
      if (!b->blTouch) continue;
      if (id < 0 || id >= static_cast<int>(slotOf_.size())) {
        fast = false;
        continue;
      }
      const size_t key = static_cast<size_t>(id);
      if (slotStamp_[key] != stamp_) {
        slotStamp_[key] = stamp_;
        slotOf_[key] = static_cast<int16_t>(slots);
        picture_[static_cast<size_t>(slots++)] = {};
      }
      picture_[static_cast<size_t>(slotOf_[key])].Add(static_cast<int>(cell));
    }
  FindOpen();
  if (!fast) {
    for (int x = 0; x < kHeng; ++x)
      for (int y = 0; y < kShu; ++y) {
        const size_t cell = static_cast<size_t>(Cell(x, y));
        occupied_[cell] = !Free(x, y);
        open_[cell] = !Walled(x, y);
        candidate_[cell] = mover_[cell] = -1;
        const Block* b = occupied_[cell] ? block_[cell] : nullptr;
        block_[cell] = b;
        if (!b || (*ice_)(x, y)) continue;
        if (tilecode::CanMakeMove(b->nBlockId)) mover_[cell] = b->nBlockId;
        if (b->blTouch) candidate_[cell] = b->nBlockId;
      }
    return CountByPairs();
  }

  bool runs = false;  // built on the first tile that needs them
  int n = 0;
  for (int m = 0; m < movers; ++m) {
    const int h = movers_[static_cast<size_t>(m)];
    const int id = moverIds_[static_cast<size_t>(m)];
    if (id < 0 || id >= static_cast<int>(slotOf_.size()) || slotStamp_[static_cast<size_t>(id)] != stamp_)
      continue;  // no candidate has its picture
    const size_t slot = static_cast<size_t>(slotOf_[static_cast<size_t>(id)]);
    // The picture's other candidates, in registers: clearing a bit through an index would
    // store the set and read it straight back.
    const uint64_t self = uint64_t{1} << (h & 63);
    const uint64_t same0 = picture_[slot].w[0] & (h < 64 ? ~self : ~uint64_t{0});
    const uint64_t same1 = picture_[slot].w[1] & (h >= 64 && h < 128 ? ~self : ~uint64_t{0});
    const uint64_t same2 = picture_[slot].w[2] & (h >= 128 ? ~self : ~uint64_t{0});
    if (!(same0 | same1 | same2)) continue;
    const int x = h / kShu, y = h % kShu;
    int first = kCells;  // the partner that comes first in scan order
    Cells& linked = linked_[static_cast<size_t>(h)];
    linked = {};
    if (Walled(x, y)) {
      // Only the four neighbours, each a tile.
      const auto partner = [&](int c) {
        if (!picture_[slot].Has(c)) return;
        ++n;
        first = std::min(first, c);
        linked.Add(c);
      };
      if (x + 1 < kHeng) partner(h + kShu);
      if (x > 0) partner(h - kShu);
      if (y + 1 < kShu) partner(h + 1);
      if (y > 0) partner(h - 1);
    } else if (FewerThan(kPairwiseUpTo, same0, same1, same2)) {
      // A partner earlier in scan order that also makes moves had this tile among its own
      // partners, so its answer is already known.
      const bool candidate = picture_[slot].Has(h);
      const auto pairs = [&](uint64_t bits, int base) {
        for (; bits; bits &= bits - 1) {
          const int q = base + std::countr_zero(bits);
          const bool known = candidate && q < h && moverSet.Has(q);
          if (known ? !linked_[static_cast<size_t>(q)].Has(h) : !LinksOnMasks(q, h)) continue;
          ++n;
          first = std::min(first, q);
          linked.Add(q);
        }
      };
      pairs(same0, 0);
      pairs(same1, 64);
      pairs(same2, 128);
    } else {
      if (!runs) {
        BuildRuns();
        runs = true;
      }
      Cells reach;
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
      const uint64_t same[3] = {same0, same1, same2};
      for (int i = 0; i < 3; ++i) {
        const uint64_t hit = reach.w[i] & same[i];
        if (!hit) continue;
        n += std::popcount(hit);
        first = std::min(first, i * 64 + std::countr_zero(hit));
      }
    }
    if (first < kCells && lsHintBlock.empty()) {
      lsHintBlock.emplace_back(block_[static_cast<size_t>(first)]);
      lsHintBlock.emplace_back(block_[static_cast<size_t>(h)]);
    }
  }
  return n / 2;
}

}  // namespace game
