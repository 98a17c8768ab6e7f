#include "Generate.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "Validate.h"

namespace leveltool {
namespace {

// splitmix64: the generator's own random numbers, the same on every platform.
struct Rng {
  // The whole state is this one counter, so a level can be rebuilt from its seed alone. Adding,
  // removing or reordering a draw changes every later value, and with it the levels an existing
  // plan produces.
  uint64_t s;
  uint64_t Next() {
    uint64_t z = (s += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Gives 0..n-1. For n <= 1 it returns 0 without drawing, so such a call does not advance the
  // sequence.
  int Below(int n) { return n <= 1 ? 0 : static_cast<int>(Next() % static_cast<uint64_t>(n)); }
  // Keeps the top 53 bits and divides by 2^53, which fits a double exactly and gives a value from
  // 0 up to but not including 1.
  double Unit() { return static_cast<double>(Next() >> 11) / 9007199254740992.0; }
};

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> out;
  std::istringstream in(line);
  std::string w;
  while (in >> w) out.push_back(w);
  return out;
}

// Reads "12" as 12..12 and "5-9" as 5..9. A falling range such as "9-5" returns false, yet a and b
// are already set by then. A leading minus fails too, because the text before the dash is empty
// and stoi throws.
bool Range(const std::string& w, int& a, int& b) {
  const size_t dash = w.find('-');
  try {
    if (dash == std::string::npos) {
      a = b = std::stoi(w);
    } else {
      a = std::stoi(w.substr(0, dash));
      b = std::stoi(w.substr(dash + 1));
    }
  } catch (...) {
    return false;
  }
  return a <= b;
}

// The words a plan may use in its rows and after "off". Build looks for the same spellings, so a
// name added only here would be accepted and then change nothing.
const std::set<std::string> kMechanics = {"stones", "cards", "ice",  "gold", "silver",    "shapes",     "numbers",
                                          "fall",   "rise",  "left", "right", "fall+left", "rise+right", "lines"};

// Rounds to the nearest whole number: 40 to 60 at t = 0.25 gives 45. It works for falling ranges
// as well, since b - a may be negative.
int Lerp(int a, int b, double t) { return static_cast<int>(std::lround(a + (b - a) * t)); }

// The defaults make a new cell a plain random tile. Build gives a cell its role by changing t, e
// or a, and counts on untouched cells still holding 1, 0, 0.
struct Cell {
  int x, y;  // level coordinates
  int t = 1, e = 0, a = 0;
};

}  // namespace

bool ReadPlan(const std::string& text, Plan& plan, std::string& error) {
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    const size_t hash = line.find('#');
    if (hash != std::string::npos) line.resize(hash);
    std::vector<std::string> w = Words(line);
    if (w.empty()) continue;
    auto fail = [&](const std::string& why) {
      error = "line " + std::to_string(lineNo) + ": " + why;
      return false;
    };
    try {
      if (w[0] == "seed" && w.size() == 2) {
        plan.seed = std::stoull(w[1]);
      } else if (w[0] == "deals" && w.size() == 2) {
        plan.deals = std::stoi(w[1]);
      } else if (w[0] == "deals-moving" && w.size() == 2) {
        plan.movingDeals = std::stoi(w[1]);
      } else if (w[0] == "win-share" && w.size() == 2) {
        plan.winShare = std::stod(w[1]);
      } else if (w[0] == "slack" && w.size() == 2 && !plan.chapters.empty()) {
        const size_t dash = w[1].find('-');
        if (dash == std::string::npos) return fail("slack in a chapter needs A-B");
        plan.chapterSlack.resize(plan.chapters.size());
        plan.chapterSlack.back() = {std::stod(w[1].substr(0, dash)), std::stod(w[1].substr(dash + 1))};
      } else if (w[0] == "slack" && w.size() == 2) {
        plan.slack = std::stod(w[1]);
      } else if (w[0] == "fumbles" && w.size() == 2) {
        plan.fumbles = std::stoi(w[1]);
      } else if (w[0] == "tutorial" && w.size() == 2) {
        plan.tutorialTile = w[1];
      } else if (w[0] == "off") {
        for (size_t i = 1; i < w.size(); ++i) {
          if (!kMechanics.count(w[i])) return fail("no mechanic called " + w[i]);
          plan.off.insert(w[i]);
        }
      } else if (w[0] == "chapter") {
        plan.chapters.emplace_back();
      } else if (w[0] == "levels") {
        if (plan.chapters.empty()) return fail("levels before the first chapter");
        PlanRow row;
        if (w.size() < 2 || !Range(w[1], row.first, row.last)) return fail("levels needs A-B");
        row.spanFirst = row.first;
        row.spanLast = row.last;
        if (w.size() > 2 && w[2] == "of") {  // levels A-B of C-D: part of a wider row
          if (w.size() < 4 || !Range(w[3], row.spanFirst, row.spanLast) || row.spanFirst > row.first ||
              row.spanLast < row.last)
            return fail("levels A-B of C-D needs C <= A and B <= D");
          w.erase(w.begin() + 2, w.begin() + 4);
        }
        size_t i = 2;
        if (i < w.size() && w[i] == "tutorial") {
          row.tutorial = true;
          ++i;
        } else {
          if (w.size() < 4 || !Range(w[2], row.tilesFrom, row.tilesTo) ||
              !Range(w[3], row.picturesFrom, row.picturesTo)) {
            // ranges may also fall (fewer pictures later); read them as written
            const size_t d2 = w.size() > 2 ? w[2].find('-') : std::string::npos;
            const size_t d3 = w.size() > 3 ? w[3].find('-') : std::string::npos;
            if (w.size() < 4 || d2 == std::string::npos || d3 == std::string::npos)
              return fail("levels A-B TILES PICTURES [mechanics]");
            row.tilesFrom = std::stoi(w[2].substr(0, d2));
            row.tilesTo = std::stoi(w[2].substr(d2 + 1));
            row.picturesFrom = std::stoi(w[3].substr(0, d3));
            row.picturesTo = std::stoi(w[3].substr(d3 + 1));
          }
          i = 4;
        }
        for (; i < w.size(); ++i) {
          if (w[i] == "-") continue;
          if (!kMechanics.count(w[i])) return fail("no mechanic called " + w[i]);
          row.mechanics.push_back(w[i]);
        }
        plan.chapters.back().push_back(row);
      } else {
        return fail("cannot read \"" + line + "\"");
      }
    } catch (...) {
      return fail("a number does not read");
    }
  }
  for (size_t c = 0; c < plan.chapters.size(); ++c) {
    int next = 1;
    for (const PlanRow& r : plan.chapters[c]) {
      if (r.first != next) {
        error = "chapter " + std::to_string(c + 1) + ": levels " + std::to_string(next) + ".. are not planned";
        return false;
      }
      next = r.last + 1;
    }
    if (next != 121) {
      error = "chapter " + std::to_string(c + 1) + " does not end at level 120";
      return false;
    }
  }
  return true;
}

namespace {

// The cells of a board of `total` cells, left-right symmetric where the count allows, centred.
std::vector<Cell> Shape(int total, Rng& rng) {
  // The style picks which cells of the bounding box fill first. The width starts near the 11:12
  // proportion of the board and varies by one: 48 cells give sqrt(44), rounded to 7, so 6 to 8
  // columns, and the height is the rounded-up quotient.
  const int style = rng.Below(5);
  int w = std::clamp(static_cast<int>(std::lround(std::sqrt(total * 11.0 / 12.0))) + rng.Below(3) - 1, 2, 11);
  int h = (total + w - 1) / w;
  // A narrow draw can come out too tall. With 132 cells and w = 10 the height would be 14, so it
  // becomes 12 rows of 11.
  if (h > 12) {
    h = 12;
    w = std::min(11, (total + 11) / 12);
  }
  // Styles 0 and 1 fill their box almost completely. The others need spare cells, or their outline
  // could not show: 48 cells in a 7 by 7 box get 8 by 8, which leaves 16 cells out.
  if (style >= 2 && w < 11 && h < 12 && total > 12) {  // room for a cut-out shape
    ++w;
    if (h < 12) ++h;
  }
  while (w * h < total) (w < 11 ? w : h)++;
  const double cx = (w - 1) / 2.0, cy = (h - 1) / 2.0;
  struct Group {
    double pri;
    std::vector<std::pair<int, int>> cells;
  };
  std::vector<Group> groups;
  const double jitter = 0.35;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x <= (w - 1) / 2; ++x) {
      // Only the left half is walked; each cell brings its mirror along under one priority, so
      // both enter the board together. In an odd width the middle column is its own mirror and
      // makes a group of one.
      const int mx = w - 1 - x;
      const double dx = std::abs(x - cx) / std::max(1.0, cx + 0.5), dy = std::abs(y - cy) / std::max(1.0, cy + 0.5);
      double pri = 0;
      switch (style) {
        case 0: pri = std::max(dx, dy); break;             // rectangle
        case 1: pri = dy + 0.3 * dx; break;                // wide bars
        case 2: pri = dx + dy; break;                      // diamond
        case 3: pri = dx * dx + dy * dy; break;            // round
        default: pri = std::min(dx, dy) + 0.2 * (dx + dy);  // cross
      }
      // The random part adds less than 0.105, enough to roughen the outline without hiding the
      // style. Lower priorities are taken first.
      Group g{pri + jitter * rng.Unit() * 0.3, {{x, y}}};
      if (mx != x) g.cells.push_back({mx, y});
      groups.push_back(g);
    }
  std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) { return a.pri < b.pri; });
  std::vector<std::pair<int, int>> chosen;
  for (size_t i = 0; i < groups.size() && static_cast<int>(chosen.size()) < total; ++i) {
    const Group& g = groups[i];
    if (static_cast<int>(chosen.size() + g.cells.size()) <= total) {
      for (auto c : g.cells) chosen.push_back(c);
    } else {
      // Reached when one place is left and the next group is a pair: only its left cell is taken,
      // which brings the count to exactly total and costs the symmetry of that pair.
      chosen.push_back(g.cells.front());
    }
  }
  const int x0 = (11 - w) / 2, y0 = (12 - h) / 2;
  std::vector<Cell> out;
  for (auto [x, y] : chosen) out.push_back({x + x0, y + y0});
  // A fixed order, highest y first and then left to right. It decides the order of entries in the
  // record, which index Pick gives a cell, and which cell is "first" when Build empties one to
  // keep pairs even.
  std::sort(out.begin(), out.end(), [](const Cell& a, const Cell& b) { return a.y != b.y ? a.y > b.y : a.x < b.x; });
  return out;
}

std::string TileText(const std::vector<Cell>& cells) {
  std::string s;
  for (const Cell& c : cells) {
    if (!s.empty()) s += ';';
    s += std::to_string(c.x) + "," + std::to_string(c.y) + "," + std::to_string(c.t) + "|" + std::to_string(c.e) +
         "|" + std::to_string(c.a);
  }
  return s;
}

// Picks `n` cells among those for which `ok` holds, spread over the board.
std::vector<size_t> Pick(std::vector<Cell>& cells, int n, Rng& rng, const std::function<bool(const Cell&)>& ok) {
  // Collects the matching indices, shuffles them all, then cuts the list to n. The result is
  // shorter than n when too few cells match and empty for n <= 0, so callers cannot count on
  // getting n cells. The test runs on all cells before the caller changes any.
  std::vector<size_t> idx;
  for (size_t i = 0; i < cells.size(); ++i)
    if (ok(cells[i])) idx.push_back(i);
  for (size_t i = idx.size(); i > 1; --i) std::swap(idx[i - 1], idx[static_cast<size_t>(rng.Below(static_cast<int>(i)))]);
  if (static_cast<int>(idx.size()) > n) idx.resize(static_cast<size_t>(std::max(0, n)));
  return idx;
}

// True when all four side neighbours are on the board. Diagonal cells lie at distance 2 and the
// cell itself at 0, so neither counts.
bool Interior(const std::vector<Cell>& cells, const Cell& c) {
  int around = 0;
  for (const Cell& o : cells)
    if (std::abs(o.x - c.x) + std::abs(o.y - c.y) == 1) ++around;
  return around == 4;
}

// Layouts that can end on a board no re-deal of the faces helps. The shuffle re-deals only the
// plain face-up tiles: face-down cards, keys, numbers and shape cards keep their pictures, ice
// keeps its tile, and stones never move.
//   - Two kept tiles of one picture whose every path of at most two turns runs through two other
//     tiles, which may hold one picture and whose every path runs through the kept two (or the
//     stones): once those four are the last, re-dealing the other two only swaps equal faces. The
//     plainest is a 2 x 2 square with the kept pair on one diagonal; stones make wider ones.
//   - On a board without moving paths, two cells that no path joins past the stones: a dead end
//     whenever they hold the last pair.
//   - A tile under ice next to at most one other tile: matching a neighbour thaws it, and that
//     one neighbour may be its own partner.
constexpr int kGridW = 13, kGridH = 14;  // the board's 11 x 12 cells and the ring paths may use

bool Stone(const Cell& c) { return c.t == 98 || c.t == 99; }
bool Holds(const Cell& c) { return !Stone(c) && !(c.t == 0 && c.a == 0); }  // a tile on the cell
bool Plain(const Cell& c) { return c.t == 1 && c.e == 0 && c.a == 0; }
// What a tile keeps through a shuffle: -1 a face-down card's picture, a fixed id, -2 a shape
// stone (no picture), or 0 (re-dealt).
int Kept(const Cell& c) { return c.e == 2 ? -1 : c.a > 0 ? c.a : c.t >= 103 && c.t <= 106 ? -2 : 0; }
// Two tiles that keep one picture through every shuffle (two cards may be dealt one picture).
bool KeptPair(const Cell& a, const Cell& b) { return (Kept(a) == -1 || Kept(a) > 0) && Kept(a) == Kept(b); }
// Two tiles that may hold one picture at the end.
bool MayMatch(const Cell& a, const Cell& b) {
  const int ka = Kept(a), kb = Kept(b);
  if (ka == -2 || kb == -2) return false;
  return ka > 0 || kb > 0 ? ka == kb : true;
}

int GridCell(const Cell& c) { return (c.x + 1) * kGridH + c.y + 1; }

// The board's stones and tiles on the grid.
struct Occupancy {
  std::vector<int> tile = std::vector<int>(kGridW * kGridH, -1);  // index into the cells
  std::vector<char> wall = std::vector<char>(kGridW * kGridH, 0);
  explicit Occupancy(const std::vector<Cell>& cells) {
    for (size_t i = 0; i < cells.size(); ++i) {
      if (cells[i].x < 0 || cells[i].x >= 11 || cells[i].y < 0 || cells[i].y >= 12) continue;
      if (Stone(cells[i])) wall[static_cast<size_t>(GridCell(cells[i]))] = 1;
      else if (Holds(cells[i])) tile[static_cast<size_t>(GridCell(cells[i]))] = static_cast<int>(i);
    }
  }
};

// Every path of at most two turns from a to b past the stones, as the grid cells between them.
std::vector<std::vector<int>> Paths(const Occupancy& o, const Cell& a, const Cell& b) {
  const int ax = a.x + 1, ay = a.y + 1, bx = b.x + 1, by = b.y + 1;
  std::vector<std::vector<int>> out;
  auto walk = [&](const std::vector<std::pair<int, int>>& corners) {
    std::vector<int> cells;
    int x = ax, y = ay;
    for (size_t k = 0; k < corners.size(); ++k) {
      const auto [cx, cy] = corners[k];
      while (x != cx || y != cy) {
        x += (cx > x) - (cx < x);
        y += (cy > y) - (cy < y);
        if (x == bx && y == by) {  // a path ends at b; one that would go on passes through it
          for (size_t r = k; r < corners.size(); ++r)
            if (corners[r] != std::pair{bx, by}) return;
          out.push_back(cells);
          return;
        }
        if ((x == ax && y == ay) || x < 0 || x >= kGridW || y < 0 || y >= kGridH ||
            o.wall[static_cast<size_t>(x * kGridH + y)])
          return;
        cells.push_back(x * kGridH + y);
      }
    }
  };
  for (int x = 0; x < kGridW; ++x) walk({{x, ay}, {x, by}, {bx, by}});
  for (int y = 0; y < kGridH; ++y) walk({{ax, y}, {bx, y}, {bx, by}});
  return out;
}

bool Through(const std::vector<int>& path, int cell) { return std::find(path.begin(), path.end(), cell) != path.end(); }

// Whether a path joins a and b that crosses none of the given cells.
bool JoinsPast(const Occupancy& o, const Cell& a, const Cell& b, std::initializer_list<int> closed) {
  for (const std::vector<int>& p : Paths(o, a, b)) {
    bool open = true;
    for (int c : closed) open = open && !Through(p, c);
    if (open) return true;
  }
  return false;
}

// Pairs of tiles that no path joins past the stones.
int WalledPairs(const std::vector<Cell>& cells) {
  const Occupancy o(cells);
  int n = 0;
  for (size_t i = 0; i < cells.size(); ++i)
    for (size_t j = i + 1; j < cells.size(); ++j)
      if (Holds(cells[i]) && Holds(cells[j])) n += Paths(o, cells[i], cells[j]).empty();
  return n;
}

// The blocked fours (above) with tile i in the kept pair; with `diagonalOnly`, only the squares.
int BlockedFoursOf(const std::vector<Cell>& cells, const Occupancy& o, size_t i, bool diagonalOnly) {
  int n = 0;
  const Cell& p = cells[i];
  for (size_t j = 0; j < cells.size(); ++j) {
    const Cell& q = cells[j];
    if (j == i || !Holds(q) || !KeptPair(p, q)) continue;
    if (diagonalOnly && (std::abs(p.x - q.x) != 1 || std::abs(p.y - q.y) != 1)) continue;
    const std::vector<std::vector<int>> paths = Paths(o, p, q);
    if (paths.empty()) continue;  // walled apart: WalledPairs
    const std::vector<int>* shortest = &paths.front();
    for (const std::vector<int>& path : paths)
      if (path.size() < shortest->size()) shortest = &path;
    const int pc = GridCell(p), qc = GridCell(q);
    auto blockedFour = [&](int c1, int c2) {
      const int t1 = o.tile[static_cast<size_t>(c1)], t2 = o.tile[static_cast<size_t>(c2)];
      if (t1 < 0 || t2 < 0 || t1 == t2) return false;
      const Cell &o1 = cells[static_cast<size_t>(t1)], &o2 = cells[static_cast<size_t>(t2)];
      return MayMatch(o1, o2) && !JoinsPast(o, o1, o2, {pc, qc});
    };
    for (int c1 : *shortest) {
      if (o.tile[static_cast<size_t>(c1)] < 0) continue;
      std::vector<const std::vector<int>*> rest;
      for (const std::vector<int>& path : paths)
        if (!Through(path, c1)) rest.push_back(&path);
      if (rest.empty()) {  // one tile closes every way: with any tile it cannot reach
        for (size_t k = 0; k < cells.size(); ++k)
          if (k != i && k != j && Holds(cells[k]) && blockedFour(c1, GridCell(cells[k]))) ++n;
        continue;
      }
      const std::vector<int>* next = rest.front();
      for (const std::vector<int>* path : rest)
        if (path->size() < next->size()) next = path;
      for (int c2 : *next) {
        bool all = true;
        for (const std::vector<int>* path : rest) all = all && Through(*path, c2);
        if (all && blockedFour(c1, c2)) ++n;
      }
    }
  }
  return n;
}

int BlockedFours(const std::vector<Cell>& cells, bool diagonalOnly) {
  const Occupancy o(cells);
  int n = 0;
  for (size_t i = 0; i < cells.size(); ++i)
    if (Holds(cells[i]) && (Kept(cells[i]) == -1 || Kept(cells[i]) > 0)) n += BlockedFoursOf(cells, o, i, diagonalOnly);
  return n / 2;  // each four is found from both tiles of its kept pair
}

// Tiles on the four cells next to c.
int TilesAround(const Occupancy& o, const Cell& c) {
  int n = 0;
  for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
    const int x = c.x + 1 + dx, y = c.y + 1 + dy;
    n += x >= 0 && x < kGridW && y >= 0 && y < kGridH && o.tile[static_cast<size_t>(x * kGridH + y)] >= 0;
  }
  return n;
}

int LonelyIce(const std::vector<Cell>& cells) {
  const Occupancy o(cells);
  int n = 0;
  for (const Cell& c : cells) n += c.e == 9 && TilesAround(o, c) < 2;
  return n;
}

// Mends those layouts, drawing random numbers only where one is found (a layout with none stays
// as it was): on a board without moving paths, the stones that wall pairs apart go, the one that
// frees the most pairs first; a kept tile in a blocked four moves to a plain cell where it is in
// none (the tiles stay where they were: only what they keep moves); ice next to fewer than two
// tiles moves to a plain tile among more.
void MendDeadEnds(std::vector<Cell>& cells, bool moving, Rng& rng) {
  if (!moving) {
    for (int walled = WalledPairs(cells); walled > 0;) {
      size_t best = cells.size();
      int bestLeft = walled;
      for (size_t i = 0; i < cells.size(); ++i) {
        if (!Stone(cells[i])) continue;
        const int t = cells[i].t;
        cells[i].t = 0;
        const int left = WalledPairs(cells);
        cells[i].t = t;
        if (left < bestLeft) best = i, bestLeft = left;
      }
      if (best == cells.size()) break;
      cells[best].t = 0;  // an empty cell of the board
      walled = bestLeft;
    }
  }
  // Stones stay now, and so does every tile: the grid's occupancy no longer changes.
  const Occupancy o(cells);
  auto plainCells = [&](const std::function<bool(const Cell&)>& ok) {
    std::vector<size_t> idx;
    for (size_t i = 0; i < cells.size(); ++i)
      if (Plain(cells[i]) && ok(cells[i])) idx.push_back(i);
    return idx;
  };
  auto moveKept = [](std::vector<Cell>& v, size_t a, size_t b) {
    if (v[a].e == 2) {
      v[a].e = 0;
      v[b].e = 2;
    } else {
      v[b].t = 0;
      v[b].a = v[a].a;
      v[a].t = 1;
      v[a].a = 0;
    }
  };
  for (int guard = 0; guard < 64; ++guard) {
    size_t from = cells.size();
    for (size_t i = 0; i < cells.size() && from == cells.size(); ++i)
      if (Holds(cells[i]) && (Kept(cells[i]) == -1 || Kept(cells[i]) > 0) && BlockedFoursOf(cells, o, i, moving) > 0)
        from = i;
    if (from == cells.size()) break;
    std::vector<size_t> to = plainCells([](const Cell&) { return true; });
    for (size_t k = to.size(); k > 1; --k) std::swap(to[k - 1], to[static_cast<size_t>(rng.Below(static_cast<int>(k)))]);
    bool moved = false;
    for (size_t k = 0; k < to.size() && !moved; ++k) {
      std::vector<Cell> trial = cells;
      moveKept(trial, from, to[k]);
      // The kept tile's new cell (a number's pair moves its id, a card its cover).
      if (BlockedFoursOf(trial, o, to[k], moving) > 0) continue;
      cells = trial;
      moved = true;
    }
    if (!moved) break;
  }
  for (int guard = 0; guard < 64; ++guard) {
    size_t from = cells.size();
    for (size_t i = 0; i < cells.size() && from == cells.size(); ++i)
      if (cells[i].e == 9 && TilesAround(o, cells[i]) < 2) from = i;
    if (from == cells.size()) break;
    const std::vector<size_t> to = plainCells([&](const Cell& c) { return TilesAround(o, c) >= 2; });
    if (to.empty()) break;
    cells[from].e = 0;
    cells[to[static_cast<size_t>(rng.Below(static_cast<int>(to.size())))]].e = 9;
  }
}

std::vector<Cell> ReadCells(const std::string& tile) {
  std::vector<Cell> cells;
  std::istringstream in(tile);
  std::string entry;
  while (std::getline(in, entry, ';')) {
    Cell c{0, 0};
    if (std::sscanf(entry.c_str(), "%d,%d,%d|%d|%d", &c.x, &c.y, &c.t, &c.e, &c.a) == 5) cells.push_back(c);
  }
  return cells;
}

// One attempt at a level: the plan row's numbers at this point of the row, eased by `ease`
// (0 on the first attempt, growing with failed attempts).
game::LevelInfo Build(const Plan& plan, const PlanRow& row, int level, std::vector<std::string> mech, double ease,
                      Rng& rng) {
  game::LevelInfo r;
  r.Level = level;
  const double t =
      row.spanLast > row.spanFirst ? (level - row.spanFirst) / double(row.spanLast - row.spanFirst) : 0.0;
  int tiles = Lerp(row.tilesFrom, row.tilesTo, t);
  tiles = std::max(8, static_cast<int>(tiles * (1 - 0.04 * ease)));
  tiles -= tiles % 2;
  const int pictures = std::max(2, static_cast<int>(std::lround(Lerp(row.picturesFrom, row.picturesTo, t) * (1 - 0.12 * ease))));
  r.BlockCount = pictures - 1;
  const double power = std::max(0.15, (0.4 + 0.6 * t) * (1 - 0.15 * ease));  // how much of each mechanic
  auto has = [&](const char* m) { return std::find(mech.begin(), mech.end(), m) != mech.end(); };

  int stones = 0;
  if (has("stones")) stones = 2 * std::max(1, static_cast<int>(std::lround(power * (1 + tiles / 16.0))));
  std::vector<Cell> cells = Shape(tiles + stones, rng);
  // Stones inside the board, where they split it.
  if (stones) {
    for (size_t i : Pick(cells, stones, rng, [&](const Cell& c) { return Interior(cells, c) || rng.Below(3) == 0; }))
      cells[i].t = 98 + rng.Below(2);
  }
  int clearable = 0;
  for (const Cell& c : cells) clearable += c.t != 98 && c.t != 99;
  if (clearable % 2) {  // keep the pairs whole: one cell stays an empty cell of the board
    for (Cell& c : cells)
      if (c.t == 1) {
        c.t = 0;
        break;
      }
  }
  auto plain = [](const Cell& c) { return c.t == 1 && c.e == 0 && c.a == 0; };
  // Tiles the player clears in pairs of a fixed id: keys, shape cards, numbers.
  auto pairOf = [&](int a, int count) {
    for (size_t i : Pick(cells, count, rng, plain)) {
      cells[i].t = 0;
      cells[i].a = a;
    }
  };
  if (has("gold") || has("silver")) {
    for (const char* which : {"gold", "silver"}) {
      if (!has(which)) continue;
      const int lock = which[0] == 'g' ? 107 : 108;
      pairOf(lock - 100, 2);
      const int n = std::max(2, static_cast<int>(std::lround(power * (2 + tiles / 10.0))));
      for (size_t i : Pick(cells, n, rng, plain)) cells[i].e = lock;
    }
  }
  if (has("shapes")) {
    const int shape = rng.Below(4);
    pairOf(3 + shape, 2);
    const int n = std::max(1, static_cast<int>(std::lround(power * (1 + tiles / 14.0))));
    for (size_t i : Pick(cells, n, rng, [&](const Cell& c) { return plain(c); })) cells[i].t = 103 + shape;
  }
  if (has("numbers")) {
    const int n = std::clamp(static_cast<int>(std::lround(power * (1 + tiles / 12.0))) + 1, 2, 9);
    for (int k = 0; k < n; ++k) pairOf(501 + k, 2);
  }
  if (has("ice")) {
    const int n = std::max(2, static_cast<int>(std::lround(power * tiles * 0.22)));
    for (size_t i : Pick(cells, n, rng, plain)) cells[i].e = 9;
  }
  if (has("cards")) {
    const int n = std::max(2, static_cast<int>(std::lround(power * tiles * 0.3)));
    for (size_t i : Pick(cells, n, rng, plain)) cells[i].e = 2;
  }
  // The random cells must come in pairs: shape stones may have left an odd count.
  int random = 0;
  for (const Cell& c : cells) random += c.t == 1 && c.a == 0;
  if (random % 2) {
    for (Cell& c : cells)
      if (plain(c)) {
        c.t = 0;
        break;
      }
  }
  const bool moving = has("fall") || has("rise") || has("left") || has("right") || has("fall+left") ||
                      has("rise+right") || has("lines");
  MendDeadEnds(cells, moving, rng);
  r.Tile = TileText(cells);

  if (has("fall")) r.MovePath = "1";
  if (has("rise")) r.MovePath = "2";
  if (has("left")) r.MovePath = "3";
  if (has("right")) r.MovePath = "4";
  if (has("fall+left")) r.MovePath = "1|3";
  if (has("rise+right")) r.MovePath = "2|4";
  if (has("lines")) {
    // Each row splits in the middle: its left half slides left, its right half slides right.
    std::map<int, std::vector<int>> rows;
    for (const Cell& c : cells) rows[c.y].push_back(c.x);
    std::string text;
    for (auto& [y, xs] : rows) {
      std::sort(xs.begin(), xs.end());
      if (xs.size() < 4) continue;
      const size_t half = xs.size() / 2;
      std::string left, right;
      for (size_t i = half; i-- > 0;) left += (left.empty() ? "" : ";") + std::to_string(xs[i]) + "," + std::to_string(y);
      for (size_t i = half; i < xs.size(); ++i)
        right += (right.empty() ? "" : ";") + std::to_string(xs[i]) + "," + std::to_string(y);
      text += (text.empty() ? "" : "|") + left + "|" + right;
    }
    r.MovePath = text;
  }
  (void)plan;
  return r;
}

}  // namespace

void MeasureLevel(Sim& sim, const game::LevelInfo& record, int chapter, int level, int deals, bool timeIt,
                  LevelReport& rep, int fumbles, const Gate* gate, int firstDeal) {
  rep.chapter = chapter;
  rep.level = level;
  rep.deals = deals;
  rep.clearedNoShuffle = rep.clearedAtAll = rep.deadStart = rep.plays = rep.deadEnds = rep.stuck = 0;
  rep.fumbles = rep.fumbleStuck = rep.fumbleDeadEnds = rep.fumbleWon = 0;
  rep.failed = false;
  rep.why.clear();
  // What the record holds.
  rep.tiles = rep.stones = rep.obstacles = 0;
  std::set<std::string> mech;
  {
    std::istringstream in(record.Tile);
    std::string entry;
    while (std::getline(in, entry, ';')) {
      int x, y, t, e, a;
      if (std::sscanf(entry.c_str(), "%d,%d,%d|%d|%d", &x, &y, &t, &e, &a) != 5) continue;
      if (t == 98 || t == 99) {
        ++rep.stones;
        mech.insert("stones");
        continue;
      }
      ++rep.tiles;
      if (e == 2) mech.insert("cards"), ++rep.obstacles;
      if (e == 9) mech.insert("ice"), ++rep.obstacles;
      if (e == 107) mech.insert("gold"), ++rep.obstacles;
      if (e == 108) mech.insert("silver"), ++rep.obstacles;
      if (t >= 103 && t <= 106) mech.insert("shapes"), ++rep.obstacles;
      if (a >= 501) mech.insert("numbers"), ++rep.obstacles;
    }
  }
  rep.obstacles += rep.stones;
  rep.pictures = record.BlockCount + 1;
  rep.movingPath = !record.MovePath.empty();
  if (rep.movingPath) mech.insert("paths");
  rep.mechanics.clear();
  for (const std::string& m : mech) rep.mechanics += (rep.mechanics.empty() ? "" : ",") + m;

  sim.SetLevel(chapter, level, record);
  double shuffles = 0, moves = 0, tight = 0;
  int steps = 0;
  for (int n = 1; n <= deals; ++n) {
    const int d = firstDeal - 1 + n;  // the deal; n counts them
    PlayOptions o;
    o.maxShuffles = 0;
    Outcome best;
    bool clean = false;
    // The solver: a greedy player on the board's own link search; a deal it loses is played
    // again with other tie-breaks, four times at most.
    for (uint64_t tryNo = 1; tryNo <= 5 && !clean; ++tryNo) {
      o.choiceSeed = tryNo * 7919 + static_cast<uint64_t>(d);
      best = sim.Play(static_cast<uint64_t>(d), o);
      clean = best.cleared && best.shuffles == 0;
      ++rep.plays;
      rep.deadEnds += best.deadEnd;
      rep.stuck += best.stuck;
      if (tryNo == 1)
        for (int m : best.movesPerStep) {
          moves += m;
          tight += m <= 2;
          ++steps;
        }
      if (best.pairs == 0 && best.shuffles > 0) break;  // dead at the start: every try is the same
    }
    if (clean) {
      ++rep.clearedNoShuffle;
      ++rep.clearedAtAll;
    } else {
      if (best.pairs == 0) ++rep.deadStart;
      PlayOptions more;
      more.maxShuffles = 5;
      more.choiceSeed = static_cast<uint64_t>(d);
      const Outcome o2 = sim.Play(static_cast<uint64_t>(d), more);
      if (o2.cleared) ++rep.clearedAtAll;
      ++rep.plays;
      rep.deadEnds += o2.deadEnd;
      rep.stuck += o2.stuck;
      shuffles += o2.shuffles;
    }
    if (gate) {
      // A level that has failed already is not measured on: most attempts that fail do so early.
      const int unclean = n - rep.clearedNoShuffle;
      if (rep.clearedAtAll < n || rep.deadStart || rep.deadEnds || rep.stuck) rep.why = "a deal lost or a dead end";
      else if (n <= gate->screenDeals && unclean > gate->screenUnclean) rep.why = "screen";
      else if (unclean > gate->unclean) rep.why = "too few deals cleared without a shuffle";
      if (!rep.why.empty()) {
        rep.failed = true;
        rep.deals = n;
        return;
      }
    }
  }
  for (int d = firstDeal; d < firstDeal + fumbles; ++d) {
    PlayOptions o;
    o.player = Player::Fumbler;
    o.choiceSeed = static_cast<uint64_t>(d) * 104729ull + static_cast<uint64_t>(chapter * 120 + level);
    const Outcome f = sim.Play(static_cast<uint64_t>(d), o);
    ++rep.fumbles;
    rep.fumbleStuck += f.stuck;
    rep.fumbleDeadEnds += f.deadEnd;
    rep.fumbleWon += f.cleared;
  }
  rep.shufflesMean = deals ? shuffles / deals : 0;
  rep.movesMean = steps ? moves / steps : 0;
  const double tightShare = steps ? tight / steps : 0;
  const double cleanShare = deals ? double(rep.clearedNoShuffle) / deals : 0;
  rep.difficulty = rep.tiles / 4.0 + 10 * tightShare + 60 * (1 - cleanShare) + 0.5 * rep.obstacles +
                   (rep.movingPath ? 5 : 0);

  if (timeIt) {
    // The good pace on three deals; the longest decides the time.
    float longest = 0;
    for (uint64_t d = 1; d <= 3; ++d) {
      PlayOptions o;
      o.pace = game::AutoPlay::Pace::Good;
      o.step = 1.f / 30;  // the paced runs keep close to the game's frames
      o.maxShuffles = 5;
      o.choiceSeed = d;
      const Outcome out = sim.Play(d, o);
      longest = std::max(longest, out.clockSeconds);
    }
    rep.goodSeconds = longest;
  }
}

LayoutRisks FindLayoutRisks(const game::LevelInfo& record) {
  const std::vector<Cell> cells = ReadCells(record.Tile);
  const bool moving = !record.MovePath.empty();
  LayoutRisks risks;
  risks.blockedFours = BlockedFours(cells, moving);
  risks.walledPairs = moving ? 0 : WalledPairs(cells);
  risks.lonelyIce = LonelyIce(cells);
  return risks;
}

std::string AttemptFault(const LevelReport& rep) {
  if (rep.failed) return "check: " + rep.why + " by deal " + std::to_string(rep.deals);
  // The fumbler's plays may lose, but none may end stuck or on a dead board either.
  if (rep.fumbleStuck > 0 || rep.fumbleDeadEnds > 0)
    return "check: " + std::to_string(rep.fumbleStuck) + " stuck and " + std::to_string(rep.fumbleDeadEnds) +
           " dead of " + std::to_string(rep.fumbles) + " fumbled plays";
  return "";
}

bool GenerateLevel(Sim& sim, const Plan& plan, int chapter, int level, game::LevelInfo& out, LevelReport& rep,
                   std::string& error, std::vector<std::string>* tried) {
  const std::vector<PlanRow>& rows = plan.chapters.at(static_cast<size_t>(chapter));
  const PlanRow* row = nullptr;
  for (const PlanRow& r : rows)
    if (level >= r.first && level <= r.last) row = &r;
  std::vector<std::string> mech;
  for (const std::string& m : row->mechanics)
    if (!plan.off.count(m)) mech.push_back(m);
  for (int attempt = 0; attempt < 48; ++attempt) {
    if (attempt > 0 && tried) tried->push_back(error);
    // After 36 attempts the row's mechanics are dropped: a plain level of the row's size.
    if (attempt == 36) mech.clear();
    Rng rng{plan.seed * 1000003ull + static_cast<uint64_t>(chapter) * 1009ull + static_cast<uint64_t>(level) * 131ull +
            static_cast<uint64_t>(attempt) * 7ull};
    for (int i = 0; i < 4; ++i) rng.Next();
    game::LevelInfo r;
    if (row->tutorial) {
      r.Level = level;
      r.BlockCount = 3;
      r.Tile = plan.tutorialTile;
    } else {
      r = Build(plan, *row, level, mech, (attempt % 36) / 3.0, rng);
    }
    r.Time = 300;
    std::vector<Problem> problems = ValidateRecord(r, chapter, level);
    if (!problems.empty()) {
      error = problems.front().rule + ": " + problems.front().message;
      continue;
    }
    // The deals are checked in order and the attempt is given up at the first that fails it: a
    // few of the first deals not cleared clean, any deal lost or ending dead, too many not clean.
    const int deals = plan.DealsFor(r);
    Gate gate;
    gate.unclean = deals - static_cast<int>(std::ceil(plan.winShare * deals - 1e-9));
    MeasureLevel(sim, r, chapter, level, deals, true, rep, plan.fumbles, &gate);
    if (std::string why = AttemptFault(rep); !why.empty()) {
      error = why;
      continue;
    }
    const double want = rep.goodSeconds * plan.SlackAt(chapter, level);
    if (want > 300) {
      error = "time: the good run needs " + std::to_string(rep.goodSeconds) + " s";
      continue;
    }
    r.Time = std::clamp(static_cast<int>(std::ceil(want)), 30, 300);
    // The time as shipped: a good run earns three stars, a slow one runs out of time.
    sim.SetLevel(chapter, level, r);
    PlayOptions good;
    good.pace = game::AutoPlay::Pace::Good;
    good.step = 1.f / 30;  // the paced runs keep close to the game's frames
    good.keepTime = true;
    good.maxShuffles = 5;
    good.choiceSeed = 1;
    const Outcome g = sim.Play(1, good);
    rep.goodStars = g.cleared ? g.stars : 0;
    PlayOptions slow = good;
    slow.pace = game::AutoPlay::Pace::Slow;
    const Outcome s = sim.Play(1, slow);
    rep.slowTimedOut = !s.cleared;
    if (rep.goodStars < 3) {
      error = "time: the good run earned " + std::to_string(rep.goodStars) + " stars";
      continue;
    }
    if (!rep.slowTimedOut && r.Time > 30) {
      error = "time: the slow run still won";
      continue;
    }
    rep.time = r.Time;
    rep.attempts = attempt + 1;
    MeasureClock(sim, r, chapter, level, 5, rep);
    out = r;
    return true;
  }
  error = "chapter " + std::to_string(chapter + 1) + " level " + std::to_string(level) + ": no attempt passed (" + error + ")";
  return false;
}

int Plan::DealsFor(const game::LevelInfo& record) const {
  return !record.MovePath.empty() && movingDeals > 0 ? movingDeals : deals;
}

double Plan::SlackAt(int chapter, int level) const {
  if (chapter < 0 || static_cast<size_t>(chapter) >= chapterSlack.size() || chapterSlack[static_cast<size_t>(chapter)].first <= 0)
    return slack;
  const auto [a, b] = chapterSlack[static_cast<size_t>(chapter)];
  return a + (b - a) * (level - 1) / 119.0;
}

void MeasureClock(Sim& sim, const game::LevelInfo& record, int chapter, int level, int deals, LevelReport& rep) {
  sim.SetLevel(chapter, level, record);
  double used = 0;
  for (int d = 4; d < 4 + deals; ++d) {
    PlayOptions o;
    o.pace = game::AutoPlay::Pace::Good;
    o.step = 1.f / 30;  // the paced runs keep close to the game's frames
    o.keepTime = true;
    o.maxShuffles = 5;
    o.choiceSeed = static_cast<uint64_t>(d);
    const Outcome out = sim.Play(static_cast<uint64_t>(d), o);
    used += out.cleared && record.Time > 0 ? std::clamp(1.0 - out.timeLeft / record.Time, 0.0, 1.0) : 1.0;
  }
  rep.clockUsed = deals ? used / deals : 0;
}

bool SpliceRecords(std::string& file, int count, const std::vector<std::pair<int, std::string>>& records,
                   std::string& error) {
  std::vector<std::string> lines;
  std::istringstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // Expects a line per bracket, one leading record and count levels, hence count + 3 lines, with a
  // comma after every record but the last. The check is strict because records are replaced by
  // line number.
  bool layout = !file.empty() && file.back() == '\n' && count >= 0 && lines.size() == static_cast<size_t>(count) + 3 &&
                lines.front() == "[" && lines.back() == "]";
  for (size_t k = 1; layout && k + 1 < lines.size(); ++k)
    layout = lines[k].rfind("  {\"Level\": ", 0) == 0 && (lines[k].back() == ',') == (k + 2 < lines.size());
  if (!layout) {
    error = "not a whole file of " + std::to_string(count) + " levels as generate writes it";
    return false;
  }
  for (const auto& [i, record] : records) {
    if (i < 0 || i >= count || record.find('\n') != std::string::npos) {
      error = "no level " + std::to_string(i) + " in the file";
      return false;
    }
    const size_t at = 2 + static_cast<size_t>(i);  // line 0 is "[", line 1 record 0
    lines[at] = "  " + record + (at + 2 < lines.size() ? "," : "");
  }
  // The text is rebuilt only after all records have passed, so a failed call leaves file as it
  // was.
  file.clear();
  for (const std::string& line : lines) file += line + "\n";
  return true;
}

std::string ReportJson(const LevelReport& r) {
  char buf[2048];
  std::snprintf(buf, sizeof buf,
                "{\"chapter\":%d,\"level\":%d,\"tiles\":%d,\"pictures\":%d,\"stones\":%d,\"obstacles\":%d,"
                "\"mechanics\":\"%s\",\"moving\":%d,\"deals\":%d,\"clean\":%d,\"cleared\":%d,\"dead\":%d,"
                "\"plays\":%d,\"dead_ends\":%d,\"stuck\":%d,\"fumbles\":%d,\"fumble_stuck\":%d,\"fumble_dead_ends\":%d,"
                "\"fumble_won\":%d,\"clock_used\":%.3f,\"shuffles\":%.3f,\"moves\":%.2f,\"difficulty\":%.2f,\"good\":%.1f,\"time\":%d,\"stars\":%d,"
                "\"slow_out\":%d,\"attempts\":%d}",
                r.chapter, r.level, r.tiles, r.pictures, r.stones, r.obstacles, r.mechanics.c_str(), r.movingPath ? 1 : 0,
                r.deals, r.clearedNoShuffle, r.clearedAtAll, r.deadStart, r.plays, r.deadEnds, r.stuck, r.fumbles, r.fumbleStuck,
                r.fumbleDeadEnds, r.fumbleWon, r.clockUsed, r.shufflesMean, r.movesMean, r.difficulty,
                static_cast<double>(r.goodSeconds), r.time, r.goodStars, r.slowTimedOut ? 1 : 0, r.attempts);
  return buf;
}

bool ReportFromJson(const std::string& line, LevelReport& r) {
  const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
  if (!j.is_object()) return false;
  r.chapter = j.value("chapter", 0);
  r.level = j.value("level", 0);
  r.tiles = j.value("tiles", 0);
  r.pictures = j.value("pictures", 0);
  r.stones = j.value("stones", 0);
  r.obstacles = j.value("obstacles", 0);
  r.mechanics = j.value("mechanics", "");
  r.movingPath = j.value("moving", 0) != 0;
  r.deals = j.value("deals", 0);
  r.clearedNoShuffle = j.value("clean", 0);
  r.clearedAtAll = j.value("cleared", 0);
  r.deadStart = j.value("dead", 0);
  r.plays = j.value("plays", 0);
  r.deadEnds = j.value("dead_ends", 0);
  r.stuck = j.value("stuck", 0);
  r.fumbles = j.value("fumbles", 0);
  r.fumbleStuck = j.value("fumble_stuck", 0);
  r.fumbleDeadEnds = j.value("fumble_dead_ends", 0);
  r.fumbleWon = j.value("fumble_won", 0);
  r.clockUsed = j.value("clock_used", 0.0);
  r.shufflesMean = j.value("shuffles", 0.0);
  r.movesMean = j.value("moves", 0.0);
  r.difficulty = j.value("difficulty", 0.0);
  r.goodSeconds = j.value("good", 0.0f);
  r.time = j.value("time", 0);
  r.goodStars = j.value("stars", 0);
  r.slowTimedOut = j.value("slow_out", 0) != 0;
  r.attempts = j.value("attempts", 0);
  return true;
}

}  // namespace leveltool
