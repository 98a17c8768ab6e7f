// Moving paths: the lines along which tiles slide into the gaps that removals leave.

#include <charconv>
#include <string>
#include <string_view>

#include "board/Board.h"
#include "engine/core/Log.h"
#include "tiles/Block.h"

namespace game {
namespace {

bool ParseInt(std::string_view s, int& out) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc{} && p == s.data() + s.size();
}

// The digit of a one-character piece; anything else stands for no direction.
int Direction(std::string_view piece) {
  const char c = piece.front();
  if (c >= '0' && c <= '9') return c - '0';
  eng::Log("Board: moving-path direction \"" + std::string(piece) + "\" is not a digit; no direction");
  return 0;
}

}  // namespace

void Board::InitMovePath(const std::string& strMovePath) {
  lsMovePath.clear();
  if (strMovePath.empty()) return;
  const std::string_view text = strMovePath;
  const size_t bar = text.find('|');
  const bool two = bar != std::string_view::npos && text.find('|', bar + 1) == std::string_view::npos;
  if (bar == std::string_view::npos && text.size() == 1) {
    UpdateMovePath(Direction(text), 0);
    return;
  }
  if (two && bar == 1 && text.size() == 3) {
    UpdateMovePath(Direction(text.substr(0, 1)), Direction(text.substr(2, 1)));
    return;
  }

  // Drawn lines: "x,y;x,y|x,y;...", each line stored last point first.
  MovePath path;
  size_t from = 0;
  for (;;) {
    const size_t end = text.find('|', from);
    const std::string_view piece = text.substr(from, end == std::string_view::npos ? end : end - from);
    std::vector<Point> line;
    size_t at = 0;
    for (;;) {
      const size_t semi = piece.find(';', at);
      const std::string_view pt = piece.substr(at, semi == std::string_view::npos ? semi : semi - at);
      const size_t comma = pt.find(',');
      int x = 0, y = 0;
      if (comma == std::string_view::npos || !ParseInt(pt.substr(0, comma), x) ||
          !ParseInt(pt.substr(comma + 1), y)) {
        eng::Log("Board: moving-path point \"" + std::string(pt) + "\" is not x,y; skipped");
      } else if (!Grid<int>::In(x + 1, y + 1)) {
        eng::Log("Board: moving-path point \"" + std::string(pt) + "\" lies outside the grid; skipped");
      } else {
        const Point p{x + 1, y + 1};
        bool seen = false;
        for (const Point q : line) seen = seen || SamePoint(p, q);
        // A line through one cell twice would pass its tiles back and forth for ever.
        if (seen)
          eng::Log("Board: moving-path point \"" + std::string(pt) + "\" repeats on its line; skipped");
        else
          line.push_back(p);
      }
      if (semi == std::string_view::npos) break;
      at = semi + 1;
    }
    path.lsMovePath.emplace_back(line.rbegin(), line.rend());
    if (end == std::string_view::npos) break;
    from = end + 1;
  }
  lsMovePath.push_back(std::move(path));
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
    if (computerMatch && computerMatch->CountLink() == 0 && _GameType == GameType::Start)
      StartCoroutine(ShuffleAll());
    nMovePathIndex = 0;
    return;
  }
  const MovePath& path = lsMovePath[static_cast<size_t>(nMovePathIndex)];
  std::vector<eng::Vec3> route;
  for (const std::vector<Point>& line : path.lsMovePath) {
    for (size_t k = 0; k + 1 < line.size();) {
      const Point here = line[k], next = line[k + 1];
      Block* t = tileBlock(next._x, next._y).Get();
      if (tileBlock(here._x, here._y) || !t) {
        ++k;
        continue;
      }
      route.clear();
      Point dest = here;
      for (size_t j = k + 1; j-- > 0;) {
        const Point p = line[j];
        if (tileBlock(p._x, p._y)) continue;
        route.push_back(GetPoints(p._x, p._y));
        dest = p;
      }
      t->SetPoint(dest);
      tileBlock(next._x, next._y) = nullptr;
      tileBlock(dest._x, dest._y) = t;
      t->MoveActionByPath(route);
      k = 0;
    }
  }
  if (nMoveActionCount <= 0) {
    ++nMovePathIndex;
    CheckMovePath();
  }
}

void Board::onBlockMoveActionComplete() { CheckMovePath(); }

}  // namespace game
