// The link search.
//
// Two equal tiles link when a path of at most three straight segments joins them and every cell
// the path passes (corners included, the two tiles' own cells excluded) is empty. The board
// keeps a one-cell ring of empty cells around the playing area, so paths may run around the
// outside of the tiles; nothing exists beyond the 13 x 14 grid.
//
// The search tries the shapes in a fixed order, and the first path found is the answer (the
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
// CountLink asks this for every tile against every equal, touchable, uncovered tile: each
// linkable pair is found once from each side, so the count is halved. The first success in scan
// order (x outer, y inner) is kept as the hint pair, partner first.
//
// Cost. A ray holds at most 12 cells, so a two-corner test tries at most 12 x 12 (or 13 x 13)
// corner pairs, and only pairs in one column (or row) get a segment test of at most 12 cells.
// The search runs after every removal, reveal and slide, so it must not allocate: the rays and
// the candidate list are members, cleared and refilled. Each public call first copies which
// cells hold a tile into a flat array (182 cells), so the inner loops read plain bools instead
// of following object handles, and notes which cells have an empty neighbour: a tile walled in
// on all four sides links only with a neighbour, which rejects most pairs of a crowded board at
// once. CountLink gathers the candidate tiles in one scan and sorts them
// by picture, keeping scan order within a picture: each tile then walks only the candidates of
// its own picture, in the same order GetSameIdBlock would list them.

#include "board/ComputerMatch.h"

#include <algorithm>
#include <cstdlib>

#include "board/Board.h"
#include "tiles/Block.h"
#include "tiles/IceBlock.h"
#include "tiles/TileCodes.h"

namespace game {

ComputerMatch::ComputerMatch(Board* b) : board(b) {
  lsPoint.reserve(4);
  lsHintBlock.reserve(2);
  lsA_.reserve(kHeng + kShu);
  lsB_.reserve(kHeng + kShu);
  lsCandidate_.reserve(kHeng * kShu);
}

void ComputerMatch::Snapshot() {
  for (int x = 0; x < kHeng; ++x)
    for (int y = 0; y < kShu; ++y)
      occupied_[static_cast<size_t>(x * kShu + y)] = board && static_cast<bool>(board->tileBlock(x, y));
  for (int x = 0; x < kHeng; ++x)
    for (int y = 0; y < kShu; ++y)
      open_[static_cast<size_t>(x * kShu + y)] =
          (x > 0 && Empty(x - 1, y)) || (x + 1 < kHeng && Empty(x + 1, y)) || (y > 0 && Empty(x, y - 1)) ||
          (y + 1 < kShu && Empty(x, y + 1));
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
  if (!neighbours &&
      (!open_[static_cast<size_t>(p._x * kShu + p._y)] || !open_[static_cast<size_t>(t._x * kShu + t._y)]))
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
  if (!board) return;
  for (int x = 0; x < kHeng; ++x)
    for (int y = 0; y < kShu; ++y) {
      Block* b = board->tileBlock(x, y).Get();
      if (b && b->nBlockId == nValue && b->blTouch && !board->tileIce(x, y)) lsBlock.push_back(b);
    }
}

int ComputerMatch::CountLink() {
  lsHintBlock.clear();
  if (!board) return 0;
  Snapshot();
  lsCandidate_.clear();
  int order = 0;
  for (int x = 0; x < kHeng; ++x)
    for (int y = 0; y < kShu; ++y) {
      if (!occupied_[static_cast<size_t>(x * kShu + y)]) continue;
      const Block* b = board->tileBlock(x, y).Get();
      const bool covered = static_cast<bool>(board->tileIce(x, y));
      covered_[static_cast<size_t>(x * kShu + y)] = covered;
      if (b->blTouch && !covered) lsCandidate_.push_back({b, b->nBlockId, order});
      ++order;
    }
  // Grouped by picture, each group in scan order, so every tile visits only its own kind.
  std::sort(lsCandidate_.begin(), lsCandidate_.end(), [](const Candidate& a, const Candidate& b) {
    return a.id != b.id ? a.id < b.id : a.order < b.order;
  });

  int n = 0;
  for (int x = 0; x < kHeng; ++x)
    for (int y = 0; y < kShu; ++y) {
      const size_t cell = static_cast<size_t>(x * kShu + y);
      if (!occupied_[cell] || covered_[cell]) continue;
      const Block* h = board->tileBlock(x, y).Get();
      const int id = h->nBlockId;
      // Stones and shape stones never make a move; everything else does.
      if (!tilecode::CanMakeMove(id)) continue;
      auto q = std::lower_bound(lsCandidate_.begin(), lsCandidate_.end(), id,
                                [](const Candidate& c, int v) { return c.id < v; });
      for (; q != lsCandidate_.end() && q->id == id; ++q) {
        if (!Link(q->block, h)) continue;
        ++n;
        if (lsHintBlock.empty()) {
          lsHintBlock.emplace_back(q->block);
          lsHintBlock.emplace_back(h);
        }
      }
    }
  return n / 2;
}

}  // namespace game
