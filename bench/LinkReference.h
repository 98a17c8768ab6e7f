#pragma once
// Two other ways to count the linkable pairs of a board, as yardsticks for ComputerMatch's
// CountLink: both read the same two grids and give the same answer (the count, and the hint
// pair: the first tile in scan order with a partner, and its first partner), so the benchmark
// can check all three agree before it times them.
//   MaskCount: occupancy as one bit mask per row and per column; every pair of equal tiles is
//              tested shape by shape (straight, one corner, two corners) with mask ranges.
//   BfsCount:  a breadth-first search over (cell, heading) with at most two turns, once per pair.
// Neither allocates once made.

#include <algorithm>
#include <array>
#include <cstdint>

#include "board/ComputerMatch.h"
#include "tiles/Block.h"
#include "tiles/IceBlock.h"
#include "tiles/TileCodes.h"

namespace bench {

struct LinkCount {
  int count = 0;
  int hintQ = -1, hintH = -1;  // cells (x * rows + y), partner first; -1 without a move
  bool operator==(const LinkCount&) const = default;
};

// The tiles of a board as both methods read them: one pass over the grids.
struct LinkBoard {
  static constexpr int kW = game::kHeng, kH = game::kShu, kCells = kW * kH;
  std::array<bool, kCells> occupied{};
  std::array<int, kCells> candidate{};  // picture of a touchable, uncovered tile, else -1
  std::array<int, kCells> mover{};      // picture of an uncovered tile that makes moves, else -1

  void Read(const game::ComputerMatch::BlockGrid& blocks, const game::ComputerMatch::IceGrid& ice) {
    for (int x = 0; x < kW; ++x)
      for (int y = 0; y < kH; ++y) {
        const size_t c = static_cast<size_t>(x * kH + y);
        const game::Block* b = blocks(x, y).Get();
        occupied[c] = b != nullptr;
        candidate[c] = mover[c] = -1;
        if (!b || ice(x, y)) continue;
        if (b->blTouch) candidate[c] = b->nBlockId;
        if (game::tilecode::CanMakeMove(b->nBlockId)) mover[c] = b->nBlockId;
      }
  }
};

class MaskCount {
 public:
  LinkCount Count(const game::ComputerMatch::BlockGrid& blocks, const game::ComputerMatch::IceGrid& ice) {
    board_.Read(blocks, ice);
    rows_.fill(0);
    cols_.fill(0);
    for (int x = 0; x < kW; ++x)
      for (int y = 0; y < kH; ++y)
        if (board_.occupied[static_cast<size_t>(x * kH + y)]) {
          rows_[static_cast<size_t>(y)] |= 1u << x;
          cols_[static_cast<size_t>(x)] |= 1u << y;
        }
    // Candidates grouped by picture, scan order within a picture.
    int n = 0;
    for (int c = 0; c < kCells; ++c)
      if (board_.candidate[static_cast<size_t>(c)] >= 0) byPicture_[static_cast<size_t>(n++)] = c;
    std::sort(byPicture_.begin(), byPicture_.begin() + n, [&](int a, int b) {
      const int pa = board_.candidate[static_cast<size_t>(a)], pb = board_.candidate[static_cast<size_t>(b)];
      return pa != pb ? pa < pb : a < b;
    });
    LinkCount out;
    int found = 0;
    for (int h = 0; h < kCells; ++h) {
      const int id = board_.mover[static_cast<size_t>(h)];
      if (id < 0) continue;
      const int* q = std::lower_bound(byPicture_.data(), byPicture_.data() + n, id, [&](int c, int v) {
        return board_.candidate[static_cast<size_t>(c)] < v;
      });
      for (; q != byPicture_.data() + n && board_.candidate[static_cast<size_t>(*q)] == id; ++q) {
        if (*q == h || !Links(*q / kH, *q % kH, h / kH, h % kH)) continue;
        ++found;
        if (out.hintH < 0) out.hintQ = *q, out.hintH = h;
      }
    }
    out.count = found / 2;
    return out;
  }

 private:
  static constexpr int kW = LinkBoard::kW, kH = LinkBoard::kH, kCells = LinkBoard::kCells;
  // Bits lo..hi (inclusive); none when lo > hi.
  static uint32_t Span(int lo, int hi) { return lo > hi ? 0u : ((2u << hi) - 1u) & ~((1u << lo) - 1u); }
  bool RowClear(int y, int x0, int x1) const {  // the cells strictly between
    return (rows_[static_cast<size_t>(y)] & Span(std::min(x0, x1) + 1, std::max(x0, x1) - 1)) == 0;
  }
  bool ColClear(int x, int y0, int y1) const {
    return (cols_[static_cast<size_t>(x)] & Span(std::min(y0, y1) + 1, std::max(y0, y1) - 1)) == 0;
  }
  bool Free(int x, int y) const { return !(rows_[static_cast<size_t>(y)] >> x & 1u); }
  // The empty stretch on either side of cell v in a line mask of `len` cells: [lo, hi].
  static void Ray(uint32_t line, int v, int len, int& lo, int& hi) {
    lo = v;
    while (lo > 0 && !(line >> (lo - 1) & 1u)) --lo;
    hi = v;
    while (hi + 1 < len && !(line >> (hi + 1) & 1u)) ++hi;
  }
  bool Links(int px, int py, int tx, int ty) const {
    if (px == tx && ColClear(px, py, ty)) return true;
    if (py == ty && RowClear(py, px, tx)) return true;
    if (Free(px, ty) && ColClear(px, py, ty) && RowClear(ty, px, tx)) return true;
    if (Free(tx, py) && RowClear(py, px, tx) && ColClear(tx, py, ty)) return true;
    int pl, ph, tl, th;
    Ray(rows_[static_cast<size_t>(py)], px, kW, pl, ph);
    Ray(rows_[static_cast<size_t>(ty)], tx, kW, tl, th);
    for (int x = std::max(pl, tl); x <= std::min(ph, th); ++x)
      if (x != px && x != tx && (cols_[static_cast<size_t>(x)] & Span(std::min(py, ty), std::max(py, ty))) == 0)
        return true;
    Ray(cols_[static_cast<size_t>(px)], py, kH, pl, ph);
    Ray(cols_[static_cast<size_t>(tx)], ty, kH, tl, th);
    for (int y = std::max(pl, tl); y <= std::min(ph, th); ++y)
      if (y != py && y != ty && (rows_[static_cast<size_t>(y)] & Span(std::min(px, tx), std::max(px, tx))) == 0)
        return true;
    return false;
  }

  LinkBoard board_;
  std::array<uint32_t, kH> rows_{};  // bit x: the cell (x, row) holds a tile
  std::array<uint32_t, kW> cols_{};  // bit y: the cell (column, y) holds a tile
  std::array<int, kCells> byPicture_{};
};

class BfsCount {
 public:
  LinkCount Count(const game::ComputerMatch::BlockGrid& blocks, const game::ComputerMatch::IceGrid& ice) {
    board_.Read(blocks, ice);
    LinkCount out;
    int found = 0;
    for (int h = 0; h < kCells; ++h) {
      const int id = board_.mover[static_cast<size_t>(h)];
      if (id < 0) continue;
      for (int q = 0; q < kCells; ++q) {
        if (q == h || board_.candidate[static_cast<size_t>(q)] != id || !Reaches(q, h)) continue;
        ++found;
        if (out.hintH < 0) out.hintQ = q, out.hintH = h;
      }
    }
    out.count = found / 2;
    return out;
  }

 private:
  static constexpr int kW = LinkBoard::kW, kH = LinkBoard::kH, kCells = LinkBoard::kCells;
  // Is there a path from cell `from` to cell `to` with at most two turns through empty cells?
  bool Reaches(int from, int to) {
    static constexpr int kDx[4] = {1, -1, 0, 0}, kDy[4] = {0, 0, 1, -1};
    turns_.fill(99);
    size_t head = 0, tail = 0;
    for (int d = 0; d < 4; ++d) {
      turns_[static_cast<size_t>(from * 4 + d)] = 0;
      queue_[tail++] = from * 4 + d;
    }
    while (head < tail) {
      const int s = queue_[head++];
      const int cell = s / 4, d = s % 4, t = turns_[static_cast<size_t>(s)];
      const int nx = cell / kH + kDx[d], ny = cell % kH + kDy[d];
      if (nx < 0 || ny < 0 || nx >= kW || ny >= kH) continue;
      const int next = nx * kH + ny;
      if (next == to) return true;
      if (board_.occupied[static_cast<size_t>(next)]) continue;
      for (int e = 0; e < 4; ++e) {
        const int u = t + (e != d);
        const size_t slot = static_cast<size_t>(next * 4 + e);
        if (u <= 2 && u < turns_[slot]) {
          turns_[slot] = static_cast<int8_t>(u);
          queue_[tail++] = next * 4 + e;  // a state enters at most three times (turns 0, 1, 2)
        }
      }
    }
    return false;
  }

  LinkBoard board_;
  std::array<int8_t, kCells * 4> turns_{};
  std::array<int, kCells * 4 * 3> queue_{};
};

}  // namespace bench
