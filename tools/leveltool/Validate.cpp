#include "Validate.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <map>
#include <set>
#include <string_view>

#include "grid/Grid.h"

namespace leveltool {
namespace {

using game::Grid;
using game::kHeng;
using game::kShu;

// Returns one piece more than there are separators, so "a;;b" gives an empty middle piece and an
// empty text gives one empty piece. The pieces are views into the text, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char sep) {
  std::vector<std::string_view> out;
  size_t from = 0;
  for (;;) {
    const size_t at = text.find(sep, from);
    out.push_back(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
    if (at == std::string_view::npos) return out;
    from = at + 1;
  }
}

// The whole piece must be a number: "12x", an empty piece and a value too large for int all fail.
// The plus sign is removed by hand because from_chars does not accept one.
bool ParseInt(std::string_view s, int& out) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc{} && p == s.data() + s.size();
}

struct Cell {
  int t = -1, e = -1, a = -1;
  bool named = false;
};

enum class Kind { None, Random, Picture, Stone, ShapeStone, ShapeCard, Number, Card };

// What the board builds in a cell (the order of its rules).
Kind KindOf(const Cell& c) {
  // The first match wins, so the order matters. A face-down overlay beats the other codes, and a
  // picture code counts only without an extra code: 5|0|0 is a picture, while 5|0|3 falls through
  // to a shape card.
  if (c.e == 2) return Kind::Card;
  if (c.t >= 1 && c.t <= 49 && c.a <= 0) return c.t == 1 && c.a == 0 ? Kind::Random : Kind::Picture;
  if (c.t == 98 || c.t == 99) return Kind::Stone;
  if (c.t >= 103 && c.t <= 106) return Kind::ShapeStone;
  if (c.a >= 3 && c.a <= 8) return Kind::ShapeCard;
  if (c.a >= 501) return Kind::Number;
  return Kind::None;
}

}  // namespace

// The first chapter starts with 28 kinds and gains one every five levels until the cap: level 1
// gives 28, level 69 gives 41, and level 70 reaches 42.
int KindCount(int chapter, int level) { return chapter == 0 ? std::min(level / 5 + 28, 42) : 42; }

std::vector<Problem> ValidateRecord(const game::LevelInfo& r, int chapter, int level) {
  std::vector<Problem> out;
  auto bad = [&](const char* rule, std::string msg) { out.push_back({rule, std::move(msg)}); };

  // Grammar of the cell list.
  Grid<Cell> grid;
  if (r.Tile.empty()) bad("grammar", "the cell list is empty");
  int entryNo = 0;
  for (std::string_view entry : Split(r.Tile, ';')) {
    ++entryNo;
    const std::string where = "cell entry " + std::to_string(entryNo) + " \"" + std::string(entry) + "\"";
    if (r.Tile.empty()) break;
    const std::vector<std::string_view> parts = Split(entry, ',');
    if (entry.empty()) {
      bad("grammar", where + ": empty entry (a doubled or trailing ';')");
      continue;
    }
    if (parts.size() != 3) {
      bad("grammar", where + ": needs x,y,T|E|A");
      continue;
    }
    const std::vector<std::string_view> codes = Split(parts[2], '|');
    int x = 0, y = 0;
    Cell c;
    if (!ParseInt(parts[0], x) || !ParseInt(parts[1], y) || codes.size() != 3 || !ParseInt(codes[0], c.t) ||
        !ParseInt(codes[1], c.e) || !ParseInt(codes[2], c.a)) {
      bad("grammar", where + ": needs x,y,T|E|A with whole numbers");
      continue;
    }
    if (x < 0 || x > 10 || y < 0 || y > 11) {
      bad("grammar", where + ": lies outside the board (x 0..10, y 0..11)");
      continue;
    }
    Cell& g = grid(x + 1, y + 1);
    if (g.named) bad("grammar", where + ": names a cell a second time");
    c.named = true;
    g = c;
  }

  // Codes and precedence.
  for (int x = 1; x <= 11; ++x)
    for (int y = 1; y <= 12; ++y) {
      const Cell& c = grid(x, y);
      if (!c.named) continue;
      const std::string at = "cell " + std::to_string(x - 1) + "," + std::to_string(y - 1);
      const bool tOk = c.t == 0 || (c.t >= 1 && c.t <= 42) || c.t == 98 || c.t == 99 || (c.t >= 103 && c.t <= 106);
      const bool eOk = c.e == 0 || c.e == 2 || c.e == 9 || c.e == 107 || c.e == 108;
      const bool aOk = c.a == 0 || (c.a >= 3 && c.a <= 8) || (c.a >= 501 && c.a <= 509);
      if (!tOk) bad("codes", at + ": tile code " + std::to_string(c.t) + " is none the board knows");
      if (!eOk) bad("codes", at + ": overlay code " + std::to_string(c.e) + " is none the board knows");
      if (!aOk) bad("codes", at + ": extra code " + std::to_string(c.a) + " is none the board knows");
      if (!tOk || !eOk || !aOk) continue;
      const Kind k = KindOf(c);
      if (c.e == 2 && !(c.t == 1 || (c.t >= 2 && c.t <= 42 && c.a == 0) || (c.a >= 3 && c.a <= 8)))
        bad("precedence", at + ": a face-down card must hide a picture (T 1..42) or a shape card (A 3..8)");
      else if (c.a > 0 && c.e != 2 && (k == Kind::Picture || k == Kind::Stone || k == Kind::ShapeStone))
        bad("precedence", at + ": the extra code " + std::to_string(c.a) + " is hidden by the tile code " +
                              std::to_string(c.t));
      else if (c.a > 0 && c.t != 0 && c.e != 2)
        bad("precedence", at + ": a shape card or number needs tile code 0 (the tile code is not read)");
      if (k == Kind::None && (c.e == 9 || c.e == 107 || c.e == 108))
        bad("precedence", at + ": an overlay over no tile");
    }

  // Pairs that can be dealt.
  int random = 0;
  std::map<int, int> fixed;  // picture, shape card, number and hidden ids -> count
  std::map<int, int> locks, shapeStones;
  for (int x = 1; x <= 11; ++x)
    for (int y = 1; y <= 12; ++y) {
      const Cell& c = grid(x, y);
      if (!c.named) continue;
      switch (KindOf(c)) {
        case Kind::Random: ++random; break;
        case Kind::Card:
          if (c.a >= 1) ++fixed[c.a + 200];
          else if (c.t == 1) ++random;
          else ++fixed[c.t];
          break;
        case Kind::Picture: ++fixed[c.t]; break;
        case Kind::ShapeCard: ++fixed[c.a + 200]; break;
        case Kind::Number: ++fixed[c.a]; break;
        case Kind::ShapeStone: ++shapeStones[c.t]; break;
        default: break;
      }
      if (c.e == 107 || c.e == 108) ++locks[c.e];
    }
  if (random % 2) bad("pairs", "an odd number of random cells (" + std::to_string(random) + "): nothing is dealt");
  const int kinds = KindCount(chapter, level);
  if (r.BlockCount < 0 || r.BlockCount + 1 > kinds)
    bad("pairs", "BlockCount " + std::to_string(r.BlockCount) + " needs " + std::to_string(r.BlockCount + 1) +
                     " pictures; this level deals from " + std::to_string(kinds));
  for (const auto& [id, n] : fixed)
    if (n % 2) bad("pairs", "id " + std::to_string(id) + " appears " + std::to_string(n) + " times: one is left over");
  if (random == 0 && fixed.empty()) bad("pairs", "no tile to clear");

  // Keys and shape cards.
  for (const auto& [lock, n] : locks)
    if (fixed[lock + 100] < 2)
      bad("keys", std::to_string(n) + (lock == 107 ? " gold" : " silver") + " locks but no pair of keys " +
                      std::to_string(lock + 100));
  for (const auto& [stone, n] : shapeStones)
    if (fixed[stone + 100] < 2)
      bad("keys", std::to_string(n) + " shape stones " + std::to_string(stone) + " but no pair of shape cards " +
                      std::to_string(stone + 100));
  for (int x = 1; x <= 11; ++x)
    for (int y = 1; y <= 12; ++y) {
      const Cell& c = grid(x, y);
      const int id = KindOf(c) == Kind::ShapeCard || (c.e == 2 && c.a >= 3) ? c.a + 200 : 0;
      if ((id == 207 || id == 208) && c.e == id - 100)
        bad("keys", "cell " + std::to_string(x - 1) + "," + std::to_string(y - 1) + ": key " + std::to_string(id) +
                        " sits under the lock it opens");
    }

  // Numbers 501.. without gaps. A gap is one problem whatever its width: a stray huge number
  // must not become a problem for each number below it.
  long long next = 501;
  for (const auto& [id, n] : fixed) {
    if (id < 501) continue;
    if (id > next) {
      const long long first = next - 500, last = static_cast<long long>(id) - 501;
      bad("numbers", first == last ? "number " + std::to_string(first) + " is missing (numbers run from 1)"
                                   : "numbers " + std::to_string(first) + " to " + std::to_string(last) +
                                         " are missing (numbers run from 1)");
    }
    next = static_cast<long long>(id) + 1;
  }

  // Every tile reachable in principle: stones never leave, so a tile walled in by stones and the
  // edge of the grid can never be linked.
  std::array<bool, kHeng * kShu> seen{};
  std::vector<std::pair<int, int>> todo;
  auto stone = [&](int x, int y) { return grid(x, y).named && KindOf(grid(x, y)) == Kind::Stone; };
  for (int x = 0; x < kHeng; ++x)
    for (int y = 0; y < kShu; ++y)
      if (x == 0 || y == 0 || x == kHeng - 1 || y == kShu - 1) {
        seen[static_cast<size_t>(x * kShu + y)] = true;
        todo.emplace_back(x, y);
      }
  while (!todo.empty()) {
    const auto [x, y] = todo.back();
    todo.pop_back();
    for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
      const int nx = x + dx, ny = y + dy;
      if (!Grid<int>::In(nx, ny) || seen[static_cast<size_t>(nx * kShu + ny)] || stone(nx, ny)) continue;
      seen[static_cast<size_t>(nx * kShu + ny)] = true;
      todo.emplace_back(nx, ny);
    }
  }
  for (int x = 1; x <= 11; ++x)
    for (int y = 1; y <= 12; ++y) {
      const Cell& c = grid(x, y);
      const Kind k = c.named ? KindOf(c) : Kind::None;
      if (k != Kind::None && k != Kind::Stone && !seen[static_cast<size_t>(x * kShu + y)])
        bad("reach", "cell " + std::to_string(x - 1) + "," + std::to_string(y - 1) + ": walled in by stones");
    }

  // Moving paths.
  const std::string& mp = r.MovePath;
  if (!mp.empty()) {
    const std::vector<std::string_view> pieces = Split(mp, '|');
    const bool dirs = (pieces.size() == 1 && mp.size() == 1) ||
                      (pieces.size() == 2 && pieces[0].size() == 1 && pieces[1].size() == 1);
    if (dirs) {
      for (std::string_view p : pieces)
        if (p[0] < '0' || p[0] > '4') bad("grammar", "moving-path direction \"" + std::string(p) + "\" is not 0..4");
    } else {
      for (std::string_view line : pieces) {
        std::set<std::pair<int, int>> onLine;
        for (std::string_view pt : Split(line, ';')) {
          const std::vector<std::string_view> xy = Split(pt, ',');
          int x = 0, y = 0;
          if (xy.size() != 2 || !ParseInt(xy[0], x) || !ParseInt(xy[1], y) || x < 0 || x > 10 || y < 0 || y > 11) {
            bad("grammar", "moving-path point \"" + std::string(pt) + "\" is not x,y on the board");
            continue;
          }
          if (!onLine.insert({x, y}).second)
            bad("grammar", "moving-path point \"" + std::string(pt) + "\" repeats on its line");
        }
      }
    }
  }

  if (r.Time < 30 || r.Time > 300) bad("time", "time " + std::to_string(r.Time) + " s is outside 30..300 s");
  return out;
}

}  // namespace leveltool
