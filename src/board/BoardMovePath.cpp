// Moving paths: the lines along which tiles slide into the gaps that removals leave.
//
// A level describes its paths in one text. One digit, or two one-digit pieces split by "|",
// name directions: 1 down, 2 up, 3 left, 4 right. Each direction is one path whose lines are
// the columns (1, 2) or rows (3, 4) of the board, listing only the cells that held a tile when
// the board was laid out, in the order the tiles travel from last to first; so tiles slide
// within the level's own layout and never into cells that started empty. Any other text is
// drawn lines ("x,y;x,y|x,y;..." in level coordinates); all of them together are one path, each
// line stored last point first, so tiles slide from the first listed cell towards the last. A
// piece that reads as neither (a letter for a direction, a point that is no pair of numbers or
// lies off the board) is logged once and left out; the rest of the level plays.
//
// Settling. After every removal of a normal pair, CheckMovePath settles the paths in list
// order, each until nothing on it moves, and then runs the dead-board check. `nMovePathIndex` is
// the path being settled. One scan of a path walks each line from its first point: wherever
// point k is empty and point k + 1 holds a tile, that tile slides. Its route is collected by
// walking back from point k to point 0 and taking every empty point on the way, in that order;
// the last one taken is where it stops. The grid is updated at once (tile out of its old cell,
// into the new one, its point set), and the line's scan starts again from point 0, so a column
// with three tiles above a gap moves all of them in one scan. The slides themselves start when
// the scan is over: a tile that the scan moved twice slides once, along its last route, the way
// a second slide takes over from a first one that has not yet moved.
//
// Handing over. When a scan has started no slide and none is running (`nMoveActionCount` is
// 0), the path is settled and the next one is scanned at once. Otherwise settling waits: the
// board counts the slides (each tile reports the start and the end of its own), and when the
// last running slide ends the board scans the same path again, until a scan moves nothing.
// After the last path the dead-board check runs: if no pair can be linked while play runs, the
// board reshuffles; `nMovePathIndex` returns to 0. (When the removal was of numbered cards, the
// next number is still opening, one card a frame; the check is then made once they are open.) A removal in
// the middle of a settling pass scans again at the current path. A slide whose tile is destroyed on the way
// (a matched tile) hands over in the next frame.
//
// Paths that go round. Two drawn lines over the same cells in opposite directions, or lines
// that form a ring, could move a tile back and forth for ever, and the dead-board check would
// never come. So a tile that a scan brings back to where it started does not slide at all, and
// a scan that would put the board back into a layout this path already had in the current pass
// is undone and counts as settled.

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>

#include "board/Board.h"
#include "engine/core/Log.h"
#include "tiles/Block.h"

namespace game {
namespace {

constexpr size_t kQuoteChars = 40;  // how much of a bad piece a log line quotes

bool ParseInt(std::string_view s, int& out) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc{} && p == s.data() + s.size();
}

std::string Quote(std::string_view piece) {
  if (piece.size() <= kQuoteChars) return "\"" + std::string(piece) + "\"";
  return "\"" + std::string(piece.substr(0, kQuoteChars)) + "...\"";
}

// The pieces of the text between "|".
std::vector<std::string_view> Pieces(std::string_view text) {
  std::vector<std::string_view> pieces;
  size_t from = 0;
  for (;;) {
    const size_t end = text.find('|', from);
    pieces.push_back(text.substr(from, end == std::string_view::npos ? end : end - from));
    if (end == std::string_view::npos) return pieces;
    from = end + 1;
  }
}

// A fingerprint of which tile object stands on which cell.
uint64_t LayoutKey(const Grid<eng::Ref<Block>>& tiles) {
  uint64_t h = 1469598103934665603ull;
  for (int x = 0; x < kHeng; ++x)
    for (int y = 0; y < kShu; ++y) {
      h ^= static_cast<uint64_t>(reinterpret_cast<uintptr_t>(tiles(x, y).Get())) +
           static_cast<uint64_t>(x * kShu + y);
      h *= 1099511628211ull;
    }
  return h;
}

}  // namespace

void Board::InitMovePath(const std::string& strMovePath) {
  lsMovePath.clear();
  nMovePathIndex = 0;
  lsSettleSeen.clear();
  if (strMovePath.empty()) return;
  const std::vector<std::string_view> pieces = Pieces(strMovePath);

  // The digit of a one-character piece; a piece that is no digit stands for no direction.
  auto direction = [this](std::string_view piece) {
    const char c = piece.front();
    if (c >= '0' && c <= '9') return c - '0';
    eng::Log("Board: " + LevelName() + ": moving-path piece " + Quote(piece) +
             " is not a direction digit; no path from it");
    return 0;
  };
  if (pieces.size() == 1 && pieces[0].size() == 1) {
    UpdateMovePath(direction(pieces[0]), 0);
    return;
  }
  if (pieces.size() == 2 && pieces[0].size() == 1 && pieces[1].size() == 1) {
    UpdateMovePath(direction(pieces[0]), direction(pieces[1]));
    return;
  }

  MovePath path;
  for (const std::string_view piece : pieces) {
    std::vector<Point> line;
    if (ReadDrawnLine(piece, line)) path.lsMovePath.emplace_back(line.rbegin(), line.rend());
  }
  if (!path.lsMovePath.empty()) lsMovePath.push_back(std::move(path));
}

bool Board::ReadDrawnLine(std::string_view strPiece, std::vector<Point>& line) const {
  line.clear();
  auto reject = [&](const char* why) {
    eng::Log("Board: " + LevelName() + ": moving-path piece " + Quote(strPiece) + " " + why +
             "; no path from it");
    line.clear();
    return false;
  };
  size_t at = 0;
  for (;;) {
    const size_t semi = strPiece.find(';', at);
    const std::string_view pt = strPiece.substr(at, semi == std::string_view::npos ? semi : semi - at);
    const size_t comma = pt.find(',');
    int x = 0, y = 0;
    if (comma == std::string_view::npos || !ParseInt(pt.substr(0, comma), x) ||
        !ParseInt(pt.substr(comma + 1), y))
      return reject("is not a list of x,y points");
    // Level cells run x 0..10 and y 0..11; the ring around them stays empty. Checked before the
    // shift to grid cells, so no number is too large to shift.
    if (x < 0 || x > kHeng - 3 || y < 0 || y > kShu - 3) return reject("has a point off the board");
    const Point p{x + 1, y + 1};
    if (std::any_of(line.begin(), line.end(), [p](Point q) { return SamePoint(p, q); }))
      eng::Log("Board: " + LevelName() + ": moving-path point \"" + std::string(pt) +
               "\" repeats on its line; skipped");
    else
      line.push_back(p);
    if (semi == std::string_view::npos) return true;
    at = semi + 1;
  }
}

void Board::UpdateMovePath(int nFangXiang1, int nFangXiang2) {
  lsMovePath.clear();
  if (nFangXiang1 > 0) lsMovePath.push_back({InitMovePath(nFangXiang1)});
  if (nFangXiang2 > 0 && nFangXiang2 != nFangXiang1) lsMovePath.push_back({InitMovePath(nFangXiang2)});
}

std::vector<std::vector<Point>> Board::InitMovePath(int nFangXiang) const {
  std::vector<std::vector<Point>> lines;
  switch (nFangXiang) {
    case 1:  // down: columns, bottom to top; an empty column gives no line
      for (int x = 0; x < Heng; ++x) {
        std::vector<Point> line;
        for (int y = 0; y < Shu; ++y)
          if (tileBlock(x, y)) line.emplace_back(x, y);
        if (!line.empty()) lines.push_back(std::move(line));
      }
      break;
    case 2:  // up: columns, top to bottom
      for (int x = 0; x < Heng; ++x) {
        std::vector<Point>& line = lines.emplace_back();
        for (int y = Shu - 1; y >= 0; --y)
          if (tileBlock(x, y)) line.emplace_back(x, y);
      }
      break;
    case 3:  // left: rows, left to right
      for (int y = 0; y < Shu; ++y) {
        std::vector<Point>& line = lines.emplace_back();
        for (int x = 0; x < Heng; ++x)
          if (tileBlock(x, y)) line.emplace_back(x, y);
      }
      break;
    case 4:  // right: rows, right to left
      for (int y = 0; y < Shu; ++y) {
        std::vector<Point>& line = lines.emplace_back();
        for (int x = Heng - 1; x >= 0; --x)
          if (tileBlock(x, y)) line.emplace_back(x, y);
      }
      break;
    default:
      break;
  }
  return lines;
}

void Board::CheckMovePath() {
  if (nMovePathIndex >= static_cast<int>(lsMovePath.size())) {
    // While numbered cards are still opening the check waits for them (OpenNextNumber makes it),
    // and while a matched pair is still leaving, its own removal makes it.
    if (nOpeningNumbers == 0 && nPairsLeaving == 0 && computerMatch && computerMatch->CountLink() == 0 &&
        _GameType == GameType::Start)
      StartCoroutine(ShuffleAll());
    nMovePathIndex = 0;
    lsSettleSeen.clear();
    return;
  }
  if (lsSettleSeen.empty()) lsSettleSeen.push_back(LayoutKey(tileBlock));

  // The scan, on the grid as it goes; each tile it moves remembers where it started.
  struct Slide {
    eng::Ref<Block> tile;
    Point from;
    std::vector<eng::Vec3> route;
  };
  std::vector<Slide> slides;
  const MovePath& path = lsMovePath[static_cast<size_t>(nMovePathIndex)];
  for (const std::vector<Point>& line : path.lsMovePath) {
    for (size_t k = 0; k + 1 < line.size();) {
      const Point here = line[k], next = line[k + 1];
      Block* t = tileBlock(next._x, next._y).Get();
      if (tileBlock(here._x, here._y) || !t) {
        ++k;
        continue;
      }
      auto it = std::find_if(slides.begin(), slides.end(), [t](const Slide& s) { return s.tile.Get() == t; });
      if (it == slides.end()) it = slides.insert(slides.end(), Slide{t, t->GetPoint(), {}});
      it->route.clear();
      Point dest = here;
      for (size_t j = k + 1; j-- > 0;) {
        const Point p = line[j];
        if (tileBlock(p._x, p._y)) continue;
        it->route.push_back(GetPoints(p._x, p._y));
        dest = p;
      }
      t->SetPoint(dest);
      tileBlock(next._x, next._y) = nullptr;
      tileBlock(dest._x, dest._y) = t;
      k = 0;
    }
  }

  std::erase_if(slides, [](const Slide& s) { return SamePoint(s.tile->GetPoint(), s.from); });
  if (!slides.empty()) {
    const uint64_t key = LayoutKey(tileBlock);
    if (std::find(lsSettleSeen.begin(), lsSettleSeen.end(), key) != lsSettleSeen.end()) {
      eng::Log("Board: " + LevelName() + ": moving path " + std::to_string(nMovePathIndex + 1) +
               " goes round in a circle; it counts as settled");
      for (const Slide& s : slides) {
        const Point p = s.tile->GetPoint();
        tileBlock(p._x, p._y) = nullptr;
      }
      for (const Slide& s : slides) {
        s.tile->SetPoint(s.from);
        tileBlock(s.from._x, s.from._y) = s.tile;
      }
      slides.clear();
    } else {
      lsSettleSeen.push_back(key);
    }
  }
  for (const Slide& s : slides) s.tile->MoveActionByPath(s.route);

  if (nMoveActionCount <= 0) {
    ++nMovePathIndex;
    lsSettleSeen.clear();
    CheckMovePath();
  }
}

void Board::onBlockMoveActionComplete() { CheckMovePath(); }

}  // namespace game
